/*
 * Builds the full-screen overlay as either a message card or a rating prompt. Both go through
 * open(), which removes the previous overlay, puts a dark rectangle on the stage and records the
 * new group in current_; the caller then adds the card and its buttons. Button callbacks carry the
 * bare address of their own overlay and hand it to close(), which acts only while that overlay is
 * still the current one, so a callback may show another popup without losing it again.
 */
#include "game/foundation/popup.hpp"

#include "engine/display/shapes.hpp"
#include "engine/engine.hpp"
#include "engine/text/text.hpp"
#include "engine/widgets/button.hpp"
#include "game/foundation/frame_catalog.hpp"
#include "game/game.hpp"

namespace varnolo::game {
namespace {

// Where the message's pieces sit, as fractions of its card (after the card's scale).
constexpr float kTitleY = -0.27f;
constexpr float kTextTop = -0.14f;
constexpr float kActionY = 0.27f;
constexpr float kTextWidth = 0.82f;
// The lettering's own line height leaves room for tall scripts; the message's lines sit closer.
constexpr float kLineSpacing = 0.62f;
// A share of the card's width on both axes, so the close button's position is equally far in from
// the right and top edges: 70 each way on a card 1000 wide.
constexpr float kCloseInset = 0.07f;
// The rate-us prompt's pieces, as fractions of its card.
constexpr float kHavingFunY = -0.36f;
constexpr float kSupportY = -0.21f;
constexpr float kStarsY = 0.02f;
constexpr float kRateY = 0.2f;
constexpr float kCornerButtonInset = 0.04f;
constexpr float kCornerButtonY = 0.4f;

constexpr std::string_view kReconnectUp = "images/reconnectup.png";
constexpr std::string_view kReconnectDown = "images/reconnectdown.png";

// Swallows what reaches it, so nothing beneath the overlay reacts.
void blockTouches(engine::DisplayObject& object, bool taps) {
  object.setTouchListener([](const engine::TouchEvent&) { return true; });
  if (taps) object.setTapListener([](const engine::TapEvent&) { return true; });
}

// The lines are centred on the card, so the blanks around each line would only push it aside.
std::string trimLines(const std::string& text) {
  // Only spaces are trimmed, and blank lines stay: "  Hi \n\n bye" becomes "Hi\n\nbye".
  std::string out;
  std::size_t start = 0;
  while (start <= text.size()) {
    // On the last line find gives npos; clamping it to the size keeps the view inside the text,
    // and start then becomes size + 1, which ends the loop.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line(text.data() + start, end - start);
    const auto first = line.find_first_not_of(' ');
    if (first != std::string_view::npos) out += line.substr(first, line.find_last_not_of(' ') - first + 1);
    if (end < text.size()) out += '\n';
    start = end + 1;
  }
  return out;
}

}  // namespace

Popup::Popup(Game& game) : game_(&game), scope_(game.engine().makeScope()) {}

// The stage holds the overlay too, so it would stay on screen after this object, with buttons
// whose callbacks point back here.
Popup::~Popup() {
  destroy();
}

void Popup::destroy() {
  if (auto overlay = current_.lock()) overlay->removeFromParent();
  current_.reset();
}

// The address is only compared, never dereferenced, so it may belong to a group that is already
// gone.
void Popup::close(const engine::Group* overlay) {
  // Only the overlay the button belongs to: a callback may already have shown the next one.
  if (current_.get() == overlay) destroy();
}

std::shared_ptr<engine::Group> Popup::open() {
  destroy();
  auto& engine = game_->engine();
  const Size content = engine.content();
  auto overlay = std::make_shared<engine::Group>();
  overlay->setPosition(content.width / 2, content.height / 2);
  // The dimmer must be the first child: both variants reach it through children().front() to block
  // touches.
  auto dimmer = overlay->add<engine::RectShape>(content, engine::ShapeStyle{{0, 0, 0, kDimmerAlpha}});
  (void)dimmer;
  engine.stage().insert(overlay);
  current_ = overlay;
  return overlay;
}

// With `special` but no `rateUs` nothing happens, and an overlay already on screen stays.
// `onShown` is not called for a message.
void Popup::show(const PopupOptions& options, bool special, const std::function<void(bool)>& onShown) {
  if (!special) {
    showMessage(options);
  } else if (options.rateUs) {
    showRateUs(onShown);
  }
}

void Popup::showMessage(const PopupOptions& options) {
  TextureManager* textures = game_->textures();
  // Returning before open() leaves the current overlay in place when there are no textures to
  // build a new one.
  if (textures == nullptr) return;
  auto overlay = open();
  blockTouches(*overlay->children().front(), false);
  engine::Group* self = overlay.get();

  auto base = overlay->insert(textures->frameImage(overlay_frames::kRewardBase));
  base->setScale(kMessageBaseScale);
  // The other pieces are children of the overlay, not of the card, so the card's scale has to be
  // multiplied in here. A frame 1000 high gives bh = 1400 and puts the title at y = -378, above
  // the centre.
  const float bw = base->width() * kMessageBaseScale;
  const float bh = base->height() * kMessageBaseScale;

  engine::Fonts* fonts = game_->engine().fonts();
  const std::string font(textures->fontFileName(FontKey::Normal));
  const auto text = [&](const std::optional<std::string>& value, float size, float y, float anchorY) {
    engine::TextStyle style{font,        size, {0, 0, 0, 1}, engine::TextAlign::Center, bw * kTextWidth,
                            kLineSpacing};
    auto t = overlay->add<engine::Text>(fonts, trimLines(value.value_or("")), style);
    t->setAnchor(0.5f, anchorY);
    t->setPosition(0, bh * y);
  };
  text(options.title, kTitleSize, kTitleY, 0.5f);
  // The body hangs from just above the centre, so that more lines grow towards the button, not the title.
  text(options.text, kTextSize, kTextTop, 0);

  auto closeButton = engine::Button::make(textures->frameImage(overlay_frames::kCloseUp),
                                          textures->frameImage(overlay_frames::kCloseDown));
  closeButton->setScale(kSmallButtonScale);
  closeButton->setPosition(bw / 2 - bw * kCloseInset, -bh / 2 + bw * kCloseInset);
  closeButton->setVisible(!options.noClose);
  // onClose is copied into the callback because `options` is the caller's and need not outlive
  // this call.
  closeButton->setOnRelease(scope_->guard([this, self, onClose = options.onClose] {
    close(self);
    if (onClose) onClose();
  }));
  overlay->insert(closeButton);

  const bool okay = options.maintenance || options.appUpdate;
  std::shared_ptr<engine::Button> action;
  if (okay) {
    action = engine::Button::make(textures->frameImage(overlay_frames::kOkayUp),
                                  textures->frameImage(overlay_frames::kOkayDown));
  } else {
    const auto& res = game_->engine().directories().resources;
    action = engine::Button::fromFiles(game_->engine(), res / kReconnectUp, res / kReconnectDown);
    if (action) action->setScale(kSmallButtonScale);
  }
  // If the reconnect images give no button, the message stays up without an action.
  if (!action) return;
  action->setPosition(0, bh * kActionY);
  // A shared_ptr here would make the button's own callback keep the button alive. The handle also
  // copes with an onRelease that has already removed the overlay.
  engine::Handle<engine::Button> actionHandle(action);
  action->setOnRelease(
      scope_->guard([this, self, actionHandle, onRelease = options.onRelease, keep = options.destroy] {
        if (onRelease) {
          onRelease();
          if (auto b = actionHandle.lock()) b->setVisible(false);
        }
        if (!keep) close(self);
      }));
  overlay->insert(action);
}

void Popup::showRateUs(const std::function<void(bool)>& onShown) {
  TextureManager* textures = game_->textures();
  if (textures == nullptr) return;
  auto overlay = open();
  blockTouches(*overlay->children().front(), true);
  engine::Group* self = overlay.get();

  auto base = overlay->insert(textures->frameImage(rate_frames::kRewardBase));
  blockTouches(*base.get(), true);
  const float bw = base->width();
  const float bh = base->height();
  // Called once the card is in place but before the pieces and buttons are added.
  if (onShown) onShown(true);

  for (const auto& [frame, y] :
       {std::pair{rate_frames::kHavingFun, kHavingFunY}, std::pair{rate_frames::kSupport, kSupportY},
        std::pair{rate_frames::kStars, kStarsY}}) {
    overlay->insert(textures->frameImage(frame))->setPosition(0, bh * y);
  }

  // side: -1 the lower left corner, 1 the lower right, 0 the middle at `y`.
  const auto button = [&](FrameRef up, FrameRef down, int side, float y, std::function<void()> onRelease) {
    auto b = engine::Button::make(textures->frameImage(up), textures->frameImage(down));
    // Corner buttons keep their outer edge one inset inside the card: with bw = 1000 and a button
    // 200 wide, x is -360 or 360, which leaves 40 at the edge.
    const float x =
        side == 0 ? 0 : static_cast<float>(side) * (bw / 2 - b->width() / 2 - bw * kCornerButtonInset);
    b->setPosition(x, y);
    b->setOnRelease(scope_->guard(std::move(onRelease)));
    overlay->insert(b);
  };
  const auto log = [this](std::string_view event) {
    if (Analytics* a = game_->analytics()) a->log(event);
  };
  const bool ios = game_->settings().isIos();
  // Saved for "rate" and "never ask again" but not for "later", which leaves the preference as it
  // was.
  const auto rated = [this] { game_->preferences().save(preference_keys::kRateUs, 1); };

  button(rate_frames::kRateUp, rate_frames::kRateDown, 0, bh * kRateY,
         [this, self, log, rated, onShown, ios] {
           log("button_rate_now");
           if (onShown) onShown(false);
           const auto& s = game_->settings();
           game_->systemUi().openUrl(ios ? s.storeUrlIos : s.storeUrlAndroid);
           rated();
           close(self);
         });
  const float corner = bh * kCornerButtonY;
  // Only iOS gets the third button, in the lower right corner; elsewhere "later" takes that corner
  // itself.
  button(rate_frames::kLaterUp, rate_frames::kLaterDown, ios ? -1 : 1, corner, [this, self, log, onShown] {
    log("button_rate_later");
    close(self);
    if (onShown) onShown(false);
  });
  if (ios) {
    button(rate_frames::kNeverAskAgainUp, rate_frames::kNeverAskAgainDown, 1, corner,
           [this, self, log, rated, onShown] {
             rated();
             log("button_rate_never");
             close(self);
             if (onShown) onShown(false);
           });
  }
}

}  // namespace varnolo::game
