#include "game/hearts/reward_video_button.hpp"

#include <nlohmann/json.hpp>

#include "engine/engine.hpp"
#include "game/account/player_state.hpp"
#include "game/foundation/preferences.hpp"
#include "game/game.hpp"
#include "game/network/network_facade.hpp"
#include "game/network/routes.hpp"

namespace varnolo::game {

// The button itself, its countdown, the video and the reward pop-up come with the rewarded videos; until then
// only the claim of a video watched earlier exists.

RewardVideoButton::RewardVideoButton(const ScreenContext& context)
    : context_(&context), scope_(context.engine.makeScope()) {}

RewardVideoButton::~RewardVideoButton() = default;

void RewardVideoButton::rewardButtonUI(engine::Group& group, float x, float y) {
  (void)group;
  (void)x;
  (void)y;
}

void RewardVideoButton::reward() {
  const auto& id = context_->player.localId();
  if (!context_->network.isConnected() || !id) return;
  context_->network.request(routes::kGiveVideoReward, nlohmann::json{{"uid", *id}, {"from", *id}},
                            scope_->guard([context = context_](const nlohmann::json& reply) {
                              std::optional<double> seconds;
                              if (reply.is_object()) {
                                if (const auto it = reply.find("sec"); it != reply.end() && it->is_number()) {
                                  seconds = it->get<double>();
                                }
                              }
                              context->player.setRewardVideoSeconds(seconds);
                              context->game.backToExit = true;
                              context->game.preferences().save(preference_keys::kAdWatched, 0);
                            }));
}

void RewardVideoButton::clearTimer() {}

}  // namespace varnolo::game
