/*
 * Runs sign-ins, graph requests and dialogs through the SDK one at a time. The public methods
 * build a Call and pass it to facebookRequest, which starts it, parks it in the waiting slot or
 * fails it; the SDK's events return through onEvent to complete, which runs the caller's function
 * and then tries the slot. Requests and dialogs without an access token are wrapped in a login
 * whose success callback starts them. The running call's id ties each listener to its own call.
 */
#include "game/account/facebook_manager.hpp"

#include <utility>
#include <vector>

#include "engine/engine.hpp"
#include "game/game.hpp"

namespace varnolo::game {
namespace {

using platform::SocialEvent;

const std::vector<std::string> kPermissions = {"email", "user_friends"};

// What an event of the SDK means for the running call.
enum class Outcome { None, Success, Failure };

Outcome outcomeOf(const SocialEvent& event) {
  switch (event.type) {
    case SocialEvent::Type::Session:
      if (event.phase == "login") return Outcome::Success;
      if (event.phase == "loginCancelled" || event.phase == "loginFailed") return Outcome::Failure;
      return Outcome::None;
    case SocialEvent::Type::Request:
    case SocialEvent::Type::Dialog:
      return event.isError ? Outcome::Failure : Outcome::Success;
    case SocialEvent::Type::Other:
      break;
  }
  // Other events can fail the running call but never complete it with success.
  if (event.isError || event.didComplete == false) return Outcome::Failure;
  return Outcome::None;
}

}  // namespace

FacebookManager::FacebookManager(Game& game, platform::SocialNetworkSdk* sdk)
    : game_(&game), sdk_(sdk), scope_(game.engine().makeScope()) {
  scope_->after(kStartDelayMs, [this] { start(); });
}

// Defined here because the header only forward-declares engine::Scope, and destroying the
// unique_ptr needs the complete type.
FacebookManager::~FacebookManager() = default;

void FacebookManager::start() {
  if (sdk_ == nullptr) return;
  // Calls keep failing until the SDK reports its start: canStart_ is set in this completion, not
  // when start() runs.
  sdk_->init(scope_->guard([this] {
    if (Analytics* analytics = game_->analytics()) analytics->init();
    canStart_ = true;
  }));
}

void FacebookManager::login(Callback callback, Errorback errorback) {
  facebookRequest({.kind = Kind::Login, .callback = std::move(callback), .errorback = std::move(errorback)},
                  false);
}

void FacebookManager::request(GraphRequest request, Callback callback, Errorback errorback) {
  // `errorback` is copied here, not moved, because the login below needs it as well: it hears of a
  // failed sign-in or of a failed request, whichever happens.
  Call call{.kind = Kind::Request,
            .callback = std::move(callback),
            .errorback = errorback,
            .request = std::move(request)};
  if (isLogined()) {
    facebookRequest(std::move(call), false);
    return;
  }
  // The request starts from inside the sign-in's completion, ahead of any waiting call.
  login(
      [this, call = std::move(call)](const SocialEvent&) mutable { facebookRequest(std::move(call), false); },
      std::move(errorback));
}

void FacebookManager::showDialog(std::string action, Parameters options, Callback callback,
                                 Errorback errorback) {
  Call call{.kind = Kind::Dialog,
            .callback = std::move(callback),
            .errorback = errorback,
            .action = std::move(action),
            .options = std::move(options)};
  if (isLogined()) {
    facebookRequest(std::move(call), false);
    return;
  }
  login(
      [this, call = std::move(call)](const SocialEvent&) mutable { facebookRequest(std::move(call), false); },
      std::move(errorback));
}

std::optional<std::string> FacebookManager::getAccessToken() const {
  if (sdk_ == nullptr || !canStart_) return std::nullopt;
  return sdk_->accessToken();
}

void FacebookManager::facebookRequest(Call call, bool fromSlot) {
  if (sdk_ == nullptr || !canStart_) {
    // Runs before facebookRequest returns; the empty event tells the caller that the SDK was not
    // ready.
    if (call.errorback) call.errorback(std::nullopt);
    return;
  }
  if (current_) {
    // A call from the slot stays there; any other takes the slot's place.
    if (!fromSlot) queue_ = std::move(call);
    return;
  }
  if (fromSlot) queue_.reset();
  // A fresh id per call lets onEvent tell late events apart: if a login ran as 1 and its request
  // as 2, an event from the login's listener still carries 1 and is ignored.
  const std::uint64_t id = ++processId_;
  currentId_ = id;
  current_ = std::move(call);
  sdk_->setListener(scope_->guard([this, id](const SocialEvent& event) { onEvent(id, event); }));
  switch (current_->kind) {
    case Kind::Login:
      sdk_->login(kPermissions);
      break;
    case Kind::Request:
      sdk_->request(current_->request.path, current_->request.method, current_->request.parameters);
      break;
    case Kind::Dialog:
      sdk_->showDialog(current_->action, current_->options);
      break;
  }
}

void FacebookManager::onEvent(std::uint64_t id, const SocialEvent& event) {
  // An event after its call completed (a second report of one session, say) completes nothing.
  if (!current_ || id != currentId_) return;
  switch (outcomeOf(event)) {
    case Outcome::None:
      return;
    case Outcome::Success:
      complete(false, event);
      return;
    case Outcome::Failure: {
      SocialEvent failed = event;
      // A cancelled login is recognised by its phase and may not be flagged as an error, so the
      // copy is marked for the errorback.
      failed.isError = true;
      complete(true, failed);
      return;
    }
  }
}

void FacebookManager::complete(bool failed, const SocialEvent& event) {
  // The call is moved out and current_ cleared before any callback runs, so that a callback can
  // start its own call at once; otherwise the request that follows a sign-in would land in the
  // waiting slot.
  Call done = std::move(*current_);
  current_.reset();
  if (failed) {
    if (done.errorback) done.errorback(event);
  } else if (done.callback) {
    done.callback(event);
  }
  // A callback may have started a call of its own; the waiting one then stays until that completes.
  if (queue_) facebookRequest(*queue_, true);
}

}  // namespace varnolo::game
