#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/scene/scene.hpp"
#include "engine/text/text.hpp"
#include "engine/time/scope.hpp"
#include "game/dialogs/social_link_dialog.hpp"
#include "game/foundation/spinner.hpp"
#include "game/game.hpp"
#include "game/menu/main_menu_view.hpp"
#include "game/menu/menu_pages.hpp"
#include "game/menu/profile_badge.hpp"
#include "game/scene_params.hpp"
#include "game/screen_context.hpp"

namespace varnolo::game {

class Game;
class HeartBar;
class HeartGifting;
class PopUp;
class RewardVideoButton;

// A push of the lobby, read once. Only the first kind that a push matches counts.
struct LobbyPush {
  enum class Kind { None, SentHearts, AddAsFriend, BlockFriend, Unfriend, FriendRequest, PrivateMessage };
  Kind kind = Kind::None;
  std::optional<std::string> uid;  // whom a friend-list change is for
  std::optional<std::int64_t> hearts;
  std::optional<std::vector<std::string>> friends;
  std::optional<std::vector<std::string>> pending;

  static LobbyPush read(const nlohmann::json& push);
};

// Runs the connect procedure; `done` once the game is joined and the player's state refilled.
using ConnectRun = std::function<void(std::function<void()> done)>;

// The lobby between the loading scene and the rounds: it builds the menu through its view, keeps the
// statistics and heart counter current, applies the lobby's pushes to the player's store, reconnects after a
// lost connection and starts a round from the play button. Its timers and replies run in its own scope.
class MainMenuScene final : public engine::Scene {
 public:
  static constexpr double kTopGuessersRefreshMs = 30000;
  static constexpr double kHeartCountMs = 500;
  static constexpr float kBarX = 0.04f;
  static constexpr float kBarY = 0.12f;
  static constexpr float kShopFromRight = 200;
  static constexpr float kShopY = 0.91f;
  static constexpr float kHeartX = 0.07f;
  static constexpr float kHeartY = 0.05f;
  static constexpr float kRewardFromRight = 200;
  static constexpr float kRewardY = 0.08f;
  static constexpr std::string_view kReconnecting = "Reconnecting...";
  static constexpr float kReconnectTextSize = 40;
  static constexpr float kReconnectSpinnerLeft = 105;
  static constexpr float kReconnectTextRight = 72;
  static constexpr float kReconnectAboveBottom = 70;
  static constexpr float kReconnectShiftLeft = 38;
  // Where the hearts given to a top guesser fly from, relative to the row's avatar frame.
  static constexpr Vec2 kHeartAnimationOffset{60, 30};

  // `context` names the services the menu uses; `connect` runs the connect procedure over its network;
  // `signIn` is the social sign-in that links the player's picture (none: linking fails).
  MainMenuScene(const ScreenContext& context, ConnectRun connect, SocialSignIn signIn = {});
  // The scene over the game's services and server link. Throws std::logic_error when the game has no server
  // link, player state or textures, which the menu cannot do without.
  static std::unique_ptr<MainMenuScene> make(Game& game);
  MainMenuScene(const MainMenuScene&) = delete;
  MainMenuScene& operator=(const MainMenuScene&) = delete;
  ~MainMenuScene() override;

  void create(const std::any& params) override;
  void destroy() override;

  // Fills the statistics, the analytics user properties and the badge's name and frame from the store.
  void refreshProfileStats();
  void fetchProfileData();
  void fetchProgressData();
  // Downloads the leaderboard file and rebuilds the top-guessers page; a failed download changes nothing.
  void refreshTopGuessers();
  void registerLobbyCallbacks();
  void onLobbyMessage(const nlohmann::json& push);
  // Shows the reconnect indicator in place of the play button, runs the connect procedure and restores the
  // menu; then `continuation`.
  void reconnectFromMenu(std::function<void()> continuation = {});
  // The play button's action: once the network answers and the client is joined, the menu goes and the
  // round comes; otherwise a reconnection first.
  void startGame();
  void openShop();
  void onBadgeTouch(const engine::TouchEvent& event);
  // One heart for a top guesser.
  void sendLoveBtn(const TopGuesserHeart& tap);
  // Restarts the gift-heart bar's refill countdown.
  void createTimerForHeartsLocally(std::function<void()> onRefilled = {});

  [[nodiscard]] bool playBtnFlag() const { return playBtnFlag_; }
  [[nodiscard]] bool reconnecting() const { return indicator_.alive(); }
  [[nodiscard]] MainMenuView* menuView() const { return view_.get(); }
  [[nodiscard]] HeartBar* heartBar() const { return heartBar_.get(); }
  [[nodiscard]] const std::optional<StatsTextRecord>& stats() const { return stats_; }
  [[nodiscard]] const BadgeRecord& badge() const;
  [[nodiscard]] const HeartCounter& heartCounter() const { return heartCounter_; }
  // The dialog object the menu opened last (the shop, the sign-in); null before the first.
  [[nodiscard]] PopUp* popUp() const { return popUp_.get(); }

 private:
  void installSystemHooks();
  void showHeartCount();
  void claimPendingReward();
  void leaveForRound();
  // The menu's teardown, for the round or for good; each step does nothing the second time.
  void beforeRemove();
  // The menu's listener set and its suspend and resume hooks, after a flow that replaced them.
  void giveMenuBack();

  // The exit question of the back key, while the menu exists.
  class ExitOpener final : public ExitDialogOpener {
   public:
    explicit ExitOpener(const ScreenContext& context);
    ExitOpener(const ExitOpener&) = delete;
    ExitOpener& operator=(const ExitOpener&) = delete;
    ~ExitOpener() override;
    void openExitDialog(const platform::KeyEvent& key) override;

   private:
    const ScreenContext* context_;
    std::unique_ptr<PopUp> dialog_;
  };

  ScreenContext context_;
  ConnectRun connect_;
  SocialSignIn signIn_;
  std::unique_ptr<engine::Scope> scope_;
  std::unique_ptr<MainMenuView> view_;
  std::unique_ptr<HeartBar> heartBar_;
  std::unique_ptr<RewardVideoButton> rewardButton_;
  std::unique_ptr<HeartGifting> gifting_;
  std::unique_ptr<PopUp> popUp_;
  std::unique_ptr<ExitOpener> exitOpener_;
  std::optional<StatsTextRecord> stats_;
  engine::Handle<engine::Group> badgeGroup_;
  HeartCounter heartCounter_;
  engine::Handle<engine::Group> indicator_;
  std::unique_ptr<Spinner> indicatorSpinner_;
  engine::TaskId topGuessersTimer_;
  engine::TaskId heartCountTimer_;
  bool playBtnFlag_ = true;
};

}  // namespace varnolo::game
