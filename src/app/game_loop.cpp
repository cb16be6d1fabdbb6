/*
 * Each turn drains the window's events, then either sleeps through a suspension or steps and
 * renders a frame once its deadline has come. The flags set while draining are read later in the
 * same turn, so a suspension stops frames at once. Both public runs repeat this turn and differ in
 * the limit they give it.
 */
#include "app/game_loop.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace varnolo::app {

void GameLoop::pumpEvents() {
  while (auto event = window_->poll()) {
    if (const auto* app = std::get_if<platform::AppEvent>(&*event)) {
      if (*app == platform::AppEvent::Quit) quit_ = true;
      if (*app == platform::AppEvent::Suspend) suspended_ = true;
      if (*app == platform::AppEvent::Resume) {
        suspended_ = false;
        // The deadline restarts at the moment of resuming, so a frame is due in this same turn and
        // the next follows one frame later.
        nextFrameMs_ = clock_->monotonicMs();
      }
    }
    engine_->handle(*event);
  }
}

void GameLoop::turn(double untilMs) {
  if (eachTurn_) eachTurn_();
  pumpEvents();
  const double now = clock_->monotonicMs();
  if (suspended_) {
    // Timers still run while suspended; frames and drawing do not.
    engine_->scheduler().runTimers(engine_->timeMs());
    const double timerDue = engine_->scheduler().nextDueMs() - engine_->timeMs();
    const double wait = std::min({timerDue, untilMs - now, static_cast<double>(kMaxSleepMs)});
    // Rounding up and the floor of 1 keep an overdue timer from giving a zero or negative wait:
    // 0.4 ms and -20 ms both become 1.
    window_->waitForEvent(static_cast<int>(std::max(1.0, std::ceil(wait))));
    return;
  }
  if (now >= nextFrameMs_) {
    engine_->step();
    engine_->render();
    // Adding to the old deadline, not to `now`, keeps small delays from piling up.
    nextFrameMs_ += engine::Engine::kFrameMs;
    // A frame that overran by more than one frame does not make the next ones hurry.
    if (now - nextFrameMs_ > engine::Engine::kFrameMs) nextFrameMs_ = now + engine::Engine::kFrameMs;
    return;
  }
  const double wait = std::min(nextFrameMs_, untilMs) - now;
  if (wait >= 1) window_->waitForEvent(static_cast<int>(wait));
}

void GameLoop::run() {
  while (!quit_) turn(std::numeric_limits<double>::infinity());
}

void GameLoop::runFor(double ms) {
  const double end = clock_->monotonicMs() + ms;
  while (!quit_ && clock_->monotonicMs() < end) turn(end);
}

}  // namespace varnolo::app
