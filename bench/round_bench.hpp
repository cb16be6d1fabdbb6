#pragma once

#include <functional>
#include <memory>
#include <optional>

namespace varnolo::platform::desktop {
class GlesGraphics;
}  // namespace varnolo::platform::desktop

namespace varnolo::bench {

// What a frame of the round screen costs while a drawing replays and the keyboard is raised: the game's own
// work with no device cost, the draw calls, and the whole frame on the window's GL read against the floor
// measured in the same run.
class RoundBench {
 public:
  // `graphics` is the window's (none: only the game's own work is measured); `floorMs` gives the floor once
  // it has run.
  RoundBench(platform::desktop::GlesGraphics* graphics, std::function<std::optional<double>()> floorMs);
  RoundBench(const RoundBench&) = delete;
  RoundBench& operator=(const RoundBench&) = delete;
  ~RoundBench();

  void registerAll();
  // Prints the figures and PASS or FAIL for each limit; returns whether all that ran passed.
  [[nodiscard]] bool verdicts() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace varnolo::bench
