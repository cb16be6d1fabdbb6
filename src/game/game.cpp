/*
 * Starts the game's services in dependency order, registers the scene factories, enters the
 * loading scene and then answers notifications, keys and unhandled errors. Services made through
 * load may end up null, so code that uses them tests the pointer first or passes it on as it is.
 * The network, the dialogs and the server link are attached later by pointer and are not owned
 * here. An unhandled error leads back to the loading scene, while the services stay as they were
 * built.
 */
#include "game/game.hpp"

#include <stdexcept>

#include "game/account/admob.hpp"
#include "game/account/facebook_manager.hpp"
#include "game/account/google_manager.hpp"
#include "game/account/loading_scene.hpp"
#include "game/account/player_state.hpp"
#include "game/account/sign_in_handlers.hpp"
#include "game/foundation/analytics.hpp"
#include "game/foundation/popup.hpp"
#include "game/menu/main_menu_scene.hpp"
#include "game/network/network_link.hpp"
#include "game/network/routes.hpp"
#include "game/round/drawing_replayer.hpp"
#include "game/round/round_scene.hpp"
#include "game/scene_names.hpp"

namespace varnolo::game {
namespace {

// Rethrowing is the way to reach the exception behind the pointer, which must not be null. The
// text is returned as a string of its own, so it does not depend on the exception staying alive.
std::string errorText(std::exception_ptr error) {
  try {
    std::rethrow_exception(std::move(error));
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace

// Runs make at once and turns a std::exception into a warning line and a null result; anything
// else thrown passes on to the caller. The kind only picks the wording: "lib" gives the lib
// messages, any other value the class ones.
template <class T, class Make>
std::unique_ptr<T> Game::load(std::string_view key, std::string_view kind, Make make) {
  try {
    auto service = make();
    logger_.echo({kind == "lib" ? "Loaded lib : " : "Loaded class: ", std::string(key)});
    return service;
  } catch (const std::exception& e) {
    logger_.echo(
        {kind == "lib" ? "WARNING : Lib could not be loaded : " : "WARNING : Class could not be loaded : ",
         std::string(key), std::string(e.what())});
    return nullptr;
  }
}

// The members are initialised in the order the header declares them, so logger_ must stay ahead of
// channels_, which is built from it. Settings and console are moved out of devices here; code
// further down has to read settings_ instead.
Game::Game(GameDevices devices)
    : engine_(&devices.engine),
      settings_(std::move(devices.settings)),
      logger_(std::move(devices.console)),
      // Every channel of the game's own logging is off; the logger's echo still prints.
      channels_(logger_.channels(LoggerOptions{.disableAll = true})),
      preferences_(devices.preferences),
      systemUi_(&devices.systemUi),
      push_(&devices.push),
      random_(&devices.random),
      signIn_(devices.signIn),
      scope_(devices.engine.makeScope()) {
  backToExit = false;
  push_->registerForPush(scope_->guard([this](const platform::Notification& n) { onNotification(n); }));
  pushToken_ = std::string(kPlaceholderPushToken);
  // A notification's payload is private to the player: its keys are printed, never its values.
  const auto launch = push_->launchNotification();
  if (launch && launch->custom) {
    for (const auto& [key, value] : *launch->custom) logger_.echo({"launch argument:", key});
  }
  push_->setBadge(0);
  push_->cancelScheduledNotifications();

  textures_ = load<TextureManager>("textureManager", "lib",
                                   [&] { return std::make_unique<TextureManager>(*engine_); });
  audio_ = load<AudioManager>("AudioManager", "lib", [&] {
    return std::make_unique<AudioManager>(devices.audio, engine_->directories().resources);
  });
  logger_.echo({"Loaded lib : ", "preference"});

  // Analytics is not loaded yet, so the player state starts with null and gets the pointer through
  // setAnalytics below, which is null again if analytics failed to load.
  playerState_ = load<PlayerState>("SETGET_CLASS", "class", [&] {
    return std::make_unique<PlayerState>(preferences_, engine_->makeScope(), nullptr);
  });
  facebookManager_ = load<FacebookManager>(
      "FACEBOOK_MANAGER", "class", [&] { return std::make_unique<FacebookManager>(*this, signIn_.social); });
  googleManager_ = load<GoogleManager>("GOOGLE_MANAGER", "class", [&] {
    return std::make_unique<GoogleManager>(*this, signIn_.gameServices);
  });
  // The handler needs a reference to its manager, so a missing manager is thrown as an error,
  // which load turns into a warning and a null handler.
  facebookHandler_ =
      load<FacebookHandler>("FACEBOOK_HANDLER", "class", [&]() -> std::unique_ptr<FacebookHandler> {
        if (!facebookManager_) throw std::runtime_error("no FACEBOOK_MANAGER");
        return std::make_unique<FacebookHandler>(*this, *facebookManager_);
      });
  // Takes the manager as a pointer, so the handler is made even when the Google manager failed to
  // load, and is then given null.
  googleHandler_ = load<GoogleHandler>("GOOGLE_HANDLER", "class", [&] {
    return std::make_unique<GoogleHandler>(*this, googleManager_.get(), signIn_.accountSignIn);
  });
  admob_ = load<Admob>("ADMOB", "class", [&] { return std::make_unique<Admob>(*this, devices.ads); });
  analytics_ = load<Analytics>("ANALYTICS", "class",
                               [&] { return std::make_unique<Analytics>(devices.analytics, settings_); });
  if (playerState_) playerState_->setAnalytics(analytics_.get());
  systemEvents_ = load<SystemEvents>("SYSTEM_EVENT_HANDLER", "class", [&] {
    return std::make_unique<SystemEvents>(
        [this](SystemEvents::AppListener listener) { engine_->addAppListener(std::move(listener)); });
  });
  tasks_ = load<TaskQueue>("STACK_CLASS", "class", [&] { return std::make_unique<TaskQueue>(logger_); });
  // The popup and the replayer bypass load: a failure here ends the construction of the game. That
  // is why replayer() can return a reference without a test.
  popup_ = std::make_unique<Popup>(*this);
  replayer_ = std::make_unique<DrawingReplayer>(*engine_);

  // Only factories are registered here. They capture this, so the destructor has to remove the
  // scenes while the game still exists.
  engine_->scenes().add(std::string(scene_names::kLoading),
                        [this] { return std::make_unique<LoadingScene>(*this); });
  engine_->scenes().add(std::string(scene_names::kRound),
                        [this] { return std::make_unique<RoundScene>(*this); });
  engine_->scenes().add(std::string(scene_names::kMainMenu), [this] { return MainMenuScene::make(*this); });

  // The start of the run proper.
  systemUi_->setIdleTimerEnabled(false);
  systemUi_->setStatusBarHidden(true);
  push_->cancelScheduledNotifications();
  // Installed before the first scene is entered, so that errors raised from then on can reach
  // onError.
  engine_->setErrorListener([this](std::exception_ptr e) { onError(std::move(e)); });
  restorePushToken();
  engine_->scenes().gotoScene(std::string(scene_names::kLoading));

  // Read at the top of the constructor but handled only now, when the stored push token is
  // restored and the services and scenes are in place.
  if (launch) onNotification(*launch);
  engine_->setKeyListener([this](const platform::KeyEvent& key) { return onKey(key); });
}

// Both listeners capture this, so they are cleared before any member is destroyed. The push
// callback is guarded by scope_ instead.
Game::~Game() {
  engine_->setKeyListener({});
  engine_->setErrorListener({});
  // Scenes hold references to the game's services: end them first.
  for (const auto& name : {scene_names::kLoading, scene_names::kMainMenu, scene_names::kRound}) {
    engine_->scenes().removeScene(std::string(name));
  }
}

// Null only detaches the link. If no loading scene is found, the cast yields null and nothing
// starts; the pointer stays available through loadingNetwork().
void Game::attachLoadingNetwork(LoadingNetwork* network) {
  loadingNetwork_ = network;
  if (network == nullptr) return;
  if (auto* loading =
          dynamic_cast<LoadingScene*>(engine_->scenes().find(std::string(scene_names::kLoading)))) {
    loading->start();
  }
}

// A stored token replaces the placeholder; with none stored, the current token is saved, so the
// key exists from the first run on.
void Game::restorePushToken() {
  if (auto stored = preferences_.text(preference_keys::kMyToken)) {
    pushToken_ = *stored;
  } else {
    preferences_.save(preference_keys::kMyToken, pushToken_);
  }
}

// A registration with an error changes nothing. Otherwise the new token, if there is one, is kept
// and saved, and also sent when the server is connected. A registration then goes on to the custom
// data like any other notification.
void Game::onNotification(const platform::Notification& notification) {
  if (notification.type == platform::Notification::Type::RemoteRegistration) {
    if (notification.error) return;
    if (notification.token) pushToken_ = *notification.token;
    if (network_ != nullptr && network_->isConnected()) {
      network_->send(routes::kUpdateToken, {{"uid", network_->localPlayerId()}, {"token", pushToken_}});
    }
    preferences_.save(preference_keys::kMyToken, pushToken_);
  }
  if (!notification.custom) return;
  const auto name = notification.custom->find("name");
  if (name == notification.custom->end()) return;
  // Stays empty for an unknown name, which ends the call. The delayed callback keeps only this
  // view, so the event names must be constants that outlive the wait, not text from the
  // notification.
  std::string_view event;
  if (name->second == "invite") event = analytics_events::kPushInviteToPlay;
  if (name->second == "msg") event = analytics_events::kPushMessage;
  if (name->second == "friendRequest") event = analytics_events::kPushFriendRequest;
  if (event.empty()) return;
  scope_->after(kNotificationAnalyticsDelayMs, [this, event] {
    if (analytics_) analytics_->log(event);
  });
}

// The result does not depend on the dialog: a back key during a round opens nothing and is still
// consumed.
bool Game::onKey(const platform::KeyEvent& key) {
  if (key.keyName == "back" && engine_->scenes().currentName() == scene_names::kMainMenu && backToExit &&
      settings_.platform == Platform::Android && exitDialog_ != nullptr) {
    // A new dialog turns backToExit off, so the key's second phase opens nothing.
    exitDialog_->openExitDialog(key);
  }
  return key.keyName != "volumeUp" && key.keyName != "volumeDown";
}

// The network's callbacks are emptied first, so that a late reply does not call into a scene that
// is about to be removed.
void Game::onError(std::exception_ptr error) {
  logger_.echo({"unhandled error:", errorText(std::move(error))});
  if (network_ != nullptr) network_->setEmptyCallbacks();
  // A task that threw before its done would hold every later one back for the rest of the run.
  if (tasks_) tasks_->reset();
  auto& scenes = engine_->scenes();
  // An error while the loading scene is current leaves that scene in place. From a round, the
  // round scene is removed before loading is entered; with no current scene there is nothing to
  // remove.
  if (scenes.currentName() != scene_names::kLoading) {
    if (!scenes.currentName().empty()) scenes.removeScene(scenes.currentName());
    scenes.gotoScene(std::string(scene_names::kLoading));
  }
}

}  // namespace varnolo::game
