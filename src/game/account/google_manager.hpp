#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/social.hpp"

namespace varnolo::engine {
class Scope;
}  // namespace varnolo::engine

namespace varnolo::game {

class Game;

// The phone's game-services plug-in: its start, the player's sign-in and server authentication codes, with a
// bounded retry when the services ask for a reconnection. Every call answers exactly once, from the loop,
// also where the device has no plug-in; none answers after the manager is gone.
class GoogleManager {
 public:
  using Listener = std::function<void(const platform::GameServicesEvent&)>;

  static constexpr double kCodeDelayMs = 2000;
  static constexpr double kReconnectDelayMs = 3000;
  // Reconnection retries of the whole run; the count is never reset.
  static constexpr int kMaxReconnectRetries = 3;
  static constexpr std::string_view kReconnectRequired = "STATUS_CLIENT_RECONNECT_REQUIRED";
  static constexpr std::string_view kNoPluginMessage = "game services unavailable";

  // `sdk` may be null; it outlives the manager. Starts the plug-in at once.
  GoogleManager(Game& game, platform::GameServicesSdk* sdk);
  GoogleManager(const GoogleManager&) = delete;
  GoogleManager& operator=(const GoogleManager&) = delete;
  ~GoogleManager();

  void init();
  // `done` gets the sign-in's event, `isError` set on failure. Before the plug-in has started, this starts it
  // again and signs in once it has, or fails when it cannot.
  void login(bool userInitiated, Listener done);
  // A server authentication code for the web client `serverId`: `done` gets the event with `code`, `failed`
  // an error event.
  void getAuthCode(const std::string& serverId, Listener done, Listener failed);

  [[nodiscard]] bool initialised() const { return init_; }
  [[nodiscard]] int retries() const { return retries_; }

 private:
  void signIn(bool userInitiated, Listener done);
  void loginThenCode(const std::string& serverId, Listener done, Listener failed);
  // Answers `listener` with an error on the next turn of the loop.
  void failLater(Listener listener, std::string message);

  platform::GameServicesSdk* sdk_;
  bool init_ = false;
  int retries_ = 0;
  std::unique_ptr<engine::Scope> scope_;
};

}  // namespace varnolo::game
