#include "game/menu/main_menu_view.hpp"

#include <string>
#include <utility>

#include "engine/engine.hpp"
#include "engine/skeleton/animation_state.hpp"
#include "game/account/player_state.hpp"
#include "game/menu/menu_frames.hpp"

namespace varnolo::game {

namespace {

constexpr Color kHeartRed = Color::rgb(0xd93636);

}  // namespace

MainMenuView::MainMenuView(const ScreenContext& context)
    : context_(&context),
      scope_(context.engine.makeScope()),
      mainMenu_(context.textures.getTexture(Atlas::MainMenu)),
      profilePic_(context.textures.getTexture(Atlas::ProfilePic)),
      badge_(context, *this),
      pages_(context, *this) {}

MainMenuView::~MainMenuView() = default;

void MainMenuView::setBackground(engine::Group& parent) {
  auto& engine = context_->engine;
  auto picture = engine.loadTexture(engine.directories().resources / std::string(kBackground));
  if (!picture) return;
  const Size view = context_->view();
  const Rect all{0, 0, static_cast<float>(picture->width()), static_cast<float>(picture->height())};
  auto image = parent.add<engine::Image>(engine::TextureRegion{picture, all}, view, "background");
  image->setPosition(view.width / 2, view.height / 2);
}

void MainMenuView::createGameTitle(engine::Group& parent) {
  const Size view = context_->view();
  auto title = TextureManager::newFrameImage(*mainMenu_, menu_frames::kTitle.name, parent);
  title->setPosition(view.width / 2, view.height * kTitleHeight);
}

engine::Handle<engine::Button> MainMenuView::createPlayButton(engine::Group& parent,
                                                              std::function<void()> onRelease) {
  const Size view = context_->view();
  const ShineButtonLook look{Atlas::MainMenu,  menu_frames::kPlayUp.name,      menu_frames::kPlayDown.name,
                             "Playmask",       menu_frames::kButtonShine.name, menu_frames::kPlayGlow.name,
                             Sound::PlayButton};
  play_ = std::make_unique<ShineButton>(context_->engine, context_->textures, context_->audio, parent, look,
                                        view.width / 2, view.height * kPlayHeight, std::move(onRelease));
  auto button = play_->button();
  if (auto b = button.lock()) b->setEnabled(false, false);
  scope_->after(kPlayEnableDelayMs, [button] {
    if (auto b = button.lock()) b->setEnabled(true);
  });
  return button;
}

engine::Handle<engine::Button> MainMenuView::shopButtonUI(engine::Group& parent, float x, float y,
                                                          std::function<void()> open) {
  auto button = engine::Button::make(TextureManager::newFrameImage(*mainMenu_, menu_frames::kShopUp.name),
                                     TextureManager::newFrameImage(*mainMenu_, menu_frames::kShopDown.name));
  button->setPosition(x, y);
  const ScreenContext* context = context_;
  button->setOnPress(scope_->guard([context] { context->play(Sound::Shop); }));
  button->setOnRelease(scope_->guard([context, open = std::move(open)] {
    context->log("button_shop");
    if (open) open();
  }));
  return parent.insert(button);
}

HeartCounter MainMenuView::heartBtnUI(engine::Group& parent, float x, float y, std::function<void()> open) {
  auto button = engine::Button::make(TextureManager::newFrameImage(*mainMenu_, menu_frames::kHearts.name),
                                     TextureManager::newFrameImage(*mainMenu_, menu_frames::kHearts.name));
  const float left = x - kHeartButtonShiftLeft;
  // A button's origin is its centre.
  button->setPosition(left + button->width() / 2, y);
  const ScreenContext* context = context_;
  button->setOnRelease(scope_->guard([context, open] {
    context->log("button_shop");
    if (open) open();
  }));
  HeartCounter counter;
  counter.heartBtn = parent.insert(button);

  const auto& hearts = context_->player.hearts();
  auto style = context_->style(FontKey::Bold, button->height() - kHeartCountShrink, kHeartRed,
                               engine::TextAlign::Left);
  auto text =
      parent.add<engine::Text>(context_->fonts(), hearts ? std::to_string(*hearts) : std::string("0"), style);
  text->setAnchor(0, 0.5f);
  text->setPosition(left + button->width() + kHeartCountGap, y + kHeartCountDrop);
  // A touch listener answers whether it took the touch, so it checks the scope itself instead of a guard.
  text->setTouchListener([alive = scope_->token(), open = std::move(open)](const engine::TouchEvent& e) {
    if (alive.expired()) return false;
    if (e.phase == engine::TouchEvent::Phase::Ended && open) open();
    return true;
  });
  counter.heartCount = text;
  return counter;
}

void MainMenuView::createSpinnerAnimationForTopGuesser(engine::Group& parent, std::optional<Vec2> at) {
  removeAnimationSpinnerOfTopGuesser();
  const Size view = context_->view();
  const Vec2 place = at.value_or(Vec2{view.width / 2, view.height * kPlayHeight});
  spinner_ = SkeletalAnimation(context_->engine, parent,
                               {.folder = kSpinnerFolder,
                                .atlasFile = "progresscirlce.atlas",
                                .skeletonFile = "progresscirlce.json",
                                .animation = "progress",
                                .x = place.x,
                                .y = place.y,
                                .scale = kSpinnerScale,
                                .loop = true});
}

void MainMenuView::createAnimationForQuill(engine::Group& parent, float x, float y) {
  removeAnimationQuill();
  quill_ = SkeletalAnimation(context_->engine, parent,
                             {.folder = kCrownFolder,
                              .atlasFile = "Quill.atlas",
                              .skeletonFile = "Quill.json",
                              .animation = "quill3",
                              .x = x,
                              .y = y,
                              .doubleSpeed = true});
}

void MainMenuView::animationForWeeklyChallenge(const engine::Handle<engine::Group>& parent, float x,
                                               float y) {
  auto group = parent.lock();
  if (!group) return;
  removeAnimation();
  // The crown plays above everything, at the point of `parent` it was given.
  const Vec2 at = group->contentTransform().apply(Vec2{x, y});
  crownAnimation_ = SkeletalAnimation(context_->engine, context_->engine.stage(),
                                      {.folder = kCrownFolder,
                                       .atlasFile = "crown.atlas",
                                       .skeletonFile = "crown.json",
                                       .animation = "crown",
                                       .x = at.x,
                                       .y = at.y});
  const std::uint64_t play = ++crownPlay_;
  if (auto* state = crownAnimation_.state()) {
    // The completion arrives while the animation advances; it is ended on the next turn, outside its update.
    state->listeners.complete =
        scope_->guard([this, play, parent, x, y](const engine::skeleton::TrackEntry&) {
          scope_->after(0, [this, play, parent, x, y] {
            if (play != crownPlay_ || !crownAnimation_.playing()) return;
            removeAnimation();
            crownDisplay(parent, x, y);
          });
        });
  }
}

void MainMenuView::crownDisplay(const engine::Handle<engine::Group>& parent, float x, float y) {
  auto group = parent.lock();
  if (!group) return;
  if (auto old = crown_.lock()) old->removeFromParent();
  auto crown = TextureManager::newFrameImage(*mainMenu_, menu_frames::kCrown.name);
  crown->setAnchor(0, 0.5f);
  crown->setPosition(x - kCrownShiftLeft, y - kCrownRaise);
  crown_ = group->insert(crown);
}

void MainMenuView::removeAnimationSpinnerOfTopGuesser() {
  spinner_.stop();
}

void MainMenuView::removeAnimationQuill() {
  quill_.stop();
}

void MainMenuView::removeAnimation() {
  crownAnimation_.stop();
}

engine::Handle<engine::Button> MainMenuView::playButton() const {
  return play_ ? play_->button() : engine::Handle<engine::Button>();
}

void MainMenuView::setPlayButtonShown(bool shown) {
  if (!play_) return;
  if (auto b = play_->button().lock()) b->setVisible(shown);
  if (auto g = play_->glow().lock()) g->setVisible(shown);
  if (auto s = play_->shine().lock()) s->setVisible(shown);
}

void MainMenuView::clearShine() {
  if (!play_) return;
  play_->clear();
  play_.reset();
}

void MainMenuView::clearAnimation() {
  pages_.clearAnimation();
  badge_.clear();
  removeAnimationQuill();
  removeAnimationSpinnerOfTopGuesser();
  removeAnimation();
}

void MainMenuView::clear() {
  pages_.clear();
  removeCrown();
}

void MainMenuView::removeCrown() {
  removeAnimation();
  if (auto crown = crown_.lock()) crown->removeFromParent();
  crown_ = {};
}

}  // namespace varnolo::game
