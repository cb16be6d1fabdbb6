#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/time/scope.hpp"
#include "engine/widgets/button.hpp"
#include "game/foundation/audio_manager.hpp"
#include "game/foundation/texture_manager.hpp"

namespace varnolo::engine {
class Engine;
}  // namespace varnolo::engine

namespace varnolo::game {

// The look of a shining button: its two frames, the mask that keeps the shine inside its outline
// ("images/masks/" + mask + ".jpg"), the shine that sweeps across it and the glow that pulses behind it.
struct ShineButtonLook {
  Atlas atlas;
  std::string_view up;
  std::string_view down;
  std::string_view mask;
  std::string_view shine;
  std::string_view glow;
  Sound pressSound = Sound::Hint;
  // The shine runs to the button's centre plus `shineEndWidths` of its widths plus `shineOvershoot`, then
  // starts again: one width and 280 for the hint and play buttons, half a width (the right edge) and 250 for
  // the sign-up button.
  float shineOvershoot = 280;
  float shineEndWidths = 1;
};

// The game's one shining button (the hint button, the play button, the sign-up buttons): a button whose shine
// sweeps across it every 2500 ms under its mask and whose glow fades out and in over 1000 ms each, behind it.
// The sweeps and pulses run in the object's own scope and end with it or with `clear`.
class ShineButton {
 public:
  static constexpr double kSweepMs = 2500;
  static constexpr double kGlowMs = 1000;
  static constexpr float kShineAlpha = 0.5f;
  static constexpr float kShineStartLeft = 20;  // the shine starts this far left of the button's left edge

  // Builds into `parent` at (x, y): the glow first, then a group with the button and its shine. A press
  // plays the look's sound; a release over the button calls `onRelease`.
  ShineButton(engine::Engine& engine, TextureManager& textures, AudioManager* audio, engine::Group& parent,
              const ShineButtonLook& look, float x, float y, std::function<void()> onRelease);
  ShineButton(const ShineButton&) = delete;
  ShineButton& operator=(const ShineButton&) = delete;
  ~ShineButton();

  [[nodiscard]] engine::Handle<engine::Button> button() const { return button_; }
  [[nodiscard]] engine::Handle<engine::Image> shine() const { return shine_; }
  [[nodiscard]] engine::Handle<engine::Image> glow() const { return glow_; }
  [[nodiscard]] engine::Handle<engine::Group> group() const { return group_; }
  // Ends the sweep and the pulse; the images stay where they are.
  void stopMotion();
  // Ends the motion and removes the button, its shine and its glow.
  void clear();

 private:
  void sweep();
  void pulse(bool fadeOut);

  std::unique_ptr<engine::Scope> scope_;
  engine::Handle<engine::Group> group_;
  engine::Handle<engine::Button> button_;
  engine::Handle<engine::Image> shine_;
  engine::Handle<engine::Image> glow_;
  float shineStartX_ = 0;
  float shineEndX_ = 0;
};

}  // namespace varnolo::game
