#pragma once

#include <functional>

#include "engine/engine.hpp"
#include "platform/clock.hpp"
#include "platform/window.hpp"

namespace varnolo::app {

// The game's loop on the desktop: events, timers and 30 frames a second, drawing only frames in which
// something changed. While the game is suspended (the window minimised) no frame runs: the loop sleeps until
// the next timer or event, so it costs next to nothing.
class GameLoop {
 public:
  // The longest sleep while suspended, so that a quit is noticed promptly.
  static constexpr int kMaxSleepMs = 1000;

  // `eachTurn` runs before every turn: the stand-ins of phone services deliver their events there.
  GameLoop(platform::Window& window, engine::Engine& engine, platform::Clock& clock,
           std::function<void()> eachTurn = {})
      : window_(&window),
        engine_(&engine),
        clock_(&clock),
        eachTurn_(std::move(eachTurn)),
        nextFrameMs_(clock.monotonicMs()) {}

  // Runs until the window is closed.
  void run();
  // Runs for `ms` of real time, or until the window is closed.
  void runFor(double ms);
  [[nodiscard]] bool suspended() const { return suspended_; }

 private:
  void pumpEvents();
  void turn(double untilMs);

  platform::Window* window_;
  engine::Engine* engine_;
  platform::Clock* clock_;
  std::function<void()> eachTurn_;
  double nextFrameMs_;
  bool quit_ = false;
  bool suspended_ = false;
};

}  // namespace varnolo::app
