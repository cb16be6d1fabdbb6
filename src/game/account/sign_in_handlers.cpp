/*
 * Runs the sign-in with each service and turns the answer into one SignInRecord or one failure
 * call. The Facebook side asks the graph for the player and parses the JSON reply; the Google side
 * picks its route by platform and copies the event's token or code into the record. In both, the
 * push token is read from the game when the answer arrives, not when the login starts. Callbacks
 * handed to a service are wrapped by the handler's scope, because several of them use `this` and
 * may be called late.
 */
#include "game/account/sign_in_handlers.hpp"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/engine.hpp"
#include "game/account/facebook_manager.hpp"
#include "game/account/google_manager.hpp"
#include "game/foundation/json_fields.hpp"
#include "game/game.hpp"

namespace varnolo::game {

using json_fields::member;
using json_fields::text;
using nlohmann::json;

FacebookHandler::FacebookHandler(Game& game, FacebookManager& manager)
    : game_(&game), manager_(&manager), scope_(game.engine().makeScope()) {}

// Defined here because the header only forward-declares engine::Scope, and destroying the
// unique_ptr needs the complete type.
FacebookHandler::~FacebookHandler() = default;

std::optional<SignInRecord> FacebookHandler::readGraphReply(const std::string& response) {
  const json reply = json::parse(response, nullptr, false);
  // Parsing is told not to throw, so malformed text comes back as a discarded value; valid JSON
  // such as `[]` parses but is turned away as well.
  if (reply.is_discarded() || !reply.is_object()) return std::nullopt;
  SignInRecord record;
  record.sid = json_fields::playerId(reply, "id");
  record.email = text(reply, "email");
  record.username = text(reply, "first_name");
  if (!record.username) record.username = text(reply, "name");
  // The picture sits two levels down, at picture.data.url. When a level is missing, `pic` stays as
  // the new record had it and the reply still counts as a success.
  if (const json* picture = member(reply, "picture")) {
    if (const json* data = member(*picture, "data")) record.pic = text(*data, "url");
  }
  record.loginType = std::string(kLoginType);
  return record;
}

void FacebookHandler::login(RecordResult result, SignInFailure failure) {
  // `failure` is copied here because an unreadable reply ends in it too; the move into `failed`
  // has to come after this copy.
  auto succeeded = [this, result = std::move(result), failure](const platform::SocialEvent& event) {
    auto record = readGraphReply(event.response);
    if (!record) {
      if (failure) failure();
      return;
    }
    record->fbToken = manager_->getAccessToken();
    record->notificationToken = game_->pushToken();
    if (result) result(*record);
  };
  auto failed = [failure = std::move(failure)](const std::optional<platform::SocialEvent>&) {
    if (failure) failure();
  };
  manager_->request({.path = "me", .method = "GET", .parameters = {{"fields", std::string(kFields)}}},
                    scope_->guard(std::move(succeeded)), scope_->guard(std::move(failed)));
}

GoogleHandler::GoogleHandler(Game& game, GoogleManager* manager, platform::AccountSignInSdk* accountSignIn)
    : game_(&game), manager_(manager), accountSignIn_(accountSignIn), scope_(game.engine().makeScope()) {}

GoogleHandler::~GoogleHandler() = default;

void GoogleHandler::fail(SignInFailure failure) {
  // The zero delay lets `login` return to its caller before the failure runs.
  scope_->after(0, [failure = std::move(failure)] {
    if (failure) failure();
  });
}

void GoogleHandler::login(RecordResult result, SignInFailure failure) {
  const GameSettings& settings = game_->settings();
  if (settings.isIos()) {
    if (accountSignIn_ == nullptr) {
      fail(std::move(failure));
      return;
    }
    accountSignIn_->signIn(settings.googleIosClientId,
                           scope_->guard([this, result = std::move(result), failure = std::move(failure)](
                                             const platform::GameServicesEvent& event) {
                             if (event.isError) {
                               if (failure) failure();
                               return;
                             }
                             SignInRecord record;
                             // On this route `code` is only the flag true and the credential
                             // travels in `gToken`; the other route puts the server code itself
                             // into `code`.
                             record.code = true;
                             record.gToken = event.accessToken;
                             record.notificationToken = game_->pushToken();
                             if (result) result(record);
                           }));
    return;
  }
  if (manager_ == nullptr) {
    fail(std::move(failure));
    return;
  }
  auto onCode = scope_->guard([this, result = std::move(result)](const platform::GameServicesEvent& event) {
    SignInRecord record;
    // An event without a code still ends in `result`, not in `failure`.
    if (event.code) record.code = *event.code;
    record.notificationToken = game_->pushToken();
    if (result) result(record);
  });
  auto onFailure = scope_->guard([failure = std::move(failure)](const platform::GameServicesEvent&) {
    if (failure) failure();
  });
  // Whatever the sign-in answers, the code request follows: it signs in once more when the first one failed.
  manager_->login(true, scope_->guard([this, onCode, onFailure](const platform::GameServicesEvent&) {
    manager_->getAuthCode(game_->settings().googleWebClientId, onCode, onFailure);
  }));
}

}  // namespace varnolo::game
