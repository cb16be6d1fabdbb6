#include "game/friends/panel_notices.hpp"

#include <algorithm>

#include "engine/engine.hpp"
#include "game/account/avatars.hpp"
#include "game/friends/panel_frames.hpp"
#include "game/game.hpp"
#include "game/round/guess_typing.hpp"

namespace varnolo::game {

namespace {

// The badge: its circle's centre from the view's top right corner.
constexpr float kBadgeFromRight = 35;
constexpr float kBadgeY = 40;
constexpr float kBadgeTextSize = 40;
constexpr Color kBadgeRed = Color::rgb(0xd8312b);
constexpr Color kWhite{1, 1, 1, 1};

// The bubbles: a bubble is this wide for no text and this much wider for every byte shown.
constexpr std::size_t kMostBytes = 10;
constexpr float kBaseWidth = 62;
constexpr float kWidthPerByte = 15;
constexpr std::string_view kCutMark = "..";
constexpr float kSlotPitch = 100;
constexpr float kPictureInset = 20;
constexpr float kPictureMaskScale = 0.9f;
constexpr float kTextSize = 25;
constexpr float kTextInset = 50;

// The longest start of `message` of at most kMostBytes bytes that ends between two characters.
std::string_view keptBytes(std::string_view message) {
  std::size_t kept = 0;
  for (const std::string_view character : characters(message)) {
    if (kept + character.size() > kMostBytes) break;
    kept += character.size();
  }
  return message.substr(0, kept);
}

}  // namespace

UnreadBadge::UnreadBadge(const ScreenContext& context, const RoundUiState& state)
    : context_(&context), state_(&state) {}

UnreadBadge::~UnreadBadge() {
  remove();
}

void UnreadBadge::createMainNotification() {
  remove();
  const Size v = context_->view();
  group_ = std::make_shared<engine::Group>();
  auto circle = group_->add<engine::Circle>(kRadius, engine::ShapeStyle{kBadgeRed});
  circle->setPosition(v.width - kBadgeFromRight, kBadgeY);
  auto text = group_->add<engine::Text>(context_->fonts(), "",
                                        context_->style(FontKey::Bold, kBadgeTextSize, kWhite));
  text->setPosition(circle->x(), circle->y());
  text_ = text;
  wholeTxtCnt_ = 0;
  group_->setVisible(false);
  context_->engine.stage().insert(group_);
}

void UnreadBadge::showMainNotification() {
  if (!group_) return;
  const bool panelClosed = !state_->closeSlideFlag && state_->openSlideFlag;
  if (panelClosed) {
    group_->setVisible(true);
    if (auto text = text_.lock()) text->setText(std::to_string(wholeTxtCnt_));
    return;
  }
  // Counted while the panel is open: the player sees the rows, so the count is dropped.
  if (auto text = text_.lock()) text->setText("");
  wholeTxtCnt_ = 0;
}

void UnreadBadge::hideMainNotification() {
  if (!group_) return;
  group_->setVisible(false);
  if (auto text = text_.lock()) text->setText("");
  wholeTxtCnt_ = 0;
}

void UnreadBadge::add() {
  ++wholeTxtCnt_;
  showMainNotification();
}

void UnreadBadge::hideShowingZero() {
  if (!group_) return;
  group_->setVisible(false);
  if (auto text = text_.lock()) text->setText("0");
}

void UnreadBadge::toFront() {
  if (!group_) return;
  if (auto* parent = group_->parent()) parent->toFront(group_.get());
}

void UnreadBadge::remove() {
  if (group_) group_->removeFromParent();
  group_.reset();
  text_ = {};
}

bool UnreadBadge::shown() const {
  return group_ && group_->visible();
}

std::string UnreadBadge::text() const {
  const engine::Text* text = text_.get();
  return text != nullptr ? text->text() : std::string();
}

OutsideBubbles::OutsideBubbles(const ScreenContext& context, engine::Handle<engine::Group> panelGroup,
                               Vec2 anchor)
    : context_(&context),
      panelGroup_(std::move(panelGroup)),
      anchor_(anchor),
      scope_(context.engine.makeScope()) {}

OutsideBubbles::~OutsideBubbles() {
  scope_.reset();
  while (!bubbles_.empty()) removeOldest();
}

std::string OutsideBubbles::bubbleText(const std::string& message) {
  const std::string_view kept = keptBytes(message);
  std::string text(kept);
  // A cut text says so; so does one of exactly the most bytes, as it would look the same.
  if (kept.size() < message.size() || kept.size() == kMostBytes) text += kCutMark;
  return text;
}

float OutsideBubbles::bubbleWidth(const std::string& message) {
  return kBaseWidth + kWidthPerByte * static_cast<float>(keptBytes(message).size());
}

void OutsideBubbles::show(const std::string& text, const std::string& name, const std::string& senderId,
                          std::int64_t avatar) {
  // Once the screen is gone, its bubbles are too.
  const auto panel = panelGroup_.lock();
  if (!panel) return;
  const float width = bubbleWidth(text);

  bubbles_.emplace_back();
  if (bubbles_.size() > kMost) removeOldest();
  // The newest stands at the anchor, each older one a slot lower.
  for (std::size_t i = 0; i + 1 < bubbles_.size(); ++i) {
    const float y = anchor_.y + kSlotPitch * static_cast<float>(bubbles_.size() - 1 - i);
    const Bubble& older = bubbles_[i];
    if (auto* image = older.image.get()) image->setY(y);
    if (auto* picture = older.picture.get()) picture->setY(y);
    if (auto* label = older.text.get()) label->setY(y);
  }

  Bubble& bubble = bubbles_.back();
  auto image = context_->textures.frameImage(panel_frames::kChatBubble);
  image->setSize({width, image->height()});
  image->setAnchor(1, 0.5f);
  image->setPosition(anchor_.x, anchor_.y);
  panel->insertAt(0, image);
  bubble.image = image;

  std::shared_ptr<engine::Image> picture;
  if (avatar == 2) {
    picture =
        pictureImage(context_->engine, picture_cache::fileFor(senderId, picture_cache::kFriendSuffix, false),
                     kPictureMaskScale);
  }
  if (!picture) {
    const std::optional<std::string> userName =
        name.empty() ? std::nullopt : std::optional<std::string>(name);
    picture = letterAvatar(context_->textures, senderId, userName, context_->game.random());
  }
  picture->setAnchor(1, 0.5f);
  picture->setPosition(anchor_.x - (width - kPictureInset), anchor_.y);
  bubble.picture = panel->insert(std::static_pointer_cast<engine::DisplayObject>(picture));

  auto style = context_->style(FontKey::Normal, kTextSize, kWhite, engine::TextAlign::Right);
  style.wrapWidth = std::max(width - kTextInset, 1.f);
  auto label = panel->add<engine::Text>(context_->fonts(), bubbleText(text), style);
  // The text's box is centred in the bubble, clear of its pointed end.
  label->setAnchor(1, 0.5f);
  label->setPosition(anchor_.x - kTextInset / 2, anchor_.y);
  bubble.text = label;

  scope_->after(kLifeMs, [this] {
    // Each timer takes whichever bubble is oldest when it fires.
    if (bubbles_.empty() || !panelGroup_.lock()) return;
    if (!bubbles_.front().image.alive()) return;
    removeOldest();
  });
}

void OutsideBubbles::removeOldest() {
  if (bubbles_.empty()) return;
  Bubble& oldest = bubbles_.front();
  if (auto image = oldest.image.lock()) image->removeFromParent();
  if (auto picture = oldest.picture.lock()) picture->removeFromParent();
  if (auto text = oldest.text.lock()) text->removeFromParent();
  bubbles_.pop_front();
}

}  // namespace varnolo::game
