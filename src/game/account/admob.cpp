/*
 * Turns the events of the advertising SDK into a single answer for each pending request.
 * showRewarded stores two callbacks, and the first Reward, Closed or Failed event takes both and
 * calls one. Videos are loaded ahead: once the SDK has started, after each reward, and when a
 * request finds none ready.
 */
#include "game/account/admob.hpp"

#include <utility>

#include "game/game.hpp"

namespace varnolo::game {

Admob::Admob(Game& game, platform::RewardedVideoSdk* sdk) : game_(&game), lib_(sdk) {
  if (lib_ == nullptr) return;
  const GameSettings& settings = game_->settings();
  platform::RewardedVideoSdk::Options options;
  options.appId = settings.isIos() ? settings.admobAppIdIos : settings.admobAppIdAndroid;
  options.testMode = false;
  // The SDK outlives this object and may still report afterwards. The token expires with the
  // object, so `this` isn't touched then.
  lib_->init(options, [weak = std::weak_ptr<int>(alive_), this](const platform::AdEvent& event) {
    if (!weak.expired()) listener(event);
  });
}

Admob::~Admob() = default;

void Admob::showRewarded(Success cb, Failure eb) {
  cb_ = std::move(cb);
  eb_ = std::move(eb);
  if (lib_ != nullptr && lib_->isLoaded()) {
    lib_->show();
    return;
  }
  loadRewarded();
  callFailure();
}

void Admob::hide() {
  if (lib_ != nullptr) lib_->hide();
}

void Admob::listener(const platform::AdEvent& event) {
  using Phase = platform::AdEvent::Phase;
  switch (event.phase) {
    case Phase::Init:
      loadRewarded();
      break;
    case Phase::Reward:
      // The callbacks are used up here, so a Closed that follows, with no new request in between,
      // answers nobody.
      callSuccess(true);
      loadRewarded();
      break;
    case Phase::Closed:
      callSuccess(std::nullopt);
      break;
    case Phase::Failed:
      callFailure();
      break;
    case Phase::Loaded:
      break;
  }
}

void Admob::callSuccess(std::optional<bool> value) {
  // Both are taken before the call, which may ask for the next video.
  auto cb = std::exchange(cb_, nullptr);
  eb_ = nullptr;
  if (cb) cb(value);
}

void Admob::callFailure() {
  // A failure with no request pending, as when a video loads ahead, finds both empty and does
  // nothing.
  auto eb = std::exchange(eb_, nullptr);
  cb_ = nullptr;
  if (eb) eb();
}

void Admob::loadRewarded() {
  if (lib_ == nullptr) return;
  const GameSettings& settings = game_->settings();
  platform::RewardedVideoSdk::LoadOptions options;
  options.adUnitId = settings.isIos() ? settings.admobRewardedUnitIos : settings.admobRewardedUnitAndroid;
  // On iOS every request asks for child-safe ads.
  options.childSafe = settings.isIos();
  lib_->load(options);
}

}  // namespace varnolo::game
