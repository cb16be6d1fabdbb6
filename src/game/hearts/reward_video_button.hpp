#pragma once

#include <memory>

#include "engine/display/group.hpp"
#include "engine/time/scope.hpp"
#include "game/screen_context.hpp"

namespace varnolo::game {

// The menu's rewarded-video button: 50 hearts for a video, then a cooldown the server sets. A video watched
// while the game was offline is remembered in the preferences and claimed later with `reward`.
class RewardVideoButton {
 public:
  explicit RewardVideoButton(const ScreenContext& context);
  RewardVideoButton(const RewardVideoButton&) = delete;
  RewardVideoButton& operator=(const RewardVideoButton&) = delete;
  ~RewardVideoButton();

  // Builds the button around (x, y) in `group`, available or cooling down.
  void rewardButtonUI(engine::Group& group, float x, float y);
  // Claims a watched video's reward from the server; nothing while not connected, and the pending mark then
  // stays for the next claim. The reply sets the cooldown and clears the mark.
  void reward();
  // Stops the button's countdown; its owner calls it when the button goes.
  void clearTimer();

 private:
  const ScreenContext* context_;
  std::unique_ptr<engine::Scope> scope_;
};

}  // namespace varnolo::game
