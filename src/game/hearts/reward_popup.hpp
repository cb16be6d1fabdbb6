#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/time/scope.hpp"
#include "game/screen_context.hpp"

namespace varnolo::game {

// The pop-up that announces hearts the player earned: for giving every gift heart away, or for a rewarded
// video. It darkens the screen, plays the reward animation with the amount and a sentence, and goes by
// itself after five seconds; from two seconds on a touch dismisses it. Each screen that shows it has its own.
class RewardPopup {
 public:
  static constexpr std::string_view kHeartReward = "heartreward";
  static constexpr std::string_view kAdReward = "adreward";
  static constexpr double kTouchableAfterMs = 2000;
  static constexpr double kShownMs = 5000;

  explicit RewardPopup(const ScreenContext& context);
  RewardPopup(const RewardPopup&) = delete;
  RewardPopup& operator=(const RewardPopup&) = delete;
  ~RewardPopup();

  // Shows "x" and the amount (nothing counts as 0) and the sentence of `kind`.
  void createRewardPOPUP(std::optional<std::int64_t> amount, std::string_view kind);
  // Removes the pop-up at once.
  void removeAnimation();
  [[nodiscard]] bool showing() const;
  // The pop-up's group while it shows.
  [[nodiscard]] engine::Handle<engine::Group> group() const;

 private:
  const ScreenContext* context_;
  std::unique_ptr<engine::Scope> scope_;
};

}  // namespace varnolo::game
