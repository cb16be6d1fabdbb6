#include "game/hearts/heart_bar.hpp"

namespace varnolo::game {

// The bar's hearts, gift box and refill countdown come with heart gifting; until then the bar is its group.

HeartBar::HeartBar(const ScreenContext& context) {
  (void)context;
}

HeartBar::~HeartBar() {
  clear();
}

bool HeartBar::createHeartBar(engine::Group& parent, float x, float y) {
  if (grp_.lock()) return false;
  grp_ = parent.add<engine::Group>();
  grp_->setPosition(x, y);
  return true;
}

void HeartBar::clear() {
  clearTimer();
  if (auto grp = grp_.lock()) grp->removeFromParent();
  grp_ = {};
}

void HeartBar::clearTimer() {
  onRefilled_ = {};
}

void HeartBar::startTimerForNoHearts(std::function<void()> onRefilled) {
  onRefilled_ = std::move(onRefilled);
}

void HeartBar::resetHeartBar() {}

std::optional<std::int64_t> HeartBar::getTheRemainTime() const {
  return std::nullopt;
}

}  // namespace varnolo::game
