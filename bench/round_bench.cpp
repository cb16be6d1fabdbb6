// varnolo-bench: what a frame of the round costs. A player mid-round watches the drawing replay with the
// keyboard raised, the hint bar, the timer, the players-guessed counter and the public chat around it; the
// server releases more of the drawing every second.

#include "round_bench.hpp"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.hpp"
#include "engine/text/fonts.hpp"
#include "game/account/player_state.hpp"
#include "game/game.hpp"
#include "game/network/network_facade.hpp"
#include "game/round/drawing_point.hpp"
#include "game/round/drawing_replayer.hpp"
#include "game/round/hint_bar.hpp"
#include "game/round/in_game_screen.hpp"
#include "game/round/keyboard.hpp"
#include "game/round/public_chat.hpp"
#include "game/round/round_ui_state.hpp"
#include "game/scene_names.hpp"
#include "game/screen_context.hpp"
#include "platform/clock.hpp"
#include "platform/desktop/directories.hpp"
#include "platform/desktop/gles_graphics.hpp"
#include "platform/desktop/sdl_font_rasterizer.hpp"
#include "platform/desktop/sdl_image_codec.hpp"
#include "platform/files.hpp"
#include "platform/network.hpp"
#include "platform/random.hpp"
#include "platform/standin/memory_stores.hpp"
#include "platform/standin/null_graphics.hpp"
#include "platform/standin/recording_system_ui.hpp"
#include "platform/standin/silent_audio.hpp"
#include "platform/standin/standin_push.hpp"
#include "protocol/client.hpp"

namespace varnolo::bench {
namespace {

constexpr std::int64_t kShortDrawing = 2000;
constexpr std::int64_t kLongDrawing = 20000;
constexpr std::array kSizes{kShortDrawing, kLongDrawing};

// The limits of a round frame.
constexpr double kGameMedianLimitMs = 1;
constexpr double kGameP99LimitMs = 4;
constexpr int kDrawCallLimit = 40;
constexpr double kWholeFrameFloorLimit = 4;
// A frame of the long drawing may cost at most this many times one of the short drawing.
constexpr double kLengthGrowthLimit = 1.5;

// The round as the server plays it: 60 s of guessing, the drawing released over the first half, a push
// every second.
constexpr double kReleaseMs = 30000;
constexpr double kPushEveryMs = 1000;
constexpr double kRoundSeconds = 60;
constexpr double kChatEveryMs = 3000;
constexpr int kChatLinesAtStart = 8;
constexpr std::int64_t kPlayers = 24;
// Measured frames start well into the release and end before it, so every one is mid-replay.
constexpr double kWarmUpMs = 5000;
constexpr int kFrames = 600;
constexpr double kPercentile = 0.99;
constexpr int kFloorWidth = 1920;
constexpr int kFloorHeight = 1080;
constexpr std::uint8_t kHalfAlpha = 128;

constexpr std::string_view kWord = "ICE CREAM";
constexpr std::string_view kLocalId = "p1";
constexpr std::uint64_t kSeed = 11;
constexpr int kStrokeLength = 50;
constexpr float kDrawingMargin = 60;
constexpr std::array<Color, 5> kInks{Color{0.1f, 0.1f, 0.1f, 1}, Color{0.85f, 0.15f, 0.15f, 1},
                                     Color{0.15f, 0.4f, 0.85f, 1}, Color{0.2f, 0.65f, 0.25f, 1},
                                     Color{0.95f, 0.7f, 0.1f, 1}};

double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Display objects under `group`, at any depth.
std::size_t objectsUnder(const engine::Group& group) {
  std::size_t n = 0;
  for (const auto& child : group.children()) {
    ++n;
    if (const auto* sub = dynamic_cast<const engine::Group*>(child.get())) n += objectsUnder(*sub);
  }
  return n;
}

// A drawing as players make them: strokes of a pen that turns as it goes, in a few inks and sizes, with a
// stroke marker between strokes.
std::vector<game::DrawingPoint> pencilDrawing(std::int64_t n, Size view) {
  std::mt19937_64 random(kSeed);
  std::uniform_real_distribution<float> unit(0, 1);
  std::vector<game::DrawingPoint> points;
  points.reserve(static_cast<std::size_t>(n));
  Vec2 at{view.width / 2, view.height / 2};
  float heading = 0;
  Color ink = kInks[0];
  float size = 4;
  char text[96];
  for (std::int64_t i = 0; i < n; ++i) {
    if (i % kStrokeLength == 0) {
      points.push_back(game::DrawingPoint::parse("e"));
      at = {kDrawingMargin + unit(random) * (view.width - 2 * kDrawingMargin),
            kDrawingMargin + unit(random) * (view.height - 2 * kDrawingMargin)};
      heading = unit(random) * 6.2832f;
      ink = kInks[static_cast<std::size_t>(unit(random) * static_cast<float>(kInks.size())) % kInks.size()];
      size = 3 + unit(random) * 9;
      continue;
    }
    heading += (unit(random) - 0.5f) * 0.6f;
    at.x = std::clamp(at.x + std::cos(heading) * 7, kDrawingMargin, view.width - kDrawingMargin);
    at.y = std::clamp(at.y + std::sin(heading) * 7, kDrawingMargin, view.height - kDrawingMargin);
    std::snprintf(text, sizeof text, "%.2f,%.2f,%.3f,%.3f,%.3f,%.1f", at.x, at.y, ink.r, ink.g, ink.b, size);
    points.push_back(game::DrawingPoint::parse(text));
  }
  return points;
}

// One blended 1920x1080 layer, the floor, drawn after each of the round's frames: on a shared machine the
// load changes within a run, and a floor taken beside each frame sees the same load as the frame.
class FloorQuad {
 public:
  explicit FloorQuad(platform::desktop::GlesGraphics& graphics) : graphics_(&graphics) {
    Bitmap layer(kFloorWidth, kFloorHeight);
    for (std::size_t i = 0; i < layer.pixels.size(); ++i) {
      layer.pixels[i] = i % 4 == 3 ? kHalfAlpha : static_cast<std::uint8_t>(i % kHalfAlpha);
    }
    texture_ = graphics.createTexture(layer);
  }
  FloorQuad(const FloorQuad&) = delete;
  FloorQuad& operator=(const FloorQuad&) = delete;
  ~FloorQuad() { graphics_->destroyTexture(texture_); }

  // Wall time of one floor frame, until the device has finished it.
  double drawMs() {
    const auto w = static_cast<float>(kFloorWidth), h = static_cast<float>(kFloorHeight);
    const std::uint32_t white = Color{1, 1, 1, 1}.premultiplied();
    const platform::Vertex vertices[] = {
        {0, 0, 0, 0, white}, {w, 0, 1, 0, white}, {w, h, 1, 1, white}, {0, h, 0, 1, white}};
    const std::uint32_t indices[] = {0, 1, 2, 0, 2, 3};
    const auto start = std::chrono::steady_clock::now();
    graphics_->begin({}, {0.2f, 0.3f, 0.4f, 1});
    graphics_->draw({texture_, std::nullopt, false, vertices, indices});
    graphics_->end();
    graphics_->finish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }

 private:
  platform::desktop::GlesGraphics* graphics_;
  platform::TextureId texture_;
};

// A server connection that is open and never answers: the round's requests go nowhere.
class SilentClient final : public protocol::Client {
 public:
  void connect() override {}
  void disconnect() override {}
  [[nodiscard]] bool isConnected() const override { return true; }
  void request(const std::string&, const nlohmann::json&, protocol::Reply) override {}
  void notify(const std::string&, const nlohmann::json&) override {}
  void on(const std::string&, protocol::Listener) override {}
  void off(const std::string&) override {}
  void clean() override {}
};

// A network whose transfers and probes never end.
class SilentNetwork final : public platform::Network, public platform::HttpClient {
 public:
  std::unique_ptr<platform::WebSocket> makeWebSocket() override { return nullptr; }
  platform::HttpClient& http() override { return *this; }
  platform::TransferId probe(const std::string&, std::uint16_t, long, std::function<void(bool)>) override {
    return {++next_};
  }
  void cancelProbe(platform::TransferId) override {}
  void poll() override {}
  platform::TransferId get(const std::string&, std::function<void(const platform::HttpResponse&)>) override {
    return {++next_};
  }
  platform::TransferId download(const std::string&, const std::filesystem::path&,
                                std::function<void(const platform::HttpResponse&)>) override {
    return {++next_};
  }
  void cancel(platform::TransferId) override {}

 private:
  std::uint64_t next_ = 0;
};

// A folder for the game's documents and cache, removed with the object.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "varnolo-bench-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("no scratch folder could be made");
    path_ = name;
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The whole game over `graphics` with the round screen built as a round in progress shows it: the drawing
// caught up to where the round started, the keyboard raised over the chat, and the server's pushes coming
// every second from the world's own scope.
class RoundWorld {
 public:
  RoundWorld(platform::Graphics& graphics, std::int64_t points)
      : directories_(platform::desktop::resolveDirectories(scratch_.path())),
        fonts_(rasterizer_, directories_.resources / "data" / "fonts"),
        engine_({clock_, graphics, images_, files_, directories_, &fonts_}),
        random_(kSeed),
        push_(random_),
        game_({engine_,
               audio_,
               preferences_,
               credentials_,
               push_,
               systemUi_,
               random_,
               {},
               {},
               [](std::string_view) {}}),
        player_(game_.preferences(), engine_.makeScope(), game_.analytics()),
        facade_({game_,
                 network_,
                 credentials_,
                 [](const protocol::ClientOptions&) { return std::make_unique<SilentClient>(); },
                 {},
                 &player_}) {
    if (game_.textures() == nullptr) throw std::runtime_error("the game's pictures could not be loaded");
    // What reaches the loop is a defect of the round; the figures of such a run mean nothing.
    engine_.setErrorListener([this](std::exception_ptr e) {
      ++errors;
      try {
        std::rethrow_exception(std::move(e));
      } catch (const std::exception& ex) {
        if (firstError.empty()) firstError = ex.what();
      } catch (...) {
        if (firstError.empty()) firstError = "unknown error";
      }
    });
    // The round scene takes over from the loading scene, whose connecting would only get in the way.
    engine_.scenes().removeScene(std::string(game::scene_names::kLoading));
    player_.setLocalId(std::string(kLocalId));
    context_ = std::make_unique<game::ScreenContext>(game::ScreenContext{game_, engine_, *game_.textures(),
                                                                         player_, facade_, game_.replayer(),
                                                                         game_.audio(), game_.analytics()});
    build(points);
  }
  RoundWorld(const RoundWorld&) = delete;
  RoundWorld& operator=(const RoundWorld&) = delete;
  ~RoundWorld() {
    scope_.reset();
    screen_.reset();
    if (auto view = view_.lock()) view->removeFromParent();
  }

  // One frame of the loop: its timers, transitions and frame event, then the drawing.
  void frame() {
    step();
    engine_.render();
  }
  void step() { engine_.advance(engine::Engine::kFrameMs, clock_); }
  void render() { engine_.render(); }
  void run(double ms) {
    for (double done = 0; done < ms; done += engine::Engine::kFrameMs) frame();
  }
  // The canvas holds the baked picture and the strokes of the task under way, however long the drawing.
  [[nodiscard]] std::size_t canvasObjects() const { return objectsUnder(*game_.replayer().getGroup()); }
  [[nodiscard]] std::int64_t played() const { return game_.replayer().playbackPosition(); }
  [[nodiscard]] std::int64_t total() const { return game_.replayer().total(); }
  [[nodiscard]] bool keyboardRaised() const { return !ui_.keyBoardTransFlag; }

  int errors = 0;
  std::string firstError;

 private:
  void build(std::int64_t points) {
    // Under the keyboard and the other groups that the screen puts on the stage.
    auto view = engine_.stage().add<engine::Group>().lock();
    view_ = view;
    ui_.answerString = std::string(kWord);
    screen_ = std::make_unique<game::InGameScreen>(*context_, ui_);
    screen_->createBackGround(*view);
    screen_->createUI(*view, view->add<engine::Group>());
    screen_->keyboard().createKeyBoardUI();
    auto& replayer = game_.replayer();
    replayer.setData(pencilDrawing(points, engine_.content()));
    replayer.startStop();

    timer_ = screen_->createDrawingTimerUI();
    screen_->drawInstant(0);
    screen_->hintBar().setupHintPanels(*screen_->drawingGrp().lock(), 4, "Food", "C", "Cold and sweet");
    // The keyboard's build asks for the counter in the round; live strokes are drawn only once it exists.
    if (!screen_->counterExists()) screen_->createGuessedCounter();
    for (int i = 0; i < kChatLinesAtStart; ++i) chatLine();
    // A tap on the guess box: the chat takes its short form and the keyboard rises.
    screen_->publicChatTransNPosition(true, false);
    screen_->keyboard().keyBoardTransition(true);

    scope_ = engine_.makeScope();
    scope_->repeat(kPushEveryMs, 0, [this] { progress(); });
    scope_->repeat(kChatEveryMs, 0, [this] { chatLine(); });
  }

  // The server's progress push: the next range of the drawing, the counter and the seconds left.
  void progress() {
    elapsedMs_ += kPushEveryMs;
    const std::int64_t all = total();
    const auto target = std::min(
        all, static_cast<std::int64_t>(std::ceil(static_cast<double>(all) * elapsedMs_ / kReleaseMs)));
    if (target > released_) {
      screen_->createDrawingUI(released_ + 1, target, all, target == all);
      released_ = target;
    }
    screen_->showGuessedCounter(std::min<std::int64_t>(chatLines_ / 4, kPlayers), kPlayers);
    if (auto text = timer_.timerText.lock()) {
      const double left = std::max(0.0, kRoundSeconds - elapsedMs_ / 1000);
      text->setText(std::to_string(static_cast<int>(left)));
      text->setVisible(true);
      if (auto base = timer_.timerBackGround.lock()) {
        if (auto* parent = base->parent()) parent->toFront(base.get());
      }
      if (auto* parent = text->parent()) parent->toFront(text.get());
    }
  }

  void chatLine() {
    ++chatLines_;
    if (game::PublicChat* chat = screen_->publicChat()) {
      const bool right = chatLines_ % 4 == 0;
      chat->addMessagesToPublicScrollView(
          right ? "player" + std::to_string(chatLines_) + " guessed the word!"
                : "player" + std::to_string(chatLines_) + ": is it a cloud " + std::to_string(chatLines_),
          right);
    }
  }

  ScratchFolder scratch_;
  platform::Directories directories_;
  platform::ManualClock clock_;
  platform::desktop::SdlImageCodec images_;
  platform::DiskFileSystem files_;
  platform::desktop::SdlFontRasterizer rasterizer_;
  engine::Fonts fonts_;
  engine::Engine engine_;
  platform::SilentAudio audio_;
  platform::MemoryPreferenceStore preferences_;
  platform::MemoryCredentialStore credentials_;
  platform::Random random_;
  platform::StandinPush push_;
  platform::RecordingSystemUi systemUi_;
  game::Game game_;
  game::PlayerState player_;
  SilentNetwork network_;
  game::NetworkFacade facade_;
  std::unique_ptr<game::ScreenContext> context_;
  game::RoundUiState ui_;
  engine::Handle<engine::Group> view_;
  std::unique_ptr<game::InGameScreen> screen_;
  game::InGameScreen::TimerAssets timer_;
  double elapsedMs_ = 0;
  std::int64_t released_ = 0;
  int chatLines_ = 0;
  // The server's pushes and the chat; ended first, since they reach into the screen.
  std::unique_ptr<engine::Scope> scope_;
};

// The frame times of one run, in milliseconds.
struct Frames {
  std::vector<double> ms;

  [[nodiscard]] double at(double share) const {
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const auto index = static_cast<std::size_t>(std::ceil(share * static_cast<double>(sorted.size()))) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
  }
  [[nodiscard]] double median() const { return at(0.5); }
  [[nodiscard]] double mean() const {
    double sum = 0;
    for (const double m : ms) sum += m;
    return sum / static_cast<double>(ms.size());
  }
};

// What one drawing's run measured.
struct Run {
  std::optional<Frames> gameSide;  // thread CPU of a frame over the null device
  double pointsPerFrame = 0;
  double canvasObjects = 0;      // on average after a frame
  std::optional<Frames> whole;   // wall time of a frame on the window's GL, until it has finished
  std::optional<Frames> floor;   // wall time of the floor frame drawn after each of those
  std::optional<int> drawCalls;  // the most in one drawn frame on the window's GL
  std::optional<int> nullDrawCalls;
  int errors = 0;
  std::string firstError;
};

}  // namespace

struct RoundBench::State {
  platform::desktop::GlesGraphics* graphics;
  std::function<std::optional<double>()> floorMs;
  std::array<Run, kSizes.size()> runs;

  // The figures are of a round mid-replay with the keyboard raised, or of nothing: a run that was not such
  // a round counts as an error.
  static void mark(benchmark::State& state, const RoundWorld& world, std::int64_t from, Run& run) {
    const char* wrong = !world.keyboardRaised()           ? "the keyboard was not raised"
                        : world.played() == from          ? "the drawing did not replay"
                        : world.played() >= world.total() ? "the replay ended before the last frame"
                                                          : nullptr;
    if (wrong != nullptr) {
      ++run.errors;
      if (run.firstError.empty()) run.firstError = wrong;
      state.SkipWithError(wrong);
    }
    state.counters["points_per_frame"] =
        static_cast<double>(world.played() - from) / static_cast<double>(state.iterations());
    state.counters["still_playing"] = world.played() < world.total() ? 1 : 0;
    run.errors += world.errors;
    if (run.firstError.empty()) run.firstError = world.firstError;
  }

  void gameSide(benchmark::State& state, std::int64_t n, Run& run) {
    platform::NullGraphics null;
    RoundWorld world(null, n);
    world.run(kWarmUpMs);
    const std::int64_t from = world.played();
    Frames frames, steps;
    int drawCalls = 0;
    double objects = 0;
    for (auto _ : state) {
      const double start = threadCpuMs();
      world.step();
      const double stepped = threadCpuMs();
      world.render();
      frames.ms.push_back(threadCpuMs() - start);
      steps.ms.push_back(stepped - start);
      drawCalls = std::max(drawCalls, null.stats().drawCalls);
      objects += static_cast<double>(world.canvasObjects());
    }
    mark(state, world, from, run);
    run.pointsPerFrame = state.counters["points_per_frame"];
    run.canvasObjects = objects / static_cast<double>(state.iterations());
    state.counters["canvas_objects"] = run.canvasObjects;
    state.counters["median_ms"] = frames.median();
    state.counters["p99_ms"] = frames.at(kPercentile);
    // Where a frame's time goes: the timers with the replay and the pushes, the rest walking and batching.
    state.counters["step_mean_ms"] = steps.mean();
    state.counters["render_mean_ms"] = frames.mean() - steps.mean();
    state.counters["draw_calls"] = drawCalls;
    run.gameSide = std::move(frames);
    run.nullDrawCalls = drawCalls;
  }

  void whole(benchmark::State& state, std::int64_t n, Run& run) {
    RoundWorld world(*graphics, n);
    FloorQuad floor(*graphics);
    world.run(kWarmUpMs);
    graphics->finish();
    const std::int64_t from = world.played();
    Frames frames, floors;
    int drawCalls = 0;
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      world.frame();
      graphics->finish();
      frames.ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      drawCalls = std::max(drawCalls, graphics->stats().drawCalls);
      state.PauseTiming();
      floors.ms.push_back(floor.drawMs());
      state.ResumeTiming();
    }
    mark(state, world, from, run);
    state.counters["mean_ms"] = frames.mean();
    state.counters["floor_mean_ms"] = floors.mean();
    state.counters["floors"] = frames.mean() / floors.mean();
    state.counters["draw_calls"] = drawCalls;
    run.whole = std::move(frames);
    run.floor = std::move(floors);
    run.drawCalls = drawCalls;
  }
};

RoundBench::RoundBench(platform::desktop::GlesGraphics* graphics,
                       std::function<std::optional<double>()> floorMs)
    : state_(std::make_unique<State>()) {
  state_->graphics = graphics;
  state_->floorMs = std::move(floorMs);
}

RoundBench::~RoundBench() = default;

void RoundBench::registerAll() {
  if (!std::filesystem::exists(platform::desktop::resourceDirectory() / "images")) {
    std::fprintf(stderr, "no resources beside the program: the round benchmarks are left out\n");
    return;
  }
  State& s = *state_;
  for (std::size_t i = 0; i < kSizes.size(); ++i) {
    const std::int64_t n = kSizes[i];
    benchmark::RegisterBenchmark(("round/game_side_frame_of_" + std::to_string(n)).c_str(),
                                 [&s, n, i](benchmark::State& st) { s.gameSide(st, n, s.runs[i]); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(kFrames);
    if (s.graphics == nullptr) continue;
    benchmark::RegisterBenchmark(("round/whole_frame_gl_of_" + std::to_string(n)).c_str(),
                                 [&s, n, i](benchmark::State& st) { s.whole(st, n, s.runs[i]); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(kFrames);
  }
}

bool RoundBench::verdicts() const {
  const State& s = *state_;
  const Run& shortRun = s.runs[0];
  const Run& longRun = s.runs[1];
  bool ok = true;
  const auto line = [&ok](bool pass, const char* what) {
    std::printf("%s %s\n", pass ? "PASS" : "FAIL", what);
    ok = ok && pass;
  };
  char text[320];
  const long long shortN = kShortDrawing, longN = kLongDrawing;

  const int errors = shortRun.errors + longRun.errors;
  if (shortRun.gameSide || shortRun.whole || longRun.gameSide || longRun.whole) {
    std::snprintf(
        text, sizeof text, "the round ran as set up, without an error in the loop (errors: %d%s%s)", errors,
        errors > 0 ? "; first: " : "",
        errors > 0 ? (shortRun.firstError.empty() ? longRun.firstError : shortRun.firstError).c_str() : "");
    line(errors == 0, text);
  }
  if (shortRun.gameSide && longRun.gameSide) {
    const Frames& a = *shortRun.gameSide;
    const Frames& b = *longRun.gameSide;
    std::printf(
        "round frame, game side: %lld points %.3f ms median, %.3f ms p99; %lld points %.3f ms median, %.3f "
        "ms "
        "p99\n",
        shortN, a.median(), a.at(kPercentile), longN, b.median(), b.at(kPercentile));
    const double median = std::max(a.median(), b.median());
    const double p99 = std::max(a.at(kPercentile), b.at(kPercentile));
    std::snprintf(text, sizeof text,
                  "game-side CPU of a round frame at most %.0f ms median (measured %.3f ms)",
                  kGameMedianLimitMs, median);
    line(median <= kGameMedianLimitMs, text);
    std::snprintf(text, sizeof text,
                  "game-side CPU of a round frame at most %.0f ms at the 99th percentile (measured %.3f ms)",
                  kGameP99LimitMs, p99);
    line(p99 <= kGameP99LimitMs, text);
    // No limit: the replay's pace follows the drawing's length, so a long drawing plays more points a frame.
    // What must not grow is what the canvas holds.
    std::printf(
        "round frame, game side: %lld points cost %.2fx the median of %lld, playing %.1f points a frame "
        "against %.1f; the canvas holds %.0f objects against %.0f\n",
        longN, b.median() / a.median(), shortN, longRun.pointsPerFrame, shortRun.pointsPerFrame,
        longRun.canvasObjects, shortRun.canvasObjects);
  }
  const auto drawCalls = [](const Run& r) { return r.drawCalls ? r.drawCalls : r.nullDrawCalls; };
  if (drawCalls(shortRun) && drawCalls(longRun)) {
    const int most = std::max(*drawCalls(shortRun), *drawCalls(longRun));
    std::snprintf(text, sizeof text, "a round frame takes at most %d draw calls (measured %d%s)",
                  kDrawCallLimit, most, shortRun.drawCalls ? "" : ", counted without GL");
    line(most <= kDrawCallLimit, text);
  }
  const auto floor = s.floorMs ? s.floorMs() : std::nullopt;
  if (shortRun.whole && longRun.whole && shortRun.floor && longRun.floor) {
    const double a = shortRun.whole->mean(), b = longRun.whole->mean();
    const double floorsA = a / shortRun.floor->mean(), floorsB = b / longRun.floor->mean();
    std::printf(
        "round frame with GL: %lld points %.3f ms (%.2f floors drawn beside it), %lld points %.3f ms (%.2f "
        "floors)\n",
        shortN, a, floorsA, longN, b, floorsB);
    // Judged against the run's floor, as the limit is set; the floor drawn beside each frame reads higher
    // on a quiet machine but holds when the load changes, and serves when the run has no floor.
    double floors = std::max(floorsA, floorsB);
    if (floor) {
      std::printf("  against the run's floor of %.2f ms: %.2f and %.2f floors\n", *floor, a / *floor,
                  b / *floor);
      floors = std::max(a, b) / *floor;
    }
    std::snprintf(text, sizeof text, "a whole round frame takes at most %.0f floors (measured %.2f)",
                  kWholeFrameFloorLimit, floors);
    line(floors <= kWholeFrameFloorLimit, text);
    // In floors, each against its own: the two runs come at different moments of a shared machine.
    const double growth = floorsB / floorsA;
    std::snprintf(
        text, sizeof text,
        "a whole round frame does not grow with the drawing: %lld points cost %.2fx what %lld do, in "
        "floors (at most %.1fx)",
        longN, growth, shortN, kLengthGrowthLimit);
    line(growth <= kLengthGrowthLimit, text);
  }
  return ok;
}

}  // namespace varnolo::bench
