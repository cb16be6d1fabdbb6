#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/time/scope.hpp"
#include "game/screen_context.hpp"

namespace varnolo::game {

// The pop-up that announces hearts the player earned: for giving every gift heart away, or for a rewarded
// video. It darkens the screen, plays the reward animation with the amount and a sentence, and goes by
// itself after five seconds; from two seconds on a touch dismisses it. Each screen that shows it has its own.
// While one shows the back key offers no exit; the last one to go gives the key back.
class RewardPopup {
 public:
  static constexpr std::string_view kHeartReward = "heartreward";
  static constexpr std::string_view kAdReward = "adreward";
  static constexpr double kTouchableAfterMs = 2000;
  static constexpr double kShownMs = 5000;
  static constexpr double kTextsAfterMs = 10;
  static constexpr double kAnimationAfterMs = 50;

  explicit RewardPopup(const ScreenContext& context);
  RewardPopup(const RewardPopup&) = delete;
  RewardPopup& operator=(const RewardPopup&) = delete;
  // Takes its pop-ups away; the back key stays as it is.
  ~RewardPopup();

  // Shows "x" and the amount (nothing counts as 0) and the sentence of `kind`. A pop-up already showing
  // stays and still goes by its own touch or time.
  void createRewardPOPUP(std::optional<std::int64_t> amount, std::string_view kind);
  // Removes every pop-up of this object at once.
  void removeAnimation();
  [[nodiscard]] bool showing() const { return !shown_.empty(); }
  // The newest pop-up's group while it shows.
  [[nodiscard]] engine::Handle<engine::Group> group() const;
  // The animation the newest pop-up plays; none before it starts or without one.
  [[nodiscard]] std::optional<std::string> animation() const;
  // The sentence's ending and the animation of a kind.
  [[nodiscard]] static std::string_view sentenceEnding(std::string_view kind);
  [[nodiscard]] static std::string_view animationName(std::string_view kind);

 private:
  struct Shown;
  void createAnimation(Shown& shown, std::string_view animation);
  void remove(const Shown* shown);

  const ScreenContext* context_;
  std::vector<std::unique_ptr<Shown>> shown_;
};

}  // namespace varnolo::game
