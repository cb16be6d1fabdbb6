#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/time/scope.hpp"
#include "game/hearts/reward_popup.hpp"
#include "game/screen_context.hpp"
#include "platform/geometry.hpp"

namespace varnolo::game {

class HeartAnimation;
class HeartBar;

// Heart gifting from a heart button: taps gather into one batch per screen, sent one second after the last.
// The screen's differences are parameters: where the hearts-sent animation plays and the analytics name.
//
// The batch and its reply outlive the screen: hearts given just before it goes are still sent, and a reply
// that comes later still stores the refill time and the heart total. What is shown (the reward amount, the
// bar's countdown, the heart counter) is touched only while its owner still exists.
class HeartGifting {
 public:
  static constexpr double kTapGuardMs = 200;
  static constexpr double kBatchMs = 1000;
  static constexpr double kHideBarMs = 5000;
  static constexpr double kFadeBarMs = 700;
  static constexpr double kNoHeartBlinkMs = 100;
  static constexpr std::int64_t kDefaultReward = 10;

  // `onHearts` gets the player's new heart total from a reply (the menu's counter); it runs only while this
  // object exists.
  explicit HeartGifting(const ScreenContext& context, std::function<void(std::int64_t)> onHearts = {});
  HeartGifting(const HeartGifting&) = delete;
  HeartGifting& operator=(const HeartGifting&) = delete;
  ~HeartGifting();

  struct Tap {
    std::string receiver;
    engine::Handle<engine::Group> animationParent;  // may be gone by the time the tap is handled
    Vec2 animationAt;
    std::string_view analyticsName;  // a constant: the guard's delayed gift reads it later
  };
  // One tap of a heart button, shown on `bar`.
  void sendLoveBtn(const Tap& tap, HeartBar& bar);

  // Hearts tapped since the last batch went out, by receiver.
  [[nodiscard]] const std::map<std::string, std::int64_t>& pending() const;
  // The amount of the next reward pop-up; none before the first reply.
  [[nodiscard]] const std::optional<std::int64_t>& rewardValueHeart() const { return rewardValueHeart_; }
  [[nodiscard]] const RewardPopup& rewardPopup() const { return reward_; }

 private:
  struct Outbox;
  void giveHeart(const Tap& tap, HeartBar& bar);
  void restartHideTimer(HeartBar& bar);

  const ScreenContext* context_;
  std::function<void(std::int64_t)> onHearts_;
  // The screen's own work: the tap guard, the bar's hiding and fade, the animations.
  std::unique_ptr<engine::Scope> scope_;
  std::shared_ptr<Outbox> outbox_;
  engine::TaskId timerHeart_;
  engine::TaskId timerForHeartBar_;
  engine::TaskId fadeTrans_;
  std::optional<std::int64_t> rewardValueHeart_;
  RewardPopup reward_;
  std::vector<std::unique_ptr<HeartAnimation>> animations_;
};

}  // namespace varnolo::game
