#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/social.hpp"

namespace varnolo::engine {
class Scope;
}  // namespace varnolo::engine

namespace varnolo::game {

class Game;

// The social network's SDK, one call at a time: the SDK has one connection listener, which each call replaces
// with its own. A call that arrives while another runs waits in the one waiting slot; a later one takes its
// place. The SDK starts kStartDelayMs after the manager is made, and its start initialises the analytics
// services; until then every call fails at once.
class FacebookManager {
 public:
  static constexpr double kStartDelayMs = 2000;

  using Parameters = platform::SocialNetworkSdk::Parameters;
  // Gets the event that completed the call.
  using Callback = std::function<void(const platform::SocialEvent&)>;
  // Gets the event that failed the call, or nothing when the SDK is not ready.
  using Errorback = std::function<void(const std::optional<platform::SocialEvent>&)>;

  struct GraphRequest {
    std::string path;
    std::string method;
    Parameters parameters;
  };

  // `sdk` may be null (the device has none): the manager then never becomes ready. Both outlive the manager.
  FacebookManager(Game& game, platform::SocialNetworkSdk* sdk);
  FacebookManager(const FacebookManager&) = delete;
  FacebookManager& operator=(const FacebookManager&) = delete;
  ~FacebookManager();

  // Every callback runs at most once, from the loop; none runs after the manager is gone.
  void login(Callback callback, Errorback errorback = {});
  // Signs in first when the session has no access token; a failed sign-in goes to `errorback`.
  void request(GraphRequest request, Callback callback, Errorback errorback = {});
  // Signs in first when the session has no access token; a failed sign-in or dialog goes to `errorback`.
  void showDialog(std::string action, Parameters options, Callback callback, Errorback errorback = {});

  // The session's access token, when the SDK is ready and its session active.
  [[nodiscard]] std::optional<std::string> getAccessToken() const;
  [[nodiscard]] bool isLogined() const { return getAccessToken().has_value(); }
  [[nodiscard]] bool ready() const { return canStart_; }

 private:
  enum class Kind { Login, Request, Dialog };
  struct Call {
    Kind kind = Kind::Login;
    Callback callback;
    Errorback errorback;
    GraphRequest request;  // of a request
    std::string action;    // of a dialog
    Parameters options;    // of a dialog
  };

  void start();
  void facebookRequest(Call call, bool fromSlot);
  void onEvent(std::uint64_t id, const platform::SocialEvent& event);
  void complete(bool failed, const platform::SocialEvent& event);

  Game* game_;
  platform::SocialNetworkSdk* sdk_;
  bool canStart_ = false;
  std::uint64_t processId_ = 0;
  // The running call and its id; none while idle.
  std::optional<Call> current_;
  std::uint64_t currentId_ = 0;
  std::optional<Call> queue_;
  std::unique_ptr<engine::Scope> scope_;
};

}  // namespace varnolo::game
