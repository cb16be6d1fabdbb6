#pragma once

#include <memory>

#include "engine/display/image.hpp"
#include "engine/widgets/button.hpp"
#include "support/engine_fixture.hpp"

namespace varnolo::testing {

// Touches in content units, with time passing between the moves as it does under a finger.
class WidgetFixture : public EngineFixture {
 protected:
  using Phase = engine::TouchEvent::Phase;

  void touch(Phase phase, Vec2 at) { engine().touches().touch(phase, at); }
  void tap(Vec2 at) {
    touch(Phase::Began, at);
    touch(Phase::Ended, at);
  }
  // Down at `from`, `steps` moves a frame apart to `to`; the finger stays down.
  void press(Vec2 from, Vec2 to, int steps) {
    touch(Phase::Began, from);
    for (int i = 1; i <= steps; ++i) {
      advance(engine::Engine::kFrameMs);
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      touch(Phase::Moved, from + (to - from) * t);
    }
  }
  void drag(Vec2 from, Vec2 to, int steps) {
    press(from, to, steps);
    touch(Phase::Ended, to);
  }

  // A frame of a blank picture, as an atlas would hand it over.
  engine::ButtonFrame frame(const std::string& name, Size size = {200, 80}) {
    Bitmap blank(static_cast<int>(size.width), static_cast<int>(size.height));
    return {{engine().makeTexture(blank), {0, 0, size.width, size.height}}, name, std::nullopt};
  }
  std::shared_ptr<engine::Button> button(const std::string& name) {
    return engine::Button::make(frame(name + "up"), frame(name + "down"));
  }
};

}  // namespace varnolo::testing
