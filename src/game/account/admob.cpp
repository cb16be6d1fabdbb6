#include "game/account/admob.hpp"

namespace varnolo::game {

Admob::Admob(Game& game, platform::RewardedVideoSdk* sdk) : game_(&game), lib_(sdk) {}

Admob::~Admob() = default;

void Admob::showRewarded(Success cb, Failure eb) {
  (void)cb;
  if (eb) eb();
}

void Admob::hide() {}

void Admob::listener(const platform::AdEvent& event) {
  (void)event;
}

void Admob::callSuccess(std::optional<bool> value) {
  (void)value;
}

void Admob::callFailure() {}

void Admob::loadRewarded() {}

}  // namespace varnolo::game
