#pragma once

#include <functional>
#include <memory>

#include "game/account/auth_handler.hpp"
#include "platform/social.hpp"

namespace varnolo::engine {
class Scope;
}  // namespace varnolo::engine

namespace varnolo::game {

class FacebookManager;
class GoogleManager;

// Who the player is on a sign-in service, as a `SignInRecord` for the account check. Each `login` answers
// once, from the loop: the record, or the failure; nothing answers after the handler is gone.
using RecordResult = std::function<void(const SignInRecord&)>;
using SignInFailure = std::function<void()>;

// The social network: the graph reply about the player, with the session's access token.
class FacebookHandler {
 public:
  static constexpr std::string_view kFields = "id,first_name,email,picture";
  static constexpr std::string_view kLoginType = "f";

  // The game and the manager outlive the handler.
  FacebookHandler(Game& game, FacebookManager& manager);
  FacebookHandler(const FacebookHandler&) = delete;
  FacebookHandler& operator=(const FacebookHandler&) = delete;
  ~FacebookHandler();

  void login(RecordResult result, SignInFailure failure);

  // The record of a graph reply; nothing when the reply is no JSON object.
  [[nodiscard]] static std::optional<SignInRecord> readGraphReply(const std::string& response);

 private:
  Game* game_;
  FacebookManager* manager_;
  std::unique_ptr<engine::Scope> scope_;
};

// Google: on iOS the phone's account sign-in, elsewhere the game-services plug-in and a server code.
class GoogleHandler {
 public:
  // The game outlives the handler, and so do the manager and the account sign-in, each of which may be null.
  GoogleHandler(Game& game, GoogleManager* manager, platform::AccountSignInSdk* accountSignIn);
  GoogleHandler(const GoogleHandler&) = delete;
  GoogleHandler& operator=(const GoogleHandler&) = delete;
  ~GoogleHandler();

  void login(RecordResult result, SignInFailure failure);

 private:
  void fail(SignInFailure failure);

  Game* game_;
  GoogleManager* manager_;
  platform::AccountSignInSdk* accountSignIn_;
  std::unique_ptr<engine::Scope> scope_;
};

}  // namespace varnolo::game
