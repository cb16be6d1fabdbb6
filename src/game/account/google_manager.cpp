/*
 * Gives callers sign-in results and server codes through listeners, even when the SDK pointer is
 * null. getAuthCode asks for the code directly when the SDK is connected and otherwise goes
 * through login, which starts the SDK first while init_ is still false. A reconnect error leads
 * from getAuthCode back to loginThenCode, bounded by retries_. Callbacks and delays pass through
 * scope_, which ties them to the manager's life.
 */
#include "game/account/google_manager.hpp"

#include <utility>

#include "engine/engine.hpp"
#include "game/game.hpp"

namespace varnolo::game {

using platform::GameServicesEvent;

namespace {

void answer(const GoogleManager::Listener& listener, const GameServicesEvent& event) {
  // Calling an empty std::function throws, so this test is what lets a caller leave a listener
  // out.
  if (listener) listener(event);
}

}  // namespace

GoogleManager::GoogleManager(Game& game, platform::GameServicesSdk* sdk)
    : sdk_(sdk), scope_(game.engine().makeScope()) {
  init();
}

GoogleManager::~GoogleManager() = default;

void GoogleManager::init() {
  if (sdk_ == nullptr) return;
  sdk_->init(scope_->guard([this](const GameServicesEvent& event) {
    // A failed start leaves init_ false, and the next login then starts the SDK again.
    if (!event.isError) init_ = true;
  }));
}

void GoogleManager::login(bool userInitiated, Listener done) {
  if (sdk_ == nullptr) {
    failLater(std::move(done), std::string(kNoPluginMessage));
    return;
  }
  if (init_) {
    signIn(userInitiated, std::move(done));
    return;
  }
  sdk_->init(scope_->guard([this, userInitiated, done = std::move(done)](const GameServicesEvent& event) {
    if (event.isError) {
      answer(done, event);
      return;
    }
    init_ = true;
    signIn(userInitiated, done);
  }));
}

void GoogleManager::signIn(bool userInitiated, Listener done) {
  sdk_->login(userInitiated, scope_->guard([done = std::move(done)](const GameServicesEvent& event) {
    answer(done, event);
  }));
}

void GoogleManager::getAuthCode(const std::string& serverId, Listener done, Listener failed) {
  if (sdk_ == nullptr) {
    failLater(std::move(failed), std::string(kNoPluginMessage));
    return;
  }
  if (!sdk_->connected()) {
    loginThenCode(serverId, std::move(done), std::move(failed));
    return;
  }
  scope_->after(kCodeDelayMs, [this, serverId, done = std::move(done), failed = std::move(failed)] {
    sdk_->getServerAuthCode(
        serverId, scope_->guard([this, serverId, done, failed](const GameServicesEvent& event) {
          // The count is shared by all calls: with retries_ at 2 this error still logs out and
          // tries again, while at 3 it goes to `failed` like other errors.
          if (event.isError && event.errorMessage == kReconnectRequired && retries_ < kMaxReconnectRetries) {
            ++retries_;
            sdk_->logout();
            scope_->after(kReconnectDelayMs,
                          [this, serverId, done, failed] { loginThenCode(serverId, done, failed); });
          } else if (event.isError) {
            answer(failed, event);
          } else {
            answer(done, event);
          }
        }));
  });
}

void GoogleManager::loginThenCode(const std::string& serverId, Listener done, Listener failed) {
  login(true,
        [this, serverId, done = std::move(done), failed = std::move(failed)](const GameServicesEvent& event) {
          if (event.isError) {
            answer(failed, event);
          } else {
            getAuthCode(serverId, done, failed);
          }
        });
}

void GoogleManager::failLater(Listener listener, std::string message) {
  // Posted even with no delay, so that the listener never runs inside the caller's own call.
  scope_->after(0, [listener = std::move(listener), message = std::move(message)] {
    answer(listener, GameServicesEvent{.isError = true, .errorMessage = message});
  });
}

}  // namespace varnolo::game
