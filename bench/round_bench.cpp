// varnolo-bench: what a frame of the round costs. A player mid-round watches the drawing replay with the
// keyboard raised, the hint bar, the timer, the players-guessed counter and the public chat around it; the
// server releases more of the drawing every second. A signed-in player may have the friends panel open
// beside it, with a long friend list gliding by and one friend's private chat open.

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
#include "engine/scene/scene.hpp"
#include "engine/text/fonts.hpp"
#include "engine/widgets/scroll_view.hpp"
#include "game/account/player_state.hpp"
#include "game/friends/friend_roster.hpp"
#include "game/friends/friend_row.hpp"
#include "game/friends/friend_row_list.hpp"
#include "game/friends/friends_panel.hpp"
#include "game/friends/private_chat.hpp"
#include "game/game.hpp"
#include "game/network/network_facade.hpp"
#include "game/network/routes.hpp"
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
// A frame of the panel with many friends may draw at most this many times the triangles of one with few:
// rows out of the list's view are not drawn.
constexpr double kRowCountGrowthLimit = 1.3;

// The friends panel over the round: a signed-in player with a long friend list, the panel open and the top
// friend's chat showing a full history; the list glides to its end and back during the measured frames.
constexpr int kManyFriends = 200;
constexpr int kFewFriends = 20;
constexpr int kHistoryMessages = 100;
constexpr std::int64_t kPanelDrawing = kShortDrawing;
// Each step of the opening (the panel's slide, the chat window's) has this long to settle.
constexpr double kPanelSettleMs = 300;
// Each way of the glide, within half the measured frames.
constexpr double kGlideMs = 4500;
constexpr std::string_view kUserName = "sketcher";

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

// A chat as friends have it: turns of both sides, from a word to a long message, and now and then a long
// run of letters without a space, which the bubbles cut into pieces.
std::vector<game::ChatMessage> chatHistory(const std::string& friendId, int n) {
  static constexpr std::array kWords{"hi",   "that",    "was",   "a",      "great",  "round",   "did",
                                     "you",  "see",     "the",   "cloud",  "lol",    "drawing", "next",
                                     "time", "guessed", "first", "hearts", "thanks", "again"};
  std::mt19937_64 random(kSeed);
  std::uniform_int_distribution<std::size_t> word(0, kWords.size() - 1);
  std::uniform_int_distribution<int> length(1, 24);
  std::vector<game::ChatMessage> history;
  history.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    std::string text;
    if (i % 9 == 4) {
      text = std::string(static_cast<std::size_t>(length(random)) + 16, 'o');
    } else {
      for (int w = length(random); w > 0; --w) {
        if (!text.empty()) text += ' ';
        text += kWords[word(random)];
      }
    }
    history.push_back(i % 3 == 0 ? game::ChatMessage::sent(friendId, std::move(text))
                                 : game::ChatMessage::received(friendId, std::move(text)));
  }
  return history;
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

// A server connection that lets the player in and answers the player look-ups at once, one record for each
// asked id; every other request goes unanswered.
class LookupClient final : public protocol::Client {
 public:
  void connect() override {
    open_ = true;
    emit(protocol::kOnConnect);
  }
  void disconnect() override { open_ = false; }
  [[nodiscard]] bool isConnected() const override { return open_; }
  void request(const std::string& route, const nlohmann::json& body, protocol::Reply reply) override {
    if (!reply) return;
    if (route == game::routes::kEntry) {
      reply({{"uid", std::string(kLocalId)}});
      return;
    }
    const auto field = lookupField(route);
    if (!field) return;
    const nlohmann::json* ids = body.contains("uids") ? &body["uids"] : &body["userArray"];
    nlohmann::json records = nlohmann::json::array();
    if (ids->is_array()) {
      for (std::size_t k = 0; k < ids->size(); ++k) {
        records.push_back({{"uid", (*ids)[k]}, {std::string(*field), value(*field, (*ids)[k], k)}});
      }
    }
    reply(records);
  }
  void notify(const std::string&, const nlohmann::json&) override {}
  void on(const std::string& name, protocol::Listener listener) override {
    listeners_[name] = std::move(listener);
  }
  void off(const std::string& name) override { listeners_.erase(name); }
  void clean() override {
    open_ = false;
    emit(protocol::kOnDisconnect);
    listeners_.clear();
  }

 private:
  static std::optional<std::string_view> lookupField(const std::string& route) {
    if (route == game::routes::kGetUsernames) return "username";
    if (route == game::routes::kGetUserFrames) return "current_frame";
    if (route == game::routes::kGetUserAvatar) return "current_avatar";
    if (route == game::routes::kGetProgressBundle) return "prog";
    return std::nullopt;
  }
  // Names of different lengths, every avatar frame, letter avatars (a picture would wait for a download
  // that never ends) and weekly progress from none to done.
  static nlohmann::json value(std::string_view field, const nlohmann::json& id, std::size_t k) {
    if (field == "username") {
      static constexpr std::array kNames{"Ada", "Bartholomew", "Cy", "Dorothea", "Ezekiel_99", "Fen"};
      return std::string(kNames[k % kNames.size()]) + (id.is_string() ? id.get<std::string>() : "");
    }
    if (field == "current_frame") return static_cast<std::int64_t>(1 + k % game::PlayerState::kFrameCount);
    if (field == "current_avatar") return 1;
    return static_cast<double>((k * 37) % 101);
  }
  void emit(std::string_view name) {
    const auto it = listeners_.find(std::string(name));
    if (it == listeners_.end()) return;
    const protocol::Listener listener = it->second;
    listener({std::string(name), nlohmann::json::object()});
  }

  bool open_ = false;
  std::map<std::string, protocol::Listener> listeners_;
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

// A signed-in player's friends panel in the round: that many friends, and that many messages in the history
// of the friend whose chat is opened.
struct FriendsSetup {
  int friends = 0;
  int historyMessages = 0;
};

// The whole game over `graphics` with the round screen built as a round in progress shows it: the drawing
// caught up to where the round started, the keyboard raised over the chat, and the server's pushes coming
// every second from the world's own scope. With `friends` the player is signed in and the panel holds their
// friends' rows, as the round scene builds it.
class RoundWorld {
 public:
  RoundWorld(platform::Graphics& graphics, std::int64_t points, std::optional<FriendsSetup> friends = {})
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
                 [](const protocol::ClientOptions&) { return std::make_unique<LookupClient>(); },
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
    facade_.connect();
    if (friends) signIn(*friends);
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
    if (auto panel = panelGroup_.lock()) panel->removeFromParent();
  }

  // One frame of the loop: its timers, transitions and frame event, then the drawing.
  void frame() {
    step();
    engine_.render();
  }
  void step() { engine_.advance(engine::Engine::kFrameMs, clock_); }
  void render(bool force = false) { engine_.render(force); }
  void run(double ms) {
    for (double done = 0; done < ms; done += engine::Engine::kFrameMs) frame();
  }
  // The canvas holds the baked picture and the strokes of the task under way, however long the drawing.
  [[nodiscard]] std::size_t canvasObjects() const { return objectsUnder(*game_.replayer().getGroup()); }
  [[nodiscard]] std::int64_t played() const { return game_.replayer().playbackPosition(); }
  [[nodiscard]] std::int64_t total() const { return game_.replayer().total(); }
  [[nodiscard]] bool keyboardRaised() const { return !ui_.keyBoardTransFlag; }

  // The player opens the panel, then the chat of the friend on top, as their taps would.
  void openFriendChat() {
    screen_->friendsPanel().openSlideBtnListener();
    run(kPanelSettleMs);
    if (game::FriendRow* row = chatRow()) {
      player_.saveChatHistory(row->uid(), chatHistory(row->uid(), historyMessages_));
      row->tapTab();
    }
    run(kPanelSettleMs);
  }
  [[nodiscard]] game::FriendRowList* rowList() const { return screen_->friendsPanel().rowList(); }
  [[nodiscard]] engine::ScrollView* friendList() const {
    return rowList() != nullptr ? rowList()->scrollView() : nullptr;
  }
  [[nodiscard]] std::size_t friendRows() const { return rowList() != nullptr ? rowList()->rows().size() : 0; }
  [[nodiscard]] bool panelOpen() const {
    const auto* panel = panelGroup_.get();
    return ui_.closeSlideFlag && panel != nullptr && panel->x() == game::FriendsPanel::kSlideX;
  }
  // The top friend's row, whose chat is opened.
  [[nodiscard]] game::FriendRow* chatRow() const {
    if (rowList() == nullptr || rowList()->empty()) return nullptr;
    return dynamic_cast<game::FriendRow*>(rowList()->rows().front().row.get());
  }
  [[nodiscard]] std::size_t chatBubbles() const {
    const game::FriendRow* row = chatRow();
    return row != nullptr && row->chatViewsOpen() ? row->chat()->bubbleCount() : 0;
  }
  [[nodiscard]] int historyMessages() const { return historyMessages_; }

  int errors = 0;
  std::string firstError;

 private:
  // The player has a name and friends; the round scene is current, which is when the panel builds rows.
  void signIn(const FriendsSetup& setup) {
    player_.setUserName(std::string(kUserName));
    std::vector<std::string> ids;
    for (int i = 1; i <= setup.friends; ++i) {
      std::string id = "f";
      id += std::to_string(i);
      ids.push_back(std::move(id));
    }
    player_.setFriends(ids);
    historyMessages_ = setup.historyMessages;
    // The round scene stands for the screen built here, and builds nothing of its own.
    auto& scenes = engine_.scenes();
    scenes.add(std::string(game::scene_names::kRound), [] { return std::make_unique<engine::Scene>(); });
    scenes.gotoScene(std::string(game::scene_names::kRound));
  }

  void build(std::int64_t points) {
    // Under the keyboard and the other groups that the screen puts on the stage; the panel lies above the
    // round's view, as the round scene lays it.
    auto view = engine_.stage().add<engine::Group>().lock();
    view_ = view;
    panelGroup_ = engine_.stage().add<engine::Group>();
    ui_.answerString = std::string(kWord);
    screen_ = std::make_unique<game::InGameScreen>(*context_, ui_);
    screen_->createBackGround(*view);
    screen_->createUI(*view, panelGroup_);
    if (player_.userName()) screen_->friendsPanel().createChatAndSearchFrndUI(panelGroup_);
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
  engine::Handle<engine::Group> panelGroup_;
  int historyMessages_ = 0;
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

// The friends panel's part of a run: its list glides to the end and back over the measured frames, from
// their first and from their middle.
class ListGlide {
 public:
  explicit ListGlide(const RoundWorld& world) : world_(&world) {}

  // Before the measured frame `frame` of `frames`.
  void before(int frame, int frames) {
    engine::ScrollView* view = world_->friendList();
    if (view == nullptr) return;
    if (frame == 0) {
      bottom_ = view->scrollLimit().y;
      view->scrollTo({0, bottom_}, kGlideMs);
    } else if (frame == frames / 2) {
      view->scrollTo({0, 0}, kGlideMs);
    }
  }
  void after() {
    if (const engine::ScrollView* view = world_->friendList()) {
      deepest_ = std::min(deepest_, view->contentPosition().y);
    }
  }
  // What the panel was not, of what it had to be through the measured frames.
  [[nodiscard]] const char* wrong() const {
    const engine::ScrollView* view = world_->friendList();
    const game::FriendRow* row = world_->chatRow();
    if (!world_->panelOpen()) return "the friends panel was not open";
    if (row == nullptr || !row->chatViewsOpen()) return "the friend's chat was not open";
    if (world_->chatBubbles() != static_cast<std::size_t>(world_->historyMessages())) {
      return "the chat did not show its history";
    }
    if (view == nullptr || bottom_ >= 0 || deepest_ > bottom_ + 1) {
      return "the friend list did not scroll down";
    }
    if (view->contentPosition().y < -1) return "the friend list did not scroll back";
    return nullptr;
  }

 private:
  const RoundWorld* world_;
  float bottom_ = 0;
  float deepest_ = 0;
};

// The triangles that the friend rows draw in the frame as it stands: the frame drawn with them less the frame
// drawn without them.
int rowTriangles(RoundWorld& world, const platform::NullGraphics& null) {
  game::FriendRowList* list = world.rowList();
  if (list == nullptr) return 0;
  world.render(true);
  const int with = null.stats().triangles;
  list->inVisibleAllGroups();
  world.render(true);
  const int without = null.stats().triangles;
  list->visibleAllGroups();
  return with - without;
}

// What one drawing's run measured.
struct Run {
  std::optional<Frames> gameSide;  // thread CPU of a frame over the null device
  double pointsPerFrame = 0;
  double canvasObjects = 0;      // on average after a frame
  std::optional<Frames> whole;   // wall time of a frame on the window's GL, until it has finished
  std::optional<Frames> floor;   // wall time of the floor frame drawn after each of those
  std::optional<int> drawCalls;  // the most in one drawn frame on the window's GL
  std::optional<int> nullDrawCalls;
  // With the friends panel: the most triangles of one frame over the null device, and of the same frames
  // with few friends.
  std::optional<int> triangles;
  std::optional<int> fewFriendsTriangles;
  // Of those, what the rows draw in the last frame, with the list back at its top.
  std::optional<int> rowTriangles;
  std::optional<int> fewFriendsRowTriangles;
  int errors = 0;
  std::string firstError;
};

}  // namespace

struct RoundBench::State {
  platform::desktop::GlesGraphics* graphics;
  std::function<std::optional<double>()> floorMs;
  std::array<Run, kSizes.size()> runs;
  Run panel;

  // The figures are of a round mid-replay with the keyboard raised (and the panel as it should be), or of
  // nothing: a run that was not such a round counts as an error.
  static void mark(benchmark::State& state, const RoundWorld& world, std::int64_t from, Run& run,
                   const ListGlide* glide = nullptr) {
    const char* wrong = !world.keyboardRaised()           ? "the keyboard was not raised"
                        : world.played() == from          ? "the drawing did not replay"
                        : world.played() >= world.total() ? "the replay ended before the last frame"
                        : glide != nullptr                ? glide->wrong()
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

  // The most triangles of one frame while a panel of `friends` friends glides as in the measured run, and
  // the triangles of its rows in the last frame.
  static std::pair<int, int> panelTriangles(int friends, int frames, Run& run) {
    platform::NullGraphics null;
    RoundWorld world(null, kPanelDrawing, FriendsSetup{friends, kHistoryMessages});
    world.run(kWarmUpMs);
    world.openFriendChat();
    ListGlide glide(world);
    int most = 0;
    for (int i = 0; i < frames; ++i) {
      glide.before(i, frames);
      world.frame();
      glide.after();
      most = std::max(most, null.stats().triangles);
    }
    if (const char* wrong = glide.wrong(); wrong != nullptr || world.errors > 0) {
      ++run.errors;
      if (run.firstError.empty()) run.firstError = wrong != nullptr ? wrong : world.firstError;
    }
    return {most, rowTriangles(world, null)};
  }

  void gameSide(benchmark::State& state, std::int64_t n, Run& run, std::optional<FriendsSetup> friends = {}) {
    platform::NullGraphics null;
    RoundWorld world(null, n, friends);
    world.run(kWarmUpMs);
    if (friends) world.openFriendChat();
    const std::int64_t from = world.played();
    ListGlide glide(world);
    Frames frames, steps;
    int drawCalls = 0;
    int triangles = 0;
    double objects = 0;
    const auto count = static_cast<int>(state.max_iterations);
    int frame = 0;
    for (auto _ : state) {
      if (friends) glide.before(frame++, count);
      const double start = threadCpuMs();
      world.step();
      const double stepped = threadCpuMs();
      world.render();
      frames.ms.push_back(threadCpuMs() - start);
      steps.ms.push_back(stepped - start);
      if (friends) glide.after();
      drawCalls = std::max(drawCalls, null.stats().drawCalls);
      triangles = std::max(triangles, null.stats().triangles);
      objects += static_cast<double>(world.canvasObjects());
    }
    mark(state, world, from, run, friends ? &glide : nullptr);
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
    if (friends) {
      state.counters["friend_rows"] = static_cast<double>(world.friendRows());
      state.counters["triangles"] = triangles;
      run.triangles = triangles;
      run.rowTriangles = rowTriangles(world, null);
      state.counters["row_triangles"] = *run.rowTriangles;
      const auto [few, fewRows] = panelTriangles(kFewFriends, count, run);
      run.fewFriendsTriangles = few;
      run.fewFriendsRowTriangles = fewRows;
      state.counters["few_friends_triangles"] = few;
      state.counters["few_friends_row_triangles"] = fewRows;
      if (world.friendRows() != static_cast<std::size_t>(friends->friends)) {
        ++run.errors;
        if (run.firstError.empty()) run.firstError = "the panel did not hold a row for every friend";
      }
    }
  }

  void whole(benchmark::State& state, std::int64_t n, Run& run, std::optional<FriendsSetup> friends = {}) {
    RoundWorld world(*graphics, n, friends);
    FloorQuad floor(*graphics);
    world.run(kWarmUpMs);
    if (friends) world.openFriendChat();
    graphics->finish();
    const std::int64_t from = world.played();
    ListGlide glide(world);
    Frames frames, floors;
    int drawCalls = 0;
    const auto count = static_cast<int>(state.max_iterations);
    int frame = 0;
    for (auto _ : state) {
      if (friends) glide.before(frame++, count);
      const auto start = std::chrono::steady_clock::now();
      world.frame();
      graphics->finish();
      frames.ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      drawCalls = std::max(drawCalls, graphics->stats().drawCalls);
      state.PauseTiming();
      if (friends) glide.after();
      floors.ms.push_back(floor.drawMs());
      state.ResumeTiming();
    }
    mark(state, world, from, run, friends ? &glide : nullptr);
    state.counters["mean_ms"] = frames.mean();
    state.counters["floor_mean_ms"] = floors.mean();
    state.counters["floors"] = frames.mean() / floors.mean();
    state.counters["draw_calls"] = drawCalls;
    run.whole = std::move(frames);
    run.floor = std::move(floors);
    run.drawCalls = drawCalls;
  }
};

namespace {

// The friends panel's figures and limits; `line` prints a verdict.
void panelVerdicts(const Run& run, std::optional<double> floor,
                   const std::function<void(bool, const char*)>& line) {
  char text[320];
  if (run.gameSide || run.whole) {
    std::snprintf(text, sizeof text,
                  "the round with the friends panel ran as set up, without an error in the loop (errors: "
                  "%d%s%s)",
                  run.errors, run.errors > 0 ? "; first: " : "",
                  run.errors > 0 ? run.firstError.c_str() : "");
    line(run.errors == 0, text);
  }
  if (run.gameSide) {
    const Frames& f = *run.gameSide;
    std::printf(
        "round frame with the friends panel, game side: %d friends, a chat of %d messages open, the list "
        "gliding: %.3f ms median, %.3f ms p99, %d draw calls\n",
        kManyFriends, kHistoryMessages, f.median(), f.at(kPercentile), run.nullDrawCalls.value_or(0));
    std::snprintf(
        text, sizeof text,
        "game-side CPU of a round frame with the friends panel at most %.0f ms median (measured %.3f "
        "ms)",
        kGameMedianLimitMs, f.median());
    line(f.median() <= kGameMedianLimitMs, text);
    std::snprintf(text, sizeof text,
                  "game-side CPU of a round frame with the friends panel at most %.0f ms at the 99th "
                  "percentile (measured %.3f ms)",
                  kGameP99LimitMs, f.at(kPercentile));
    line(f.at(kPercentile) <= kGameP99LimitMs, text);
  }
  if (run.triangles && run.fewFriendsTriangles && run.rowTriangles && run.fewFriendsRowTriangles) {
    const int rows = *run.rowTriangles, fewRows = *run.fewFriendsRowTriangles;
    const double growth = static_cast<double>(*run.triangles) / std::max(1, *run.fewFriendsTriangles);
    const double rowGrowth = static_cast<double>(rows) / std::max(1, fewRows);
    // The rows must be drawn at all for their count to tell anything.
    std::snprintf(text, sizeof text,
                  "rows out of view are not drawn: a frame with %d friends draws at most %d triangles, %.2fx "
                  "the %d of %d friends; the rows themselves %d against %d, %.2fx (each at most %.1fx)",
                  kManyFriends, *run.triangles, growth, *run.fewFriendsTriangles, kFewFriends, rows, fewRows,
                  rowGrowth, kRowCountGrowthLimit);
    line(fewRows > 0 && growth <= kRowCountGrowthLimit && rowGrowth <= kRowCountGrowthLimit, text);
  }
  if (run.whole && run.floor) {
    const double mean = run.whole->mean();
    std::printf(
        "round frame with the friends panel with GL: %.3f ms (%.2f floors drawn beside it), %d draw calls\n",
        mean, mean / run.floor->mean(), run.drawCalls.value_or(0));
    if (floor) std::printf("  against the run's floor of %.2f ms: %.2f floors\n", *floor, mean / *floor);
  }
}

}  // namespace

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
  const FriendsSetup friends{kManyFriends, kHistoryMessages};
  const std::string panel = "_friends_panel_of_" + std::to_string(kManyFriends);
  benchmark::RegisterBenchmark(
      ("round/game_side_frame" + panel).c_str(),
      [&s, friends](benchmark::State& st) { s.gameSide(st, kPanelDrawing, s.panel, friends); })
      ->Unit(benchmark::kMillisecond)
      ->Iterations(kFrames);
  if (s.graphics == nullptr) return;
  benchmark::RegisterBenchmark(
      ("round/whole_frame_gl" + panel).c_str(),
      [&s, friends](benchmark::State& st) { s.whole(st, kPanelDrawing, s.panel, friends); })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(kFrames);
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
  panelVerdicts(s.panel, floor, line);
  return ok;
}

}  // namespace varnolo::bench
