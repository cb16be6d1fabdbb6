#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "engine/engine.hpp"
#include "game/foundation/analytics.hpp"
#include "game/foundation/audio_manager.hpp"
#include "game/foundation/logger.hpp"
#include "game/foundation/preferences.hpp"
#include "game/foundation/settings.hpp"
#include "game/foundation/system_events.hpp"
#include "game/foundation/task_queue.hpp"
#include "game/foundation/texture_manager.hpp"
#include "platform/ads.hpp"
#include "platform/audio.hpp"
#include "platform/credentials.hpp"
#include "platform/phone.hpp"
#include "platform/preferences.hpp"
#include "platform/random.hpp"
#include "platform/social.hpp"

namespace varnolo::game {

class Admob;
class DrawingReplayer;
class FacebookHandler;
class FacebookManager;
class GoogleHandler;
class GoogleManager;
class LoadingNetwork;
class NetworkLink;
class ServerLink;
class PlayerState;
class Popup;

// The build's version code: sent with every server request and compared with the status file's builds.
inline constexpr int kAppVersionCode = 1014;
// The push token until the device reports one: 30 identical lower-case letters.
inline constexpr std::string_view kPlaceholderPushToken = "tttttttttttttttttttttttttttttt";
// Analytics of a notification wait this long, so that the services have started.
inline constexpr double kNotificationAnalyticsDelayMs = 5500;

// What the game runs on. The caller owns every device and keeps it alive for the game's life.
struct GameDevices {
  engine::Engine& engine;
  platform::Audio& audio;
  platform::PreferenceStore& preferences;
  platform::CredentialStore& credentials;
  platform::PushService& push;
  platform::SystemUi& systemUi;
  platform::Random& random;
  AnalyticsServices analytics;
  GameSettings settings;
  Logger::Sink console = Logger::standardOutput();
  // The phone's sign-in services; none where the device has them not (sign-in then fails cleanly).
  platform::SignInServices signIn{};
  // The phone's advertising SDK; none where the device has none (no video can then be shown).
  platform::RewardedVideoSdk* ads = nullptr;
};

// Opens the exit question; the dialogs provide it.
class ExitDialogOpener {
 public:
  virtual ~ExitDialogOpener() = default;
  virtual void openExitDialog(const platform::KeyEvent& key) = 0;
};

// The game: its services, built in a fixed order at start-up, and the three listeners that start-up installs
// for notifications, keys and unhandled errors. A service whose construction fails is absent, and one warning
// line names it; start-up goes on without it.
class Game {
 public:
  explicit Game(GameDevices devices);
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;
  ~Game();

  [[nodiscard]] engine::Engine& engine() const { return *engine_; }
  [[nodiscard]] const GameSettings& settings() const { return settings_; }
  [[nodiscard]] Logger& logger() { return logger_; }
  [[nodiscard]] const LoggerChannels& log() const { return channels_; }
  [[nodiscard]] Preferences& preferences() { return preferences_; }
  [[nodiscard]] platform::SystemUi& systemUi() const { return *systemUi_; }
  [[nodiscard]] platform::Random& random() const { return *random_; }
  // Services; null when theirs failed to load.
  [[nodiscard]] TextureManager* textures() const { return textures_.get(); }
  [[nodiscard]] AudioManager* audio() const { return audio_.get(); }
  [[nodiscard]] PlayerState* playerState() const { return playerState_.get(); }
  [[nodiscard]] Analytics* analytics() const { return analytics_.get(); }
  [[nodiscard]] SystemEvents* systemEvents() const { return systemEvents_.get(); }
  [[nodiscard]] TaskQueue* tasks() const { return tasks_.get(); }
  [[nodiscard]] Popup* popup() const { return popup_.get(); }
  // The sign-in wrappers and handlers, over the phone's sign-in services.
  [[nodiscard]] FacebookManager* facebookManager() const { return facebookManager_.get(); }
  [[nodiscard]] GoogleManager* googleManager() const { return googleManager_.get(); }
  [[nodiscard]] FacebookHandler* facebookHandler() const { return facebookHandler_.get(); }
  [[nodiscard]] GoogleHandler* googleHandler() const { return googleHandler_.get(); }
  [[nodiscard]] Admob* admob() const { return admob_.get(); }
  // The run's one drawing replayer, shared by the round and the menu.
  [[nodiscard]] DrawingReplayer& replayer() const { return *replayer_; }

  // Whether the back key on the main menu may offer the exit question. Every new dialog turns it off.
  bool backToExit = false;
  [[nodiscard]] const std::string& pushToken() const { return pushToken_; }

  // Later layers attach themselves once they exist; until then the game has no server link and no dialogs.
  void attachNetwork(NetworkLink* network) { network_ = network; }
  void attachExitDialog(ExitDialogOpener* opener) { exitDialog_ = opener; }
  // The whole server link, which the menu and the round scenes need; null until one exists.
  void attachServerLink(ServerLink* link) { serverLink_ = link; }
  [[nodiscard]] ServerLink* serverLink() const { return serverLink_; }
  // The loading scene's way to the server; a loading scene already showing starts connecting.
  void attachLoadingNetwork(LoadingNetwork* network);
  [[nodiscard]] LoadingNetwork* loadingNetwork() const { return loadingNetwork_; }

  void onNotification(const platform::Notification& notification);
  // Whether the key was consumed; volume keys never are, so the system changes the volume.
  bool onKey(const platform::KeyEvent& key);
  // Recovers from an unhandled error: silences the network, frees the task queue and starts again from the
  // loading scene.
  void onError(std::exception_ptr error);

 private:
  template <class T, class Make>
  std::unique_ptr<T> load(std::string_view key, std::string_view kind, Make make);
  void restorePushToken();

  engine::Engine* engine_;
  GameSettings settings_;
  Logger logger_;
  LoggerChannels channels_;
  Preferences preferences_;
  platform::SystemUi* systemUi_;
  platform::PushService* push_;
  platform::Random* random_;
  platform::SignInServices signIn_;
  std::unique_ptr<engine::Scope> scope_;
  std::unique_ptr<TextureManager> textures_;
  std::unique_ptr<AudioManager> audio_;
  std::unique_ptr<PlayerState> playerState_;
  std::unique_ptr<FacebookManager> facebookManager_;
  std::unique_ptr<GoogleManager> googleManager_;
  std::unique_ptr<FacebookHandler> facebookHandler_;
  std::unique_ptr<GoogleHandler> googleHandler_;
  std::unique_ptr<Admob> admob_;
  std::unique_ptr<Analytics> analytics_;
  std::unique_ptr<SystemEvents> systemEvents_;
  std::unique_ptr<TaskQueue> tasks_;
  std::unique_ptr<Popup> popup_;
  std::unique_ptr<DrawingReplayer> replayer_;
  NetworkLink* network_ = nullptr;
  LoadingNetwork* loadingNetwork_ = nullptr;
  ExitDialogOpener* exitDialog_ = nullptr;
  ServerLink* serverLink_ = nullptr;
  std::string pushToken_;
};

}  // namespace varnolo::game
