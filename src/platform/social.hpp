#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace varnolo::platform {

// What the social network's SDK reports to its connection listener.
struct SocialEvent {
  enum class Type { Session, Request, Dialog, Other };
  Type type = Type::Other;
  std::string phase;  // of a session: "login", "loginCancelled", "loginFailed", ...
  bool isError = false;
  std::optional<bool> didComplete;
  std::string response;  // of a request: the graph reply as JSON text
};

// The social network's SDK as a phone offers it. It has one connection listener, which every call reports to
// and which `setListener` replaces. Every report comes later, from the loop, never inside a call.
class SocialNetworkSdk {
 public:
  using Parameters = std::map<std::string, std::string>;

  virtual ~SocialNetworkSdk() = default;
  // Starts the SDK; `initialised` runs once when it is ready.
  virtual void init(std::function<void()> initialised) = 0;
  virtual void setListener(std::function<void(const SocialEvent&)> listener) = 0;
  virtual void login(const std::vector<std::string>& permissions) = 0;
  virtual void request(const std::string& path, const std::string& method, const Parameters& parameters) = 0;
  virtual void showDialog(const std::string& action, const Parameters& options) = 0;
  // The access token of an active session.
  [[nodiscard]] virtual std::optional<std::string> accessToken() const = 0;
};

// What the game-services plug-in and the phone's own account sign-in answer.
struct GameServicesEvent {
  bool isError = false;
  std::string errorMessage;
  std::optional<std::string> code;         // a server authentication code
  std::optional<std::string> accessToken;  // of the account sign-in
};

// The phone's game-services plug-in: sign-in and server authentication codes. Every answer comes later, from
// the loop, exactly once per call.
class GameServicesSdk {
 public:
  using Listener = std::function<void(const GameServicesEvent&)>;

  virtual ~GameServicesSdk() = default;
  virtual void init(Listener done) = 0;
  virtual void login(bool userInitiated, Listener done) = 0;
  virtual void logout() = 0;
  [[nodiscard]] virtual bool connected() const = 0;
  virtual void getServerAuthCode(const std::string& serverClientId, Listener done) = 0;
};

// The account sign-in that iOS offers instead of the game-services plug-in.
class AccountSignInSdk {
 public:
  virtual ~AccountSignInSdk() = default;
  // Answers once, later: with `accessToken`, or with `isError`.
  virtual void signIn(const std::string& clientId, std::function<void(const GameServicesEvent&)> done) = 0;
};

// The phone-only sign-in services the game may have; each is null where the device has none.
struct SignInServices {
  SocialNetworkSdk* social = nullptr;
  GameServicesSdk* gameServices = nullptr;
  AccountSignInSdk* accountSignIn = nullptr;
};

}  // namespace varnolo::platform
