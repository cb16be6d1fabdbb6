#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "game/screen_context.hpp"

namespace varnolo::game {

// The gift-heart bar: the hearts the player may still give away, and the countdown to their refill. The
// menu, the round and the leaderboards show it while hearts are given.
class HeartBar {
 public:
  explicit HeartBar(const ScreenContext& context);
  HeartBar(const HeartBar&) = delete;
  HeartBar& operator=(const HeartBar&) = delete;
  ~HeartBar();

  // Builds the bar at (x, y) in a group put into `parent`; false when this object already has a bar.
  bool createHeartBar(engine::Group& parent, float x, float y);
  [[nodiscard]] engine::Handle<engine::Group> group() const { return grp_; }
  // Stops the bar's timers and removes it.
  void clear();
  // Stops the refill countdown.
  void clearTimer();
  // Starts the refill countdown; `onRefilled` runs once the hearts are back.
  void startTimerForNoHearts(std::function<void()> onRefilled);
  // Ten gift hearts again, the bar rebuilt.
  void resetHeartBar();
  // Seconds left of the refill countdown; nothing before its first tick.
  [[nodiscard]] std::optional<std::int64_t> getTheRemainTime() const;

 private:
  engine::Handle<engine::Group> grp_;
  std::function<void()> onRefilled_;
};

}  // namespace varnolo::game
