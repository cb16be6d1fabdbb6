#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/text/text.hpp"
#include "engine/time/scope.hpp"
#include "engine/widgets/button.hpp"
#include "game/foundation/texture_manager.hpp"
#include "game/screen_context.hpp"

namespace varnolo::game {

class PopUp;
class RewardPopup;

namespace reward_video_frames {
inline constexpr FrameRef kUp{Atlas::MainMenu, "rewardedadsup"};
inline constexpr FrameRef kDown{Atlas::MainMenu, "rewardedadsdown"};
inline constexpr FrameRef kHeart{Atlas::MainMenu, "hourlyheart"};
inline constexpr std::array kAll{kUp, kDown, kHeart};
}  // namespace reward_video_frames

// The menu's rewarded-video button: 50 hearts for a video, then a cooldown the server sets. A video watched
// while the game was offline is remembered in the preferences and claimed later with `reward`.
class RewardVideoButton {
 public:
  static constexpr std::int64_t kRewardHearts = 50;
  // The cooldown before the store knows one.
  static constexpr double kDefaultCooldownSeconds = 1800;
  static constexpr double kTickMs = 1000;
  static constexpr std::string_view kAmount = "x50";
  static constexpr std::string_view kFreeHearts = "Free Hearts";
  static constexpr std::string_view kNextReward = "Next Reward";

  // The button's parts; all empty before `rewardButtonUI`.
  struct Parts {
    engine::Handle<engine::Button> rewardBtn;
    engine::Handle<engine::Image> rewardHeart;
    engine::Handle<engine::Text> rewardAmount;
    engine::Handle<engine::Text> freeHearts;
    engine::Handle<engine::Text> nextRewardTxt;
    engine::Handle<engine::Text> nextRewardTimer;
  };

  explicit RewardVideoButton(const ScreenContext& context);
  RewardVideoButton(const RewardVideoButton&) = delete;
  RewardVideoButton& operator=(const RewardVideoButton&) = delete;
  ~RewardVideoButton();

  // Builds the button around (x, y) in `group`, available or cooling down; a button built before goes.
  void rewardButtonUI(engine::Group& group, float x, float y);
  // Claims a watched video's reward from the server; nothing while not connected, and the pending mark then
  // stays for the next claim. An accepted reply sets the cooldown and clears the mark, even once the button
  // is gone; a refusal (a reply with `code`, or no record) keeps the mark and shows nothing. False when no
  // claim went out.
  bool reward();
  // Starts the button's countdown from the stored cooldown.
  void startTimerForReward();
  // Shows the button available.
  void restartReward();
  // Stops the button's countdown; its owner calls it when the button goes.
  void clearTimer();
  // The press: shows a video and handles its outcome.
  void watchRewardedAd();

  [[nodiscard]] const Parts& parts() const { return parts_; }
  [[nodiscard]] const RewardPopup& rewardPopup() const { return *popup_; }
  // The no-videos notice while it is open; null otherwise.
  [[nodiscard]] const PopUp* noVideoNotice() const;

 private:
  void showCoolingDown();
  void showClaimed(bool accepted);
  void onVideoOutcome(std::optional<bool> rewarded);
  void onNoVideo();
  void restoreSuspendHook();

  const ScreenContext* context_;
  std::unique_ptr<engine::Scope> scope_;
  std::shared_ptr<AtlasTexture> mainMenu_;
  std::unique_ptr<RewardPopup> popup_;
  std::unique_ptr<PopUp> noVideo_;
  Parts parts_;
  engine::TaskId countdown_;
  double left_ = 0;
};

}  // namespace varnolo::game
