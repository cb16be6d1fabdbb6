#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/handle.hpp"
#include "engine/scene/scene.hpp"
#include "engine/time/scope.hpp"
#include "game/leaderboard/leaderboard_screen.hpp"
#include "game/round/in_game_screen.hpp"
#include "game/round/round_push.hpp"
#include "game/round/round_ui_state.hpp"
#include "game/screen_context.hpp"

namespace varnolo::game {

class BonusBanner;
class Game;
class HeartBar;
class PopUp;

// The scene on which rounds are played one after another. It builds the round screen, joins the running
// round (catching the drawing up), follows the server's pushes through each round's phases (replay, guessing,
// the end, the leaderboard and its countdown), fetches the next drawing during the countdown, and leaves for
// the menu or enters itself again (reconnecting) after a lost connection or a long suspend.
class RoundScene final : public engine::Scene {
 public:
  static constexpr double kInputLockMs = 400;
  static constexpr double kReplayLockMs = 300;
  static constexpr double kDrawingRetryMs = 3000;
  // A request made while the client is not connected is dropped and never answered, and a connection that
  // the client brings back by itself does not rebuild the scene: the drawing is asked for again when no
  // answer has come after this long, far longer than a live server takes.
  static constexpr double kDrawingReplyWaitMs = 10000;
  // The round's channel is joined by a notification, which is lost without a word when it never reaches the
  // server: until the channel's first push comes, the join is notified again after this long. A running round
  // and its countdown push to the channel every second.
  static constexpr double kChannelWaitMs = 10000;
  static constexpr double kHeartRefreshMs = 500;
  static constexpr double kBonusDelayMs = 200;
  static constexpr double kBonusShowMs = 2000;
  static constexpr double kNotGuessedMs = 5000;
  static constexpr double kReturnButtonDelayMs = 50;
  static constexpr double kMaintenanceDelayMs = 2000;
  static constexpr double kHooksAgainMs = 500;
  static constexpr double kLongSuspendSeconds = 40;
  static constexpr std::size_t kMinDrawingBytes = 500;
  static constexpr double kPrefetchFromSeconds = 35;
  static constexpr double kMaintenanceCheckSeconds = 20;
  static constexpr double kEndOfCountdownSeconds = 10;
  static constexpr std::int64_t kDefaultRateUsThreshold = 5;
  static constexpr std::int64_t kDefaultRateUsInterval = 3;
  static constexpr std::string_view kDrawingArchive = "drawing.zip";
  static constexpr std::string_view kLeaderLink = "leader";
  static constexpr std::string_view kCountdownText = "NEXT GAME STARTS IN : ";

  explicit RoundScene(Game& game);
  ~RoundScene() override;

  void create(const std::any& params) override;
  void destroy() override;

  // For tests: the scene's state.
  [[nodiscard]] InGameScreen* screen() const { return screen_.get(); }
  [[nodiscard]] LeaderboardScreen* leaderboard() const { return leaderBoardUI_.get(); }
  // The shop's dialog object; null until a leaderboard first opened it.
  [[nodiscard]] PopUp* shopDialog() const { return shopDialog_.get(); }
  [[nodiscard]] const RoundUiState& ui() const { return ui_; }
  [[nodiscard]] std::optional<double> roundSecondsLeft() const { return roundSecondsLeft_; }
  [[nodiscard]] std::optional<double> countdownSeconds() const { return countdownSeconds_; }
  [[nodiscard]] bool roundGuessed() const { return roundGuessed_; }
  [[nodiscard]] bool atTheEndUser() const { return atTheEndUser_; }

 private:
  enum class Road { LongSuspend, LostConnection, SignedIn, ReturnButton, Destroy };

  void startRoundScene();
  void setCallbackForOnChat();
  void fetchRoundDrawing();
  void loadDrawing(const std::string& link, const std::function<void(bool loaded)>& then);
  void joinRound(const nlohmann::json& drawingReply);
  void joinChannel();
  void onOtherUser(const nlohmann::json& reply);
  void setupHints(const std::optional<std::string>& answerFile, const std::optional<HintRecord>& hint);
  void createaLeaderBoard();
  [[nodiscard]] std::unique_ptr<LeaderboardScreen> newLeaderboard();
  void openShop();
  void changeHeartBarAxis(bool toLeaderboard);
  void buildFriendsRanking(const FriendsRanks& ranks);
  void onRoundMessage(const nlohmann::json& push);
  void onRoundStart(const round_push::RoundStart& push);
  void onProgress(const round_push::Progress& push);
  void onRoundEnd(const round_push::RoundEnd& push);
  void onReplayStart();
  void onVerdict(const round_push::Verdict& push);
  void onRanking(const round_push::Ranking& push);
  void onCountdown(const round_push::Countdown& push);
  void onFriendListChange(const round_push::FriendListChange& push);
  void prefetchNextDrawing(const std::string& link);
  void greyOutHintButton();
  void deleteProfilePicDatabase(const std::vector<std::string>& ids);
  void resumeFunction();
  void showAd();
  void showLoginPrompt();
  void leaveToMainMenu();
  void tearDownRound(Road road);
  void queueTask(std::function<void()> work);
  [[nodiscard]] std::string ownId() const;

  Game* game_;
  std::unique_ptr<ScreenContext> context_;
  std::unique_ptr<engine::Scope> scope_;
  RoundUiState ui_;
  std::unique_ptr<InGameScreen> screen_;
  std::unique_ptr<HeartBar> heartBarUI_;
  std::unique_ptr<BonusBanner> bonusUIClass_;
  std::unique_ptr<LeaderboardScreen> leaderBoardUI_;
  // The shop opened from a leaderboard's header: one dialog object for the scene, as the dialog lies above
  // the view and lives until it is closed or the round ends, across leaderboards.
  std::unique_ptr<PopUp> shopDialog_;
  bool tornDown_ = false;

  std::string ownId_;
  bool roundGuessed_ = false;
  bool timerRunning_ = false;
  std::optional<double> roundSecondsLeft_;
  std::optional<double> countdownSeconds_;
  bool leaderBoardPending_ = true;
  bool friendsRankPending_ = true;
  bool atTheEndUser_ = false;
  std::vector<std::string> lastTopGuessers_;
  double pauseTime_ = 0;
  std::optional<double> prevTime_;
  bool drawItLinkCalled_ = false;
  engine::Handle<engine::Group> friendsPanelGroup_;
  std::optional<InGameScreen::TimerAssets> timerAssets_;
  engine::Handle<engine::Group> leaderBoardGrp_;
  std::optional<LeaderboardScreen::Header> header_;
  std::optional<LeaderboardScreen::Bottom> bottom_;
  engine::Handle<engine::Group> frndRankAreaGrp_;
  engine::TaskId updateHeartCount_;
  // The drawing's asks, numbered; the first answer to any ask since the last answer taken is taken.
  engine::TaskId drawingWait_;
  std::uint64_t drawingAsks_ = 0;
  std::uint64_t drawingAnswered_ = 0;
  // Until the round's channel is heard from.
  engine::TaskId channelWait_;
  // The guest's sign-in dialog, while one is open.
  std::unique_ptr<PopUp> loginDialog_;
};

}  // namespace varnolo::game
