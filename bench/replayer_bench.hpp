#pragma once

#include <functional>
#include <memory>
#include <optional>

namespace varnolo::platform::desktop {
class GlesGraphics;
}  // namespace varnolo::platform::desktop

namespace varnolo::bench {

// What replaying a drawing costs on the window's GL, read against the floor measured in the same run: the
// instant catch-up of a long drawing, and a live frame in the middle of a replay.
class ReplayerBench {
 public:
  // `graphics` is the window's (none: nothing is measured); `floorMs` gives the floor once it has run.
  ReplayerBench(platform::desktop::GlesGraphics* graphics, std::function<std::optional<double>()> floorMs);
  ReplayerBench(const ReplayerBench&) = delete;
  ReplayerBench& operator=(const ReplayerBench&) = delete;
  ~ReplayerBench();

  void registerAll();
  // Prints the figures and PASS or FAIL for each limit; returns whether all that ran passed.
  [[nodiscard]] bool verdicts() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace varnolo::bench
