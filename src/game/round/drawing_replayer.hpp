#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/time/scope.hpp"
#include "game/round/drawing_point.hpp"

namespace varnolo::engine {
class Engine;
}  // namespace varnolo::engine

namespace varnolo::game {

// Replays the round's drawing onto a canvas that every player watches. The drawing arrives whole; the
// server's progress pushes release ranges of point indices, which queue tasks that play at a pace of their
// own on a 30 ms timer; when a task is done everything drawn so far is baked into one picture, so the canvas
// holds vector strokes only for the task under way. One replayer lives for the whole run; the round and the
// menu share it.
class DrawingReplayer {
 public:
  static constexpr std::size_t kTaskSize = 200;
  static constexpr double kTickMs = 30;
  static constexpr double kPollMs = 60;
  static constexpr double kWatchdogMs = 2000;
  static constexpr int kTicksPerDivisor = 22;
  static constexpr int kDefaultDivisor = 40;
  static constexpr int kFastDivisor = 25;
  static constexpr int kSlowDivisor = 60;
  // An instant catch-up bakes its strokes this often.
  static constexpr std::size_t kCatchUpFlattenEvery = 500;
  static constexpr float kShrunkScale = 0.7f;
  static constexpr double kShrinkMs = 200;
  static constexpr double kPlayAfterShrinkMs = 250;
  // A total above this is taken as this: no drawing has more points, and a bigger one must not hang a frame.
  static constexpr std::int64_t kMaxPoints = 200000;

  // How one point is drawn: the point, the one before it (null when there was none) and the group of the
  // task under way.
  using PointCallback =
      std::function<void(const DrawingPoint& point, const DrawingPoint* previous, engine::Group& chunk)>;

  explicit DrawingReplayer(engine::Engine& engine);
  DrawingReplayer(const DrawingReplayer&) = delete;
  DrawingReplayer& operator=(const DrawingReplayer&) = delete;
  ~DrawingReplayer();

  // The drawing's points; the total becomes their number.
  void setData(std::vector<DrawingPoint> points);
  // The total becomes `n` when given (clamped to 0..kMaxPoints).
  void max(std::optional<std::int64_t> n);
  [[nodiscard]] std::int64_t total() const;
  // The point at 1-based `index`, or null.
  [[nodiscard]] const DrawingPoint* getData(std::int64_t index) const;

  // Queues released index `i` (1-based); with `last` the rest of the drawing from `i` is queued as one task.
  // Returns true for a `last` call.
  bool addToStack(std::int64_t i, bool last);
  // addToStack for each index from `first` to `last`, as a progress push releases them. Indices below 1 or
  // above kMaxPoints belong to no drawing and are dropped, so a wild range costs at most kMaxPoints calls.
  void addRange(std::int64_t first, std::int64_t last, bool lastFlag);
  // Starts the replay chain; false when nothing can start (no drawing, or a chain already runs).
  bool drawIt();
  // Starts the watchdog anew: it restarts a chain that has been silent for more than 2 s.
  void isDrawing();
  // Draws points 1 to n at once (joining a running round), baking every 500 points.
  void draw(std::int64_t n);
  void pause();
  void play();
  void stop();
  void startStop();
  // Empties the replayer for the next drawing: a new hidden canvas in no group, nothing queued, stopped; the
  // previous point and the running chain are forgotten too.
  void reset();
  // Shrinks the canvas for the friends panel, and restores it.
  void shrink();
  void expand();
  // The canvas; after a reset a new group that the round screen puts into its view.
  [[nodiscard]] const std::shared_ptr<engine::Group>& getGroup() const;
  // "fast" and "slow" change the pace from the next task; anything else leaves it.
  void setRoundType(std::string_view type);
  // Installs the point callback when one is given.
  void setDrawAlgo(PointCallback callback);

  // State, for tests and the benchmark.
  [[nodiscard]] std::int64_t playbackPosition() const;
  [[nodiscard]] std::size_t queuedTasks() const;
  [[nodiscard]] bool paused() const;
  [[nodiscard]] bool stopped() const;
  [[nodiscard]] bool shrunk() const;
  // Whether the canvas stands in its view, shown and opaque at full size: then nothing under it is seen.
  [[nodiscard]] bool coversView() const;
  [[nodiscard]] int paceDivisor() const;
  // Points played by one tick of a task started now.
  [[nodiscard]] std::int64_t pointsPerTick() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace varnolo::game
