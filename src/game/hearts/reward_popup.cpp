#include "game/hearts/reward_popup.hpp"

namespace varnolo::game {

RewardPopup::RewardPopup(const ScreenContext& context)
    : context_(&context), scope_(context.engine.makeScope()) {}

RewardPopup::~RewardPopup() = default;

void RewardPopup::createRewardPOPUP(std::optional<std::int64_t> amount, std::string_view kind) {
  (void)amount;
  (void)kind;
}

void RewardPopup::removeAnimation() {}

bool RewardPopup::showing() const {
  return false;
}

engine::Handle<engine::Group> RewardPopup::group() const {
  return {};
}

}  // namespace varnolo::game
