// varnolo-bench: what replaying a drawing costs. A player who joins late gets the whole drawing so far at
// once; everyone else watches it played live, frame by frame.

#include "replayer_bench.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.hpp"
#include "game/round/drawing_point.hpp"
#include "game/round/drawing_replayer.hpp"
#include "game/round/stroke_painter.hpp"
#include "platform/clock.hpp"
#include "platform/desktop/gles_graphics.hpp"
#include "platform/files.hpp"
#include "platform/images.hpp"

namespace varnolo::bench {
namespace {

// The two sizes are a factor of ten apart, and the growth limits compare their times.
constexpr std::int64_t kShortDrawing = 2000;
constexpr std::int64_t kLongDrawing = 20000;
// The long catch-up may take this many floors, and grow at most this much past linear from the short one.
constexpr double kCatchUpFloorLimit = 100;
// Ten times the points may take up to 10 * 1.5 = 15 times as long.
constexpr double kCatchUpGrowthSlack = 1.5;
// A live frame of the long drawing may cost at most this many times that of the short one.
constexpr double kLiveFrameGrowthLimit = 1.5;
constexpr int kLiveFrames = 240;
// Played before the clock starts, so the first frames after the catch-up do not weigh on the
// average.
constexpr int kWarmUpFrames = 30;
// Counts the marker too: one marker and then 59 dots.
constexpr int kStrokeLength = 60;

class NoImages final : public platform::ImageCodec {
 public:
  std::optional<Bitmap> decode(std::string_view) override { return std::nullopt; }
  bool writePng(const Bitmap&, const std::filesystem::path&) override { return false; }
};

// A drawing as players make them: strokes of wandering dots in a few colours, with stroke markers between.
std::vector<game::DrawingPoint> sketch(std::int64_t n, Size view) {
  // A fixed seed makes the drawing the same in every run, and for the same view the short drawing
  // is the beginning of the long one.
  std::uint64_t seed = 0x9e3779b97f4a7c15ULL;
  const auto next = [&seed](float range) {
    // Unsigned arithmetic wraps at 64 bits, which this generator relies on.
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    // The top 24 bits divided by 2^24 give a fraction from 0 up to but not including 1, which is
    // then scaled to the range.
    return static_cast<float>(static_cast<double>(seed >> 40) / static_cast<double>(1ULL << 24)) * range;
  };
  std::vector<game::DrawingPoint> points;
  points.reserve(static_cast<std::size_t>(n));
  float x = view.width / 2, y = view.height / 2;
  for (std::int64_t i = 0; i < n; ++i) {
    // True for i = 0 as well, so a drawing opens with a marker. The markers count towards n: 2,000
    // points hold 34 of them.
    if (i % kStrokeLength == 0) {
      points.push_back(game::DrawingPoint::parse("e"));
      // A new stroke starts at least 100 from each edge, which needs a view more than 200 wide and
      // high.
      x = 100 + next(view.width - 200);
      y = 100 + next(view.height - 200);
      continue;
    }
    // Each dot steps at most 8 either way on each axis. The clamp keeps it 40 inside the view and
    // needs a view of at least 80.
    x = std::clamp(x + next(16) - 8, 40.f, view.width - 40);
    y = std::clamp(y + next(16) - 8, 40.f, view.height - 40);
    // Six fields joined by commas, passed through the same parse() as the markers; the last one
    // lies between 3 and 12.
    const std::string text = std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(next(1)) +
                             ",0.2," + std::to_string(next(1)) + "," + std::to_string(3 + next(9));
    points.push_back(game::DrawingPoint::parse(text));
  }
  return points;
}

}  // namespace

struct ReplayerBench::State {
  // Not owned, and null without a window; registerAll() then registers nothing that would use it.
  platform::desktop::GlesGraphics* graphics;
  std::function<std::optional<double>()> floorMs;
  // Index 0 is the short drawing and 1 the long one, here and in liveFrameMs.
  std::optional<double> catchUpMs[2];
  std::optional<double> liveFrameMs[2];
  // Moved on by frame() in fixed steps, so how far a replay gets in a frame does not depend on the
  // machine's speed.
  platform::ManualClock clock;
  NoImages images;
  platform::DiskFileSystem files;

  // One engine and one replayer for a drawing of `n` points, its canvas on the stage.
  struct Scene {
    Scene(State& s, std::int64_t n)
        : engine({s.clock, *s.graphics, s.images, s.files, {}}),
          replayer(engine),
          points(sketch(n, engine.content())) {}
    // The reset comes first, so that each pass of the catch-up loads the whole drawing anew and
    // does not go on from a finished one.
    void load() {
      replayer.reset();
      engine.stage().insert(replayer.getGroup());
      replayer.setData(points);
      replayer.startStop();
    }
    // Must stay declared before the other two: the replayer is built on it, and the points are
    // sketched for the size of its content.
    engine::Engine engine;
    game::DrawingReplayer replayer;
    std::vector<game::DrawingPoint> points;
  };

  // Times a whole drawing painted in one go, up to the end of the one frame that shows it. `out`
  // is the slot in the State that verdicts() reads.
  void catchUp(benchmark::State& state, std::int64_t n, std::optional<double>& out) {
    Scene scene(*this, n);
    scene.replayer.setDrawAlgo(game::drawStrokeInstant({nullptr, nullptr, scene.engine.content()}));
    double total = 0;
    for (auto _ : state) {
      // Loading stays outside the clock, which is why this benchmark reports its own time to the
      // library.
      scene.load();
      const auto start = std::chrono::steady_clock::now();
      scene.replayer.draw(n);
      scene.engine.render();
      graphics->finish();
      const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
      // The library takes seconds: 25 ms is passed as 0.025.
      state.SetIterationTime(took.count() / 1e3);
      total += took.count();
    }
    out = total / static_cast<double>(state.iterations());
    state.counters["points"] = static_cast<double>(n);
  }

  // Frames in the middle of a live replay: the first half caught up, the rest released and playing.
  void liveFrame(benchmark::State& state, std::int64_t n, std::optional<double>& out) {
    Scene scene(*this, n);
    scene.load();
    scene.replayer.setDrawAlgo(game::drawStrokeInstant({nullptr, nullptr, scene.engine.content()}));
    // With n = 2,000 this paints up to point 1,000 at once; addRange() below then releases 1,001
    // to 2,000 for playing.
    scene.replayer.draw(n / 2);
    // Switched only after the first half is painted, so that the instant painter does that half
    // and the live one the rest.
    scene.replayer.setDrawAlgo(game::drawStrokeLive({[] { return true; }, nullptr, scene.engine.content()}));
    scene.replayer.addRange(n / 2 + 1, n, false);
    scene.replayer.drawIt();
    for (int i = 0; i < kWarmUpFrames; ++i) frame(scene);
    // Read after the warm-up, so points_per_frame covers only the timed frames.
    const std::int64_t from = scene.replayer.playbackPosition();
    double total = 0;
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      frame(scene);
      total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    out = total / static_cast<double>(state.iterations());
    state.counters["points_per_frame"] = static_cast<double>(scene.replayer.playbackPosition() - from) /
                                         static_cast<double>(state.iterations());
    // 0 means that the replay ran out, and some timed frames may have had nothing to paint. For
    // the short drawing, 1,000 points have to last 30 + 240 frames, so it must play fewer than
    // about 3.7 a frame.
    state.counters["still_playing"] = scene.replayer.playbackPosition() < n ? 1 : 0;
  }

  // One step of a fixed length on the manual clock, then the drawing of it. The warm-up and the
  // timed loop share it, so both do the same work.
  void frame(Scene& scene) {
    scene.engine.advance(engine::Engine::kFrameMs, clock);
    scene.engine.render();
    graphics->finish();
  }
};

ReplayerBench::ReplayerBench(platform::desktop::GlesGraphics* graphics,
                             std::function<std::optional<double>()> floorMs)
    : state_(std::make_unique<State>()) {
  state_->graphics = graphics;
  state_->floorMs = std::move(floorMs);
}

// Defined here, where State is complete and unique_ptr can delete it.
ReplayerBench::~ReplayerBench() = default;

void ReplayerBench::registerAll() {
  // With nothing registered nothing is measured, and verdicts() then finds no limit to judge and
  // returns true.
  if (state_->graphics == nullptr) return;
  // The lambdas hold this reference, so the ReplayerBench has to live until the benchmarks have
  // run.
  State& s = *state_;
  const std::int64_t sizes[] = {kShortDrawing, kLongDrawing};
  // The index picks both the size and the slot for its result, which keeps the two in step.
  for (int i = 0; i < 2; ++i) {
    const std::int64_t n = sizes[i];
    benchmark::RegisterBenchmark(("replayer/catch_up_" + std::to_string(n)).c_str(),
                                 [&s, n, i](benchmark::State& st) { s.catchUp(st, n, s.catchUpMs[i]); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    // The count is fixed because a replay has an end: left to choose, the library could ask for
    // more frames than the drawing lasts.
    benchmark::RegisterBenchmark(("replayer/live_frame_of_" + std::to_string(n)).c_str(),
                                 [&s, n, i](benchmark::State& st) { s.liveFrame(st, n, s.liveFrameMs[i]); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(kLiveFrames);
  }
}

bool ReplayerBench::verdicts() const {
  const State& s = *state_;
  bool ok = true;
  const auto line = [&ok](bool pass, const char* what) {
    std::printf("%s %s\n", pass ? "PASS" : "FAIL", what);
    ok = ok && pass;
  };
  // Asked only now, after the run. No function and a floor that was not measured both come out as
  // empty.
  const auto floor = s.floorMs ? s.floorMs() : std::nullopt;
  char text[256];
  // Both catch-up limits are skipped unless the floor and both sizes were measured, though growth
  // itself needs no floor.
  if (floor && s.catchUpMs[0] && s.catchUpMs[1]) {
    // 60 ms over a floor of 1.5 ms is 40 floors, well within the 100 allowed.
    const double shortFloors = *s.catchUpMs[0] / *floor, longFloors = *s.catchUpMs[1] / *floor;
    std::printf(
        "catch-up of %lld points: %.2f ms wall (%.1f floors); of %lld points: %.2f ms (%.1f floors)\n",
        static_cast<long long>(kShortDrawing), *s.catchUpMs[0], shortFloors,
        static_cast<long long>(kLongDrawing), *s.catchUpMs[1], longFloors);
    std::snprintf(text, sizeof text, "a catch-up of %lld points takes at most %.0f floors (measured %.1f)",
                  static_cast<long long>(kLongDrawing), kCatchUpFloorLimit, longFloors);
    line(longFloors <= kCatchUpFloorLimit, text);
    const double growth = *s.catchUpMs[1] / *s.catchUpMs[0];
    const double linear = static_cast<double>(kLongDrawing) / static_cast<double>(kShortDrawing);
    std::snprintf(text, sizeof text, "a catch-up grows about linearly: %.0fx the points, %.1fx the time",
                  linear, growth);
    // Growth of 12 times for 10 times the points passes; 16 times does not.
    line(growth <= linear * kCatchUpGrowthSlack, text);
  }
  if (s.liveFrameMs[0] && s.liveFrameMs[1]) {
    // Judged without the floor, which only adds the informative line: 0.6 ms against 0.5 ms is 1.2
    // times and passes.
    const double growth = *s.liveFrameMs[1] / *s.liveFrameMs[0];
    if (floor) {
      std::printf(
          "a live frame mid-replay: %.3f ms (%.2f floors) for %lld points, %.3f ms (%.2f floors) for %lld\n",
          *s.liveFrameMs[0], *s.liveFrameMs[0] / *floor, static_cast<long long>(kShortDrawing),
          *s.liveFrameMs[1], *s.liveFrameMs[1] / *floor, static_cast<long long>(kLongDrawing));
    }
    std::snprintf(
        text, sizeof text,
        "a live frame does not grow with the drawing: %lld points cost %.2fx what %lld do (at most %.1fx)",
        static_cast<long long>(kLongDrawing), growth, static_cast<long long>(kShortDrawing),
        kLiveFrameGrowthLimit);
    line(growth <= kLiveFrameGrowthLimit, text);
  }
  return ok;
}

}  // namespace varnolo::bench
