// varnolo-bench: what drawing costs. The floor is one blended full-screen layer on this machine's GL; the
// other numbers are read against it, measured in the same run.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "bare_window.hpp"
#include "engine/display/image.hpp"
#include "engine/engine.hpp"
#include "platform/clock.hpp"
#include "platform/desktop/gles_graphics.hpp"
#include "platform/desktop/sdl_image_codec.hpp"
#include "platform/desktop/sdl_window.hpp"
#include "platform/files.hpp"
#include "platform/standin/null_graphics.hpp"
#include "platform/system_clock.hpp"
#include "protocol_bench.hpp"
#include "replayer_bench.hpp"
#include "round_bench.hpp"

namespace varnolo::bench {
namespace {

// The size of the window, the null device and the floor's layer. The floor benchmark's name and
// the printed texts spell it out by hand, so they must change with it.
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr int kSprites = 1000;
constexpr int kAtlasSide = 512;
constexpr int kFrameSide = 64;  // an 8 by 8 grid of frames in the atlas
constexpr float kSpriteSide = 48;
// The game-side verdict is a strict comparison: 0.5 ms itself fails.
constexpr double kGameCpuLimitMs = 0.5;
constexpr double kIdleCpuLimitPercent = 1.0;
constexpr double kIdleWallMs = 2000;
// A minimised game still keeps its connection alive.
constexpr double kHeartbeatMs = 1000;
// Neither opaque nor clear, so the floor's layer has to be blended with what lies under it.
constexpr std::uint8_t kHalfAlpha = 128;

// User and system time of all threads of the process, so work a GL driver does on threads of its
// own is counted. 1 s and 250,000 us make 1,250 ms.
double processCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
  };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Counts the calling thread alone, which suits the game-side benchmark: other threads of the
// process do not disturb it.
double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// An opaque test picture. Red grows with x and green with y, halved so that 0 to 511 fits a byte;
// blue is the low byte of x xor y, which makes the frames differ.
Bitmap atlasPicture() {
  Bitmap b(kAtlasSide, kAtlasSide);
  for (int y = 0; y < b.height; ++y) {
    for (int x = 0; x < b.width; ++x) {
      // Four bytes a pixel; the cast makes the offset pointer-sized before it is multiplied.
      std::uint8_t* p = b.row(y) + static_cast<std::ptrdiff_t>(x) * 4;
      p[0] = static_cast<std::uint8_t>(x / 2);
      p[1] = static_cast<std::uint8_t>(y / 2);
      p[2] = static_cast<std::uint8_t>((x ^ y) & 0xff);
      p[3] = 255;
    }
  }
  return b;
}

// What the benchmarks measured, for the verdicts printed after the run.
struct Measured {
  // Empty means that the benchmark did not run, and verdicts() then skips the lines that need the
  // value. A repeated call of a benchmark overwrites its figures, except where gameSide() keeps an
  // earlier draw call count.
  std::optional<double> floorWallMs;
  std::optional<double> floorCpuMs;
  std::optional<double> spritesGlWallMs;
  std::optional<int> drawCalls;
  std::optional<double> gameCpuMs;
  std::optional<double> framesDrawnWhenUnchanged;
  std::optional<double> idlePercent;
};

// Goes with the null graphics. The scenes make their texture from a bitmap in memory, so they do
// not need decoding.
class NoFiles final : public platform::ImageCodec {
 public:
  std::optional<Bitmap> decode(std::string_view) override { return std::nullopt; }
  bool writePng(const Bitmap&, const std::filesystem::path&) override { return false; }
};

// 1,000 sprites of one atlas, each showing one of its frames, moved every frame.
class SpriteScene {
 public:
  SpriteScene(platform::Clock& clock, platform::Graphics& graphics, platform::ImageCodec& images,
              platform::FileSystem& files)
      : engine_({clock, graphics, images, files, {}}) {
    atlas_ = engine_.makeTexture(atlasPicture());
    if (!atlas_) throw std::runtime_error("the atlas could not be made");
    // 512 / 64 gives 8 frames a row.
    constexpr int perRow = kAtlasSide / kFrameSide;
    for (int i = 0; i < kSprites; ++i) {
      // The operators run from left to right: sprite 75 is in column 75 % 8 = 3 and row 75 / 8 % 8
      // = 1, so its frame starts at (192, 64). The frames repeat after 64 sprites.
      const Rect frame{static_cast<float>(i % perRow * kFrameSide),
                       static_cast<float>(i / perRow % perRow * kFrameSide), kFrameSide, kFrameSide};
      // All the regions share one texture, without which the sprites could not go out in a single
      // draw call.
      sprites_.push_back(engine_.stage().add<engine::Image>(engine::TextureRegion{atlas_, frame},
                                                            Size{kSpriteSide, kSpriteSide}));
    }
    move(0);
  }

  // Places each sprite from its index and the frame number, 3 further right and 2 further down a
  // frame, wrapped at the edges of the content. Sprite 2 at frame 10 is at (104, 126) before
  // wrapping. The same frame number gives the same picture.
  void move(int frame) {
    const Size content = engine_.content();
    for (int i = 0; i < kSprites; ++i) {
      const float x = std::fmod(static_cast<float>(i * 37 + frame * 3), content.width);
      const float y = std::fmod(static_cast<float>(i * 53 + frame * 2), content.height);
      sprites_[static_cast<std::size_t>(i)]->setPosition(x, y);
    }
  }
  engine::Engine& engine() { return engine_; }

 private:
  // Declared first and so destroyed last, after the texture and the handles that came from it.
  engine::Engine engine_;
  std::shared_ptr<engine::Texture> atlas_;
  std::vector<engine::Handle<engine::Image>> sprites_;
};

// Everything the benchmarks share: one window, its graphics, the devices of the engines.
class Bench {
 public:
  // Failing to open a window is not fatal: `window_` stays null, and the benchmarks that can do
  // without it still run.
  Bench() {
    try {
      window_ = platform::desktop::SdlWindow::open(
          {.width = kScreenWidth, .height = kScreenHeight, .title = "varnolo-bench", .hidden = false});
    } catch (const std::runtime_error& e) {
      std::fprintf(stderr, "%s: the benchmarks that draw are left out\n", e.what());
    }
  }

  // The lambdas keep `this`, so the Bench must outlive the run. The GL sprites are registered
  // ahead of the game-side ones, and in that usual order their draw call count is the one kept.
  void registerAll() {
    if (window_) {
      benchmark::RegisterBenchmark("floor/blended_fullscreen_quad_1920x1080",
                                   [this](benchmark::State& s) { floor(s); })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
      benchmark::RegisterBenchmark("sprites/1000_moving_gl", [this](benchmark::State& s) { spritesGl(s); })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
    benchmark::RegisterBenchmark("sprites/1000_moving_game_side", [this](benchmark::State& s) {
      gameSide(s);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("frame/unchanged", [this](benchmark::State& s) {
      unchanged(s);
    })->Unit(benchmark::kNanosecond);
    if (window_) {
      // One pass is enough, as idle() itself lasts two seconds. Real time is reported because the
      // loop mostly sleeps.
      benchmark::RegisterBenchmark("idle/minimised_2s", [this](benchmark::State& s) { idle(s); })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->Iterations(1);
    }
  }

  // The window's graphics, for the benchmarks of other parts; none without a window.
  [[nodiscard]] platform::desktop::GlesGraphics* graphics() const {
    // The window keeps ownership; the pointer is good only as long as this Bench lives.
    return window_ ? &window_->graphics() : nullptr;
  }
  // Empty until the floor benchmark has run, so it is to be asked after the run.
  [[nodiscard]] std::optional<double> floorWallMs() const { return m_.floorWallMs; }

  // Prints PASS or FAIL for each limit; returns whether all that ran passed.
  [[nodiscard]] bool verdicts() const {
    bool ok = true;
    // Every limit prints its line even after a failure, and `ok` can only go from true to false.
    const auto line = [&ok](bool pass, const char* what) {
      std::printf("%s %s\n", pass ? "PASS" : "FAIL", what);
      ok = ok && pass;
    };
    char text[256];
#ifndef NDEBUG
    std::printf("note: an unoptimised build; the times are not the game's\n");
#endif
    // The floor has no limit of its own. It is printed as the yardstick: sprites at 4.5 ms over a
    // floor of 1.5 ms read as 3.00 floors.
    if (m_.floorWallMs && m_.floorCpuMs) {
      std::printf("floor: one blended 1920x1080 layer takes %.2f ms wall, %.2f ms CPU of the process\n",
                  *m_.floorWallMs, *m_.floorCpuMs);
      if (m_.spritesGlWallMs) {
        std::printf("1,000 moving sprites with GL: %.2f ms wall a frame (%.2f floors)\n", *m_.spritesGlWallMs,
                    *m_.spritesGlWallMs / *m_.floorWallMs);
      }
    }
    if (m_.drawCalls) {
      std::snprintf(text, sizeof text, "1,000 sprites of one atlas take one draw call (measured %d)",
                    *m_.drawCalls);
      line(*m_.drawCalls == 1, text);
    }
    if (m_.gameCpuMs) {
      std::snprintf(text, sizeof text,
                    "game-side CPU for 1,000 moving sprites under %.1f ms a frame (measured %.3f ms)",
                    kGameCpuLimitMs, *m_.gameCpuMs);
      line(*m_.gameCpuMs < kGameCpuLimitMs, text);
    }
    if (m_.framesDrawnWhenUnchanged) {
      std::snprintf(text, sizeof text, "a frame in which nothing changed is not drawn (drawn: %.0f)",
                    *m_.framesDrawnWhenUnchanged);
      // This is a total, not an average, so a single redrawn frame fails it.
      line(*m_.framesDrawnWhenUnchanged == 0, text);
    }
    if (m_.idlePercent) {
      std::snprintf(text, sizeof text, "a minimised game uses under %.0f%% of a core (measured %.2f%%)",
                    kIdleCpuLimitPercent, *m_.idlePercent);
      // One percent of the 2,000 ms is 20 ms of CPU; 12 ms would print as 0.60%.
      line(*m_.idlePercent < kIdleCpuLimitPercent, text);
    }
    return ok;
  }

 private:
  // Needs an open window. Its callers are registered only when there is one, or test `window_`
  // first.
  platform::desktop::GlesGraphics& gles() {
    return window_->graphics();
  }

  void floor(benchmark::State& state) {
    auto& g = gles();
    Bitmap layer(kScreenWidth, kScreenHeight);
    for (std::size_t i = 0; i < layer.pixels.size(); ++i) {
      // Every fourth byte is alpha, 128. The colour bytes run from 0 to 127 and so never exceed
      // it; the first pixel is 0, 1, 2, 128.
      layer.pixels[i] = i % 4 == 3 ? kHalfAlpha : static_cast<std::uint8_t>(i % kHalfAlpha);
    }
    const auto texture = g.createTexture(layer);
    const auto w = static_cast<float>(kScreenWidth), h = static_cast<float>(kScreenHeight);
    const std::uint32_t white = Color{1, 1, 1, 1}.premultiplied();
    const platform::Vertex vertices[] = {
        {0, 0, 0, 0, white}, {w, 0, 1, 0, white}, {w, h, 1, 1, white}, {0, h, 0, 1, white}};
    // Two triangles that share the diagonal from corner 0 to corner 2 and together cover the
    // screen.
    const std::uint32_t indices[] = {0, 1, 2, 0, 2, 3};
    // Both clocks start after the texture is made, so the upload call is left out of the floor.
    const double cpuStart = processCpuMs();
    const auto wallStart = std::chrono::steady_clock::now();
    for (auto _ : state) {
      g.begin({}, {0.2f, 0.3f, 0.4f, 1});
      g.draw({texture, std::nullopt, false, vertices, indices});
      g.end();
      // Inside the timed loop here as in the sprite and replayer benchmarks, so the floor and what
      // is read against it are timed to the same point.
      g.finish();
    }
    const double frames = static_cast<double>(state.iterations());
    const double wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    m_.floorWallMs = wall / frames;
    m_.floorCpuMs = (processCpuMs() - cpuStart) / frames;
    state.counters["process_cpu_ms"] = *m_.floorCpuMs;
    state.counters["draw_calls"] = g.stats().drawCalls;
    state.counters["drawable_w"] = g.drawableSize().width;
    state.counters["drawable_h"] = g.drawableSize().height;
    // Each call of the benchmark makes its own layer, so each has to give it back.
    g.destroyTexture(texture);
  }

  void spritesGl(benchmark::State& state) {
    auto& g = gles();
    SpriteScene scene(clock_, g, codec_, files_);
    int frame = 0;
    const double cpuStart = processCpuMs();
    const auto wallStart = std::chrono::steady_clock::now();
    for (auto _ : state) {
      // Counts from 1, as the constructor has already placed the sprites for frame 0. Each
      // render() thus finds something changed.
      scene.move(++frame);
      scene.engine().render();
      g.finish();
    }
    const double frames = static_cast<double>(state.iterations());
    m_.spritesGlWallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count() /
        frames;
    // Read after the last frame and held against 1 by the verdict, so it stands for one frame and
    // not for the whole loop.
    m_.drawCalls = g.stats().drawCalls;
    state.counters["process_cpu_ms"] = (processCpuMs() - cpuStart) / frames;
    state.counters["draw_calls"] = g.stats().drawCalls;
    state.counters["triangles"] = g.stats().triangles;
  }

  // The game's share of a frame: moving the sprites, walking the tree and batching, with no device cost.
  void gameSide(benchmark::State& state) {
    // Declared before the scene that draws to it, so it is destroyed after it.
    platform::NullGraphics null({kScreenWidth, kScreenHeight});
    SpriteScene scene(clock_, null, noImages_, files_);
    int frame = 0;
    const double cpuStart = threadCpuMs();
    for (auto _ : state) {
      scene.move(++frame);
      scene.engine().render();
    }
    m_.gameCpuMs = (threadCpuMs() - cpuStart) / static_cast<double>(state.iterations());
    // A count measured with GL wins. Without a window the null device's count is what the verdict
    // judges.
    if (!m_.drawCalls) m_.drawCalls = null.stats().drawCalls;
    state.counters["game_cpu_ms"] = *m_.gameCpuMs;
    state.counters["draw_calls"] = null.stats().drawCalls;
  }

  void unchanged(benchmark::State& state) {
    platform::NullGraphics null({kScreenWidth, kScreenHeight});
    // The device is chosen at run time, hence the optional. The null device is declared first so
    // that it outlives a scene built on it.
    std::optional<SpriteScene> scene;
    if (window_) {
      scene.emplace(clock_, gles(), codec_, files_);
    } else {
      scene.emplace(clock_, null, noImages_, files_);
    }
    // Draws the new scene once outside the loop. Nothing moves after this, so every render() in
    // the loop should return false.
    scene->engine().render();
    double drawn = 0;
    for (auto _ : state) {
      const bool drew = scene->engine().render();
      benchmark::DoNotOptimize(drew);
      if (drew) ++drawn;
    }
    m_.framesDrawnWhenUnchanged = drawn;
    state.counters["frames_drawn"] = drawn;
  }

  // The minimised loop: no drawing, sleep until the next timer or event.
  void idle(benchmark::State& state) {
    for (auto _ : state) {
      platform::NullGraphics null({kScreenWidth, kScreenHeight});
      engine::Engine engine({clock_, null, noImages_, files_, {}});
      const auto scope = engine.makeScope();
      int beats = 0;
      // At one beat every 1,000 ms, a 2,000 ms run has only a few reasons to wake.
      scope->repeat(kHeartbeatMs, 0, [&beats] { ++beats; });
      int wakeups = 0;
      // Taken once the engine is built, so only the waiting loop is measured.
      const double cpuStart = processCpuMs();
      const double end = engine.timeMs() + kIdleWallMs;
      while (engine.timeMs() < end) {
        // The end caps the wait, so a timer due later than that cannot stretch the run.
        const double until = std::min(engine.scheduler().nextDueMs(), end);
        // Rounded up: with 999.2 ms left it waits 1,000. Rounded down it would wake just before
        // the timer is due and spin on waits of 0 ms. A timer already overdue gives 0, not a
        // negative wait.
        const int waitMs = std::max(0, static_cast<int>(std::ceil(until - engine.timeMs())));
        if (window_->waitForEvent(waitMs)) {
          while (const auto event = window_->poll()) engine.handle(*event);
        }
        // Runs after every wait, whether an event or the timeout ended it.
        engine.scheduler().runTimers(engine.timeMs());
        ++wakeups;
      }
      const double cpu = processCpuMs() - cpuStart;
      // Divided by the planned 2,000 ms, not by the measured time: 10 ms of CPU is 0.5%.
      m_.idlePercent = 100.0 * cpu / kIdleWallMs;
      state.counters["cpu_percent_of_core"] = *m_.idlePercent;
      state.counters["wakeups"] = wakeups;
      state.counters["timer_runs"] = beats;
    }
  }

  platform::SystemClock clock_;
  platform::desktop::SdlImageCodec codec_;
  NoFiles noImages_;
  platform::DiskFileSystem files_;
  std::unique_ptr<platform::desktop::SdlWindow> window_;
  Measured m_;
};

// The sizes and limits in this text are written by hand and must follow the constants above. It is
// a printf format, so a percent sign is doubled.
void help() {
  std::printf(
      "varnolo-bench: the cost of drawing. Measures one blended full-screen 1920x1080 layer (the floor), "
      "1,000\n"
      "moving sprites of one atlas (one draw call, game-side CPU under 0.5 ms), an unchanged frame (not "
      "drawn)\n"
      "and a minimised game (under 1%% of a core), a frame of the round screen while a drawing replays, "
      "then\n"
      "prints PASS or FAIL for each limit. Without a display it draws offscreen.\n"
      "  --bare-window SECONDS   only open the game's window for SECONDS and print its peak memory\n\n");
  benchmark::PrintDefaultHelp();
}

}  // namespace
}  // namespace varnolo::bench

int main(int argc, char** argv) {
  // `--bare-window SECONDS`: only the window, for reading the game's memory against.
  if (argc == 3 && std::string_view(argv[1]) == "--bare-window") {
    // Text that is not a number reads as 0: the window then opens, shows no frame and the peak is
    // printed at once. The flag without its value goes on to the benchmark library's check below
    // and ends with exit code 1.
    return varnolo::bench::runBareWindow(std::strtod(argv[2], nullptr));
  }
  // Without a display the GL work runs offscreen; a driver chosen by the caller stays.
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    // Has to be set before the Bench is made, since its constructor opens the window.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  }
  // Takes the library's own flags out of argv; whatever is left over ends the program before a
  // window opens.
  benchmark::Initialize(&argc, argv, varnolo::bench::help);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Declared ahead of the other benches, which hold its graphics and ask it for the floor, so it
  // is destroyed after them.
  varnolo::bench::Bench bench;
  bench.registerAll();
  // The floor is passed as a function because it is not measured until the benchmarks run.
  varnolo::bench::ReplayerBench replayer(bench.graphics(), [&bench] { return bench.floorWallMs(); });
  replayer.registerAll();
  varnolo::bench::RoundBench roundScreen(bench.graphics(), [&bench] { return bench.floorWallMs(); });
  roundScreen.registerAll();
  varnolo::bench::ProtocolBench protocol;
  protocol.registerAll();
  benchmark::RunSpecifiedBenchmarks();
  // Each verdict is taken in a statement of its own so that all of them print; chained with &&,
  // the first failure would silence the rest. The protocol's comes first in its expression for the
  // same reason.
  const bool drawing = bench.verdicts();
  const bool replaying = replayer.verdicts();
  const bool rounds = roundScreen.verdicts();
  const bool ok = protocol.verdicts() && drawing && replaying && rounds;
  benchmark::Shutdown();
  return ok ? 0 : 1;
}
