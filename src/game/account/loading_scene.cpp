/*
 * Draws the loading screen and runs the start-up chain behind it, one asynchronous step calling
 * the next. The status file decides whether to connect, a successful join fills the player state,
 * and then the challenge, leaderboard and picture steps follow in that order. Failures before the
 * join lead to another attempt or a status text, while failures after it skip ahead towards the
 * menu. The flags started_, waiting_ and leaving_ keep late or repeated callbacks from running a
 * stage twice, and scope_ ends pending work with the scene.
 */
#include "game/account/loading_scene.hpp"

#include <cmath>
#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/display/image.hpp"
#include "engine/engine.hpp"
#include "game/account/friend_pictures.hpp"
#include "game/account/loading_network.hpp"
#include "game/account/player_state.hpp"
#include "game/foundation/analytics.hpp"
#include "game/foundation/frame_catalog.hpp"
#include "game/game.hpp"
#include "game/network/connect_procedure.hpp"
#include "game/network/file_store.hpp"
#include "game/network/routes.hpp"
#include "game/scene_names.hpp"

namespace varnolo::game {
namespace {

constexpr std::string_view kBackground = "images/loading/splashbg.jpg";
constexpr std::string_view kStripMask = "images/loading/loadingbarmask2.png";
using nlohmann::json;

constexpr int kHttpOk = 200;
// The palette's ink: the status line sits on the bright strip.
constexpr Color kInk = Color::rgb(0x2a1c12);

}  // namespace

LoadingScene::LoadingScene(Game& game) : game_(&game), scope_(game.engine().makeScope()) {}

void LoadingScene::create(const std::any&) {
  auto& engine = game_->engine();
  const Size content = engine.content();
  // The analytics object is looked up when the timer fires, so one that appears after create still
  // gets the event. A scene that ends within these 5.5 seconds logs nothing.
  scope_->after(kAnalyticsDelayMs, [this] {
    if (Analytics* a = game_->analytics()) a->log(analytics_events::kLoadingScene);
  });

  const auto& res = engine.directories().resources;
  if (auto background = engine.loadTexture(res / kBackground)) {
    const Rect all{0, 0, static_cast<float>(background->width()), static_cast<float>(background->height())};
    auto image = view().add<engine::Image>(engine::TextureRegion{background, all}, content, "splashbg");
    image->setPosition(content.width / 2, content.height / 2);
  }

  TextureManager* textures = game_->textures();
  // Without textures there is neither a bar nor a status line. status_ then stays unset, so
  // setStatus does nothing and status() returns an empty string, but the connection still runs.
  if (textures != nullptr) {
    const Vec2 at{content.width / 2, content.height * kStripHeightFraction};
    const auto place = [&](const std::shared_ptr<engine::Image>& image, engine::Group& parent) {
      image->setScale(kStripScale);
      image->setPosition(at.x, at.y);
      return parent.insert(image);
    };
    place(textures->frameImage(loading_frames::kBase), view());
    place(textures->frameImage(loading_frames::kBar), view());
    // The strips get a group of their own so that the mask clips them and leaves the base and the
    // bar whole.
    auto strips = view().add<engine::Group>();
    auto first = place(textures->frameImage(loading_frames::kStrip), *strips.get());
    auto second = place(textures->frameImage(loading_frames::kStrip), *strips.get());
    // The scaled width is both the distance between the two strips and the length of one cycle, so
    // the wrap shows no seam.
    const float stripWidth = first->width() * kStripScale;
    if (auto mask = engine.loadTexture(res / kStripMask)) {
      strips->setMask(
          engine::MaskSpec{mask,
                           at,
                           {kStripScale, kStripScale},
                           {static_cast<float>(mask->width()), static_cast<float>(mask->height())}});
    }
    // Two strips one width apart slide along the bar at two units a frame and wrap round one width later:
    // an endless strip. (A jump back to a fixed place, as on a narrow portrait bar, would leave this wide
    // bar half empty.)
    scope_->onFrame([first, second, at, stripWidth](const engine::FrameEvent& e) {
      // A zero width would make fmod return NaN and put the strips at no valid position; the
      // negated test catches a NaN width as well.
      if (!(stripWidth > 0)) return;
      // The offset comes from the total time, not from a running sum, so dropped frames do not
      // slow the strip. With a width of 600, frame 299 gives 598 and frame 300 gives 0: the second
      // strip returns to at.x, just where the first one was about to arrive.
      const auto offset = static_cast<float>(std::fmod(
          e.timeMs / engine::Engine::kFrameMs * kStripUnitsPerFrame, static_cast<double>(stripWidth)));
      if (auto a = first.lock()) a->setX(at.x - stripWidth + offset);
      if (auto b = second.lock()) b->setX(at.x + offset);
    });

    engine::TextStyle style{std::string(textures->fontFileName(FontKey::Bold)), kStatusSize, kInk,
                            engine::TextAlign::Center};
    status_ = view().add<engine::Text>(engine.fonts(), std::string(kConnecting), style);
    status_->setPosition(content.width / 2, content.height - kStatusAboveBottom);
  }
  startDots();
  // This does nothing when the network or the player state is not there yet; the game's later call
  // to start then begins the chain.
  start();
}

void LoadingScene::startDots() {
  dotTimer_ = scope_->repeat(kDotIntervalMs, kDotTicks, [this] {
    auto status = status_.lock();
    if (!status) return;
    // Ticks 1 to 3 add a dot to the text shown at that moment, and tick 4 puts the plain
    // connecting text back, as do ticks 8 and 12. With 50 ticks of one second the animation ends
    // after 50 seconds.
    if (++dots_ % kDotsBeforeReset == 0) {
      status->setText(std::string(kConnecting));
    } else {
      status->setText(status->text() + ".");
    }
  });
}

void LoadingScene::setStatus(const std::string& text) {
  if (auto status = status_.lock()) status->setText(text);
}

std::string LoadingScene::status() const {
  auto status = status_.lock();
  return status ? status->text() : std::string();
}

// The arrow resets the Scope object and keeps it allocated; scope_.reset() would delete it and
// leave a null pointer for any later use.
void LoadingScene::destroy() {
  // Every timer, probe and reply of the connection ends with the scene.
  scope_->reset();
}

void LoadingScene::start() {
  LoadingNetwork* network = game_->loadingNetwork();
  // started_ is set only once both parts are present, so a call that comes too early does not use
  // up the single start.
  if (started_ || network == nullptr || game_->playerState() == nullptr) return;
  started_ = true;
  // The status file comes first, without a probe.
  const auto& settings = game_->settings();
  network->fetch(*scope_,
                 fileStoreUrl(settings.fileStore, settings.isIos() ? ConnectProcedure::kStatusPathIos
                                                                   : ConnectProcedure::kStatusPath),
                 [this](const platform::HttpResponse& response) { onStatusFile(response); });
}

void LoadingScene::onStatusFile(const platform::HttpResponse& response) {
  PlayerState& state = *game_->playerState();
  // Status 0 counts as no answer at all. Such a failure still goes through the defaults and decide
  // below with an empty status file, unlike an answer such as 404, which connects at once.
  const bool transportError = response.error.has_value() || response.status == 0;
  if (!transportError && response.status != kHttpOk) {
    // Any other status connects without the checks and leaves the rate-us pacing unset.
    connectWithRetry();
    return;
  }
  state.resetSavedRateGames();
  std::optional<StatusFile> status;
  if (!transportError) status = StatusFile::read(response.body);
  std::optional<std::int64_t> threshold;
  std::optional<std::int64_t> interval;
  if (status) {
    threshold = game_->settings().isIos() ? status->iosThreshold : status->androidThreshold;
    interval = game_->settings().isIos() ? status->iosInterval : status->androidInterval;
  }
  // The two values are taken only as a pair: a file with a threshold of 20 and no interval gives
  // 10 and 5, not 20 and 5.
  const bool both = threshold && interval;
  state.setRateUsThreshold(both ? *threshold : kDefaultRateUsThreshold);
  state.setRateUsInterval(both ? *interval : kDefaultRateUsInterval);

  LoadingNetwork& network = *game_->loadingNetwork();
  // Maintenance and a mandatory update end the chain here, since neither calls connectWithRetry.
  // An optional update shows its message and connects behind it.
  switch (decide(status, kAppVersionCode)) {
    case StatusDecision::Maintenance:
      scope_->after(kMaintenanceDelayMs, [&network] { network.showMaintenance(); });
      return;
    case StatusDecision::MandatoryUpdate: {
      UpdateMessage message;
      message.title = std::string(ConnectProcedure::kMandatoryTitle);
      message.text = std::string(ConnectProcedure::kMandatoryText);
      message.noClose = true;
      network.showAppUpdateAvailable(message);
      return;
    }
    case StatusDecision::OfferUpdate:
      network.showAppUpdateAvailable({});
      connectWithRetry();
      return;
    case StatusDecision::Connect:
      connectWithRetry();
      return;
  }
}

void LoadingScene::connectWithRetry() {
  LoadingNetwork& network = *game_->loadingNetwork();
  // Each attempt starts with a probe, and the watchdog is armed only after the probe succeeds. An
  // unreachable network therefore costs 2 + 1 seconds between a failed probe and the next one,
  // without a disconnect.
  network.probe(*scope_, [this, &network](bool reachable) {
    if (!reachable) {
      // One retry for each failed probe, so that connecting never stalls.
      setStatus(std::string(kNoInternet));
      scope_->after(kCheckAfterNoInternetMs, [this] {
        setStatus(std::string(kChecking));
        scope_->after(kRetryAfterCheckMs, [this] { connectWithRetry(); });
      });
      return;
    }
    waiting_ = true;
    // The watchdog keeps the number of its own attempt. If attempt 1 is replaced by attempt 2
    // after 4 seconds, the first timer fires at 10 seconds, sees 1 against 2 and leaves the new
    // connection alone.
    const std::uint64_t mine = ++attempt_;
    scope_->after(kWatchdogMs, [this, &network, mine] {
      // A newer attempt has its own watchdog.
      if (!waiting_ || mine != attempt_) return;
      network.disconnect();
      connectWithRetry();
    });
    // connectWith is given no scope, so each listener is guarded here; otherwise one could call
    // into a scene that is gone.
    ReconnectListeners listeners;
    listeners.onJoin = scope_->guard([this](const EntryReply& reply) { onJoined(reply); });
    listeners.onTrouble = scope_->guard([this] {
      // Clearing the flag disarms the watchdog, so it does not disconnect and probe again after
      // trouble was reported. This listener changes only the text and starts no attempt itself.
      waiting_ = false;
      setStatus(std::string(kCannotConnect));
      scope_->after(kCheckAfterTroubleMs, [this] { setStatus(std::string(kChecking)); });
    });
    listeners.onStatus = scope_->guard([this](const std::string&) { waiting_ = false; });
    network.connectWith(std::move(listeners));
  });
}

void LoadingScene::onJoined(const EntryReply& reply) {
  waiting_ = false;
  // A join can arrive again after a reconnection, and once the menu is on its way it must not
  // restart the chain.
  if (leaving_) return;
  LoadingNetwork& network = *game_->loadingNetwork();
  if (reply.error) {
    network.disconnect();
    connectWithRetry();
    return;
  }
  if (AudioManager* audio = game_->audio()) {
    PlayOptions options;
    options.volume = 1.0F;
    audio->play(Sound::ServerConnected, options);
  }
  setStatus(std::string(kConnected));
  // Details without a profile are as good as none.
  if (!reply.details || !reply.details->profile) {
    connectWithRetry();
    return;
  }
  const EntryDetails& details = *reply.details;
  network.setDetails(details);
  // This has to come before the backlog and the token request: it sets the user name and the local
  // id that both of them read from the player state.
  applyDetails(details);
  fetchBacklog();
  if (const auto& id = game_->playerState()->localId()) {
    network.request(routes::kUpdateToken, json{{"uid", *id}, {"token", game_->pushToken()}}, {});
  }
  challengeStep(details);
}

void LoadingScene::applyDetails(const EntryDetails& details) {
  PlayerState& state = *game_->playerState();
  const ProfileRecord& profile = *details.profile;
  if (profile.pic) {
    // The picture is a nicety: a failed download is not reported.
    game_->loadingNetwork()->download(*scope_, *profile.pic, std::string(kOwnPictureFile), {}, {});
    state.setProfileLink(profile.pic);
  }
  // A profile without an avatar gets the letter avatar, so the choice saved by an earlier player
  // does not stay.
  state.setCurrentProfile(profile.currentAvatar.value_or(PlayerState::kLetterAvatar));
  state.setLoginType(details.loginType);
  state.applyEntryDetails(details, game_->engine().clock().wallMs());
  // One poll for the run, however often the player joins.
  state.startHeartPoll();
  state.setCurrentFrame(profile.currentFrame);
  state.setGamesPlayed(profile.gamesPlayed);
}

void LoadingScene::fetchBacklog() {
  PlayerState& state = *game_->playerState();
  // Guests have no private messages.
  if (!state.userName() || !state.localId()) return;
  game_->loadingNetwork()->request(
      routes::kGetChat, json{{"uid", *state.localId()}},
      scope_->guard([&state](const json& reply) { state.applyChatBacklog(reply); }));
}

void LoadingScene::challengeStep(const EntryDetails& details) {
  if (!details.progress) {
    leaderboardStep();
    return;
  }
  PlayerState& state = *game_->playerState();
  const ProgressRecord& progress = *details.progress;
  // Read before saveProgress below, because the choice between the two ways depends on whether a
  // record existed before this join.
  const auto stored = state.savedProgress();
  const auto tile =
      game_->engine().directories().temporary / std::string(ConnectProcedure::kChallengeFirstTile);
  if (!stored) {
    state.saveProgress(progress);
  } else if (stored->currentChallenge == progress.currentChallenge && game_->engine().files().exists(tile)) {
    leaderboardStep();
    return;
  }
  // The old tiles must not pass as the new challenge's if this fetch fails.
  game_->engine().files().remove(tile);
  fetchChallenge(progress, stored ? ChallengeWay::A : ChallengeWay::B);
}

void LoadingScene::fetchChallenge(const ProgressRecord& progress, ChallengeWay way) {
  // Way A gives up on the leaderboard when its archive cannot be fetched; way B goes on to it.
  auto failed = [this, way] {
    if (way == ChallengeWay::B) {
      leaderboardStep();
      return;
    }
    goToMainMenu();
    picturesStep();
  };
  if (!progress.link) {
    failed();
    return;
  }
  setStatus(std::string(kGettingReady));
  const std::string archive(ConnectProcedure::kChallengeArchive);
  game_->loadingNetwork()->download(
      *scope_, *progress.link, archive,
      [this, archive] {
        // The leaderboard follows whether or not the archive extracts.
        game_->loadingNetwork()->unzip(archive);
        leaderboardStep();
      },
      failed);
}

void LoadingScene::leaderboardStep() {
  LoadingNetwork& network = *game_->loadingNetwork();
  const std::string file(ConnectProcedure::kLeaderboardFile);
  network.download(
      *scope_, fileStoreUrl(game_->settings().fileStore, ConnectProcedure::kLeaderboardPath), file,
      [this, &network, file] {
        // An unreadable file leaves the top guessers as they were, and the pictures follow in
        // either case.
        if (auto value = network.readJsonForTextFile(file))
          game_->playerState()->setTopGuessers(readTopGuessers(*value));
        picturesStep();
      },
      [this] { picturesStep(); });
}

void LoadingScene::picturesStep() {
  LoadingNetwork& network = *game_->loadingNetwork();
  const auto& temporary = game_->engine().directories().temporary;
  FriendPictureNetwork pictures{
      [&network] { return network.isConnected(); },
      [this, &network](json body, std::function<void(const json&)> reply) {
        network.request(routes::kGetUserProfilePic, std::move(body), scope_->guard(std::move(reply)));
      },
      [this, &network](const std::string& url, const std::string& file, const std::function<void()>& ended) {
        // Success and failure both call `ended`, so a picture that cannot be fetched still counts
        // as finished and does not hold back the menu.
        network.download(*scope_, url, file, ended, ended);
      },
      [this, temporary](const std::string& file) {
        return game_->engine().files().exists(temporary / file);
      }};
  FriendPictureHooks hooks{[this](std::size_t downloads, bool someWithoutPicture) {
                             // The count must be set before the first download ends, because
                             // picturesLeft_ is unsigned and a decrement from 0 would wrap. With 3
                             // downloads and nobody without a picture, the third end opens the
                             // menu.
                             picturesLeft_ = downloads;
                             // The downloads go on behind the menu.
                             if (someWithoutPicture || downloads == 0) goToMainMenu();
                           },
                           [this] {
                             if (--picturesLeft_ == 0) goToMainMenu();
                           }};
  // A false result means that no hook can be relied on to open the menu, so it is opened here.
  if (!prefetchFriendsPics(pictures, game_->playerState()->friends(), std::move(hooks))) goToMainMenu();
}

void LoadingScene::goToMainMenu() {
  // Several paths can get here in one run, such as way A's failure followed by the picture hooks;
  // the flag lets only the first one post the scene change.
  if (leaving_) return;
  leaving_ = true;
  auto& scenes = game_->engine().scenes();
  // Removing the scene destroys this object, so it happens on the next turn, outside every step of the scene.
  scope_->after(0, [&scenes] {
    scenes.removeScene(std::string(scene_names::kLoading));
    scenes.gotoScene(std::string(scene_names::kMainMenu));
  });
}

}  // namespace varnolo::game
