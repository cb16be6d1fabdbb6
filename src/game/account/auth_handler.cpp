/*
 * Carries a sign-in through two exchanges with the server. First check has a handler sign the
 * player in, keeps the record it delivers and asks whether an account exists; then continueLogin
 * or continueSignup completes that same record and sends it, and the reply drops it. The state
 * shared by these steps is the record, the functions of the check still waiting, and the flag that
 * the record is out. Callbacks for the handlers and the network capture the state's raw address,
 * so they go through the scope's guard.
 */
#include "game/account/auth_handler.hpp"

#include <utility>

#include "engine/engine.hpp"
#include "game/account/sign_in_handlers.hpp"
#include "game/foundation/json_fields.hpp"
#include "game/game.hpp"
#include "game/network/network_facade.hpp"
#include "game/scene_names.hpp"

namespace varnolo::game {
namespace {

using json_fields::member;
using json_fields::text;
using nlohmann::json;

// A reply with `code` is a refusal, whatever else it carries.
bool carriesCode(const json& reply) {
  const json* code = member(reply, "code");
  // An explicit null counts as no code.
  return code != nullptr && !code->is_null();
}

template <class T>
void put(json& out, const char* key, const std::optional<T>& value) {
  // An unset field is left out altogether, not sent as null.
  if (value) out[key] = *value;
}

}  // namespace

json SignInRecord::toJson() const {
  json out = json::object();
  put(out, "sid", sid);
  put(out, "email", email);
  put(out, "username", username);
  put(out, "pic", pic);
  put(out, "fbToken", fbToken);
  put(out, "loginType", loginType);
  put(out, "code", code);
  put(out, "gToken", gToken);
  put(out, "notification_token", notificationToken);
  put(out, "id", id);
  put(out, "login", login);
  put(out, "replace", replace);
  put(out, "p", p);
  put(out, "inGame", inGame);
  return out;
}

std::optional<AuthReply> AuthReply::read(const json& reply) {
  if (!reply.is_object() || carriesCode(reply)) return std::nullopt;
  auto uid = json_fields::playerId(reply, "uid");
  const json* details = member(reply, "details");
  if (!uid || uid->empty() || details == nullptr || !details->is_object()) return std::nullopt;
  AuthReply out;
  out.uid = std::move(*uid);
  out.secid = text(reply, "secid");
  out.username = text(*details, "username");
  out.loginType = text(*details, "loginType");
  // These sections are optional: one that is absent stays unset and doesn't turn the reply into a
  // refusal.
  if (const json* v = member(*details, "profile")) out.profile = ProfileRecord::read(*v);
  if (const json* v = member(*details, "friends")) out.friends = FriendsRecord::read(*v);
  if (const json* v = member(*details, "gift_heart")) out.giftHeart = GiftHeartRecord::read(*v);
  if (const json* v = member(*details, "progress")) out.progress = ProgressRecord::read(*v);
  return out;
}

struct AuthHandler::State {
  // The two functions of one check; whichever runs first empties both.
  struct Pending {
    CheckResult result;
    Failure failure;
  };

  Game* game;
  NetworkFacade* network;
  FacebookHandler* facebook;
  GoogleHandler* google;
  std::unique_ptr<engine::Scope> scope;
  std::optional<SignInRecord> record;
  // The check that the next account-check reply answers.
  std::shared_ptr<Pending> pending;
  // The record has gone out as a login or sign-up and its reply is awaited.
  bool recordSent = false;

  template <class Handler>
  void check(Handler* handler, CheckResult result, Failure failure) {
    // Each check has its own pair, shared with its callbacks, so a late failure of one sign-in
    // can't call the functions of a newer one.
    auto mine = std::make_shared<Pending>(Pending{std::move(result), std::move(failure)});
    if (handler == nullptr) {
      failLater(mine);
      return;
    }
    handler->login(scope->guard([this, mine](const SignInRecord& delivered) {
      record = delivered;
      recordSent = false;
      // Set before the request, so the reply finds it. If the connection is down,
      // checkRegisteredUser sends nothing and the pair waits here until the next entry exchange
      // asks.
      pending = mine;
      checkRegisteredUser();
      // Every later entry exchange (after a reconnection) runs the check again.
      NetworkListeners listeners;
      listeners.onJoinLobby = scope->guard([this](const EntryReply&) { checkRegisteredUser(); });
      network->setCallbacks(std::move(listeners));
    }),
                   // A failure may come inside `login`: it is answered on the next turn.
                   scope->guard([this, mine] { failLater(mine); }));
  }

  void failLater(const std::shared_ptr<Pending>& which) {
    // The task shares ownership of the pair, which keeps it alive until then. If the check has
    // been answered meanwhile, its functions are empty and this does nothing.
    scope->after(0, [which] { fail(*which); });
  }

  static void fail(Pending& which) {
    // Both functions are emptied before the call, so nothing the callback sets off can run either
    // of them again.
    auto failure = std::exchange(which.failure, {});
    which.result = {};
    if (failure) failure();
  }

  static void answer(Pending& which, const AccountCheck& check) {
    auto result = std::exchange(which.result, {});
    which.failure = {};
    if (result) result(check);
  }

  void checkRegisteredUser() {
    // Without a record there is nobody to ask about; while disconnected the next entry exchange asks.
    if (!record || !network->isConnected()) return;
    network->isConnectedUser(record->toJson(), scope->guard([this](const json& reply) { onCheck(reply); }));
  }

  void onCheck(const json& reply) {
    // A reply with an email also decides the id: one without an id clears the old value, so the
    // sign-in request doesn't send an outdated one.
    if (record && member(reply, "email") != nullptr) {
      record->email = text(reply, "email");
      if (const json* id = member(reply, "id")) {
        record->id = *id;
      } else {
        record->id.reset();
      }
    }
    // Later checks still refresh the record, but answer nobody.
    auto which = std::exchange(pending, nullptr);
    if (!which) return;
    if (!reply.is_object() || json_fields::isTrue(reply, "isError") || carriesCode(reply)) {
      fail(*which);
      return;
    }
    // Three outcomes. An existing account gives login true with the reply's figures and picture.
    // No account but a picture in the record answers at once with that picture and marks the
    // record as no login. No account and no picture goes on with login false and takes what the
    // reply has.
    AccountCheck check;
    if (json_fields::isTrue(reply, "isExists")) {
      check.login = true;
    } else if (record && record->pic) {
      record->login = false;
      check.pic = record->pic;
      answer(*which, check);
      return;
    }
    const json* data = member(reply, "data");
    if (data != nullptr) {
      check.gamesPlayed = json_fields::wholeNumber(*data, "games_played");
      check.hearts = json_fields::wholeNumber(*data, "hearts");
    }
    check.pic = text(reply, "pic");
    answer(*which, check);
  }

  [[nodiscard]] bool inGame() const { return game->engine().scenes().currentName() != scene_names::kRound; }

  // False from sending until the reply or a newly delivered record, so one record can't start two
  // requests.
  [[nodiscard]] bool canSend() const { return record && !recordSent && network->isConnected(); }

  // Sends the record; the reply drops it.
  void sendAuth(Finished finished, void (Analytics::*logSuccess)()) {
    // Set before the call, so that a reply clears it however soon it comes.
    recordSent = true;
    network->auth(record->toJson(),
                  scope->guard([this, finished = std::move(finished), logSuccess](const json& reply) {
                    // Dropped before `finished` runs, so a sign-in started from there isn't wiped
                    // afterwards. This holds for a refusal too: another try needs a new sign-in.
                    record.reset();
                    recordSent = false;
                    const auto parsed = AuthReply::read(reply);
                    if (finished) finished(parsed);
                    // Only an accepted reply is logged, under the event the caller chose, and only
                    // if there is an analytics object.
                    if (parsed) {
                      if (Analytics* analytics = game->analytics()) (analytics->*logSuccess)();
                    }
                  }));
  }
};

AuthHandler::AuthHandler(Game& game, NetworkFacade& network, FacebookHandler* facebook, GoogleHandler* google)
    : state_(std::make_unique<State>(
          State{&game, &network, facebook, google, game.engine().makeScope(), std::nullopt, nullptr})) {}

AuthHandler::~AuthHandler() = default;

void AuthHandler::facebook(CheckResult result, Failure failure) {
  state_->check(state_->facebook, std::move(result), std::move(failure));
}

void AuthHandler::google(CheckResult result, Failure failure) {
  state_->check(state_->google, std::move(result), std::move(failure));
}

bool AuthHandler::continueLogin(bool replace, Finished finished) {
  if (!state_->canSend()) return false;
  // Touched only after canSend, which makes sure that there is a record to write to.
  state_->record->replace = replace;
  state_->record->inGame = state_->inGame();
  state_->sendAuth(std::move(finished), &Analytics::login);
  return true;
}

bool AuthHandler::continueSignup(const std::string& username, Finished finished) {
  if (!state_->canSend()) return false;
  state_->record->username = username;
  state_->record->p.emplace(state_->game->settings().platform == Platform::Android ? "1" : "2");
  state_->record->inGame = state_->inGame();
  state_->sendAuth(std::move(finished), &Analytics::signUp);
  return true;
}

bool AuthHandler::holdsRecord() const {
  return state_->record.has_value();
}

}  // namespace varnolo::game
