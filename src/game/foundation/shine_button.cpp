/*
 * Assembles a button from atlas frames and keeps two endless motions going on it. sweep() and
 * pulse() each start one transition whose completion calls the same method again, so the chains
 * run until scope_ is reset or the image they move is gone. The parent holds the images, while
 * this object keeps handles that it locks before each use.
 */
#include "game/foundation/shine_button.hpp"

#include <string>

#include "engine/engine.hpp"
#include "engine/time/transitions.hpp"

namespace varnolo::game {

namespace {

constexpr std::string_view kMaskFolder = "images/masks/";
constexpr std::string_view kMaskExtension = ".jpg";

}  // namespace

ShineButton::ShineButton(engine::Engine& engine, TextureManager& textures, AudioManager* audio,
                         engine::Group& parent, const ShineButtonLook& look, float x, float y,
                         std::function<void()> onRelease)
    : scope_(engine.makeScope()) {
  const auto atlas = textures.getTexture(look.atlas);
  auto group = std::make_shared<engine::Group>();
  auto button = engine::Button::make(TextureManager::newFrameImage(*atlas, look.up),
                                     TextureManager::newFrameImage(*atlas, look.down));
  button->setPosition(x, y);
  const Sound sound = look.pressSound;
  // The callback keeps the bare pointer, so a non-null `audio` must outlive the button; with null
  // the press is silent.
  button->setOnPress([audio, sound] {
    if (audio != nullptr) audio->play(sound);
  });
  button->setOnRelease(std::move(onRelease));
  button_ = group->insert(button);

  const float width = button->width();
  // For a button 400 wide at x = 500 the shine starts at 500 - 200 - 20 = 280 and, with the
  // default look, ends at 500 + 400 + 280 = 1180.
  shineStartX_ = x - width / 2 - kShineStartLeft;
  shineEndX_ = x + width * look.shineEndWidths + look.shineOvershoot;
  auto shine = TextureManager::newFrameImage(*atlas, look.shine);
  shine->setPosition(shineStartX_, y);
  shine->setAlpha(kShineAlpha);
  shine_ = group->insert(shine);

  const auto maskFile = engine.directories().resources /
                        (std::string(kMaskFolder) + std::string(look.mask) + std::string(kMaskExtension));
  // If the mask cannot be loaded the button still works, but nothing confines the shine to its
  // outline.
  if (auto mask = engine.loadTexture(maskFile)) {
    const Size size{static_cast<float>(mask->width()), static_cast<float>(mask->height())};
    group->setMask(engine::MaskSpec{std::move(mask), {x, y}, {1, 1}, size});
  }

  // The glow lies behind the button's group.
  auto glow = TextureManager::newFrameImage(*atlas, look.glow);
  glow->setPosition(x, y);
  glow_ = parent.insert(glow);
  group_ = parent.insert(group);

  sweep();
  pulse(true);
}

// Ends the motion only; the images stay in the parent unless clear() was called before.
ShineButton::~ShineButton() = default;

void ShineButton::sweep() {
  auto shine = shine_.lock();
  if (!shine || !button_) return;
  shine->setX(shineStartX_);
  engine::TransitionSpec spec;
  spec.x = shineEndX_;
  spec.timeMs = kSweepMs;
  // The transition belongs to this object's scope, which ends with it.
  spec.onComplete = [this] { sweep(); };
  scope_->transition(shine, std::move(spec));
}

// Each completion flips the direction, so the alpha alternates between 0 and 1.
void ShineButton::pulse(bool fadeOut) {
  auto glow = glow_.lock();
  if (!glow) return;
  engine::TransitionSpec spec;
  spec.alpha = fadeOut ? 0.f : 1.f;
  spec.timeMs = kGlowMs;
  spec.onComplete = [this, fadeOut] { pulse(!fadeOut); };
  scope_->transition(glow, std::move(spec));
}

void ShineButton::stopMotion() {
  scope_->reset();
}

void ShineButton::clear() {
  stopMotion();
  if (auto glow = glow_.lock()) glow->removeFromParent();
  if (auto group = group_.lock()) group->removeFromParent();
  group_.reset();
  button_.reset();
  shine_.reset();
  glow_.reset();
}

}  // namespace varnolo::game
