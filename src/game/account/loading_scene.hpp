#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/scene.hpp"
#include "engine/text/text.hpp"
#include "engine/time/scope.hpp"
#include "game/account/entry_records.hpp"

namespace varnolo::platform {
struct HttpResponse;
}  // namespace varnolo::platform

namespace varnolo::game {

class Game;
class LoadingNetwork;
class PlayerState;
struct EntryReply;

// The first scene: the splash picture, an endless loading strip and a status line. Once the game has a
// network it reads the status file, connects (probing first, under a watchdog), fills the player state from
// the entry details, fetches the chat backlog, the weekly challenge, the leaderboard file and the friends'
// missing pictures, and then goes to the main menu, once.
class LoadingScene final : public engine::Scene {
 public:
  static constexpr double kAnalyticsDelayMs = 5500;
  static constexpr double kDotIntervalMs = 1000;
  static constexpr int kDotTicks = 50;
  static constexpr int kDotsBeforeReset = 4;
  static constexpr float kStripScale = 0.5f;
  static constexpr float kStripHeightFraction = 0.92f;
  static constexpr float kStatusSize = 60;
  static constexpr float kStatusAboveBottom = 95;
  // The strips move this far to the right at every frame.
  static constexpr double kStripUnitsPerFrame = 2;

  static constexpr double kWatchdogMs = 10000;
  static constexpr double kCheckAfterTroubleMs = 1000;
  static constexpr double kCheckAfterNoInternetMs = 2000;
  static constexpr double kRetryAfterCheckMs = 1000;
  static constexpr double kMaintenanceDelayMs = 2000;
  // Rate-us pacing when the status file gives none.
  static constexpr std::int64_t kDefaultRateUsThreshold = 10;
  static constexpr std::int64_t kDefaultRateUsInterval = 5;

  static constexpr std::string_view kConnecting = "Connecting to server";
  static constexpr std::string_view kConnected = "Connected";
  static constexpr std::string_view kCannotConnect = "Can't connect to server!";
  static constexpr std::string_view kChecking = "Checking internet connection...";
  static constexpr std::string_view kNoInternet = "Not connected to Internet!";
  static constexpr std::string_view kGettingReady = "Getting things ready\u2026";

  // The player's own picture, in the temporary directory.
  static constexpr std::string_view kOwnPictureFile = "pic";

  explicit LoadingScene(Game& game);

  void create(const std::any& params) override;
  void destroy() override;

  // Runs the connection once the game has a network and a player state; the game calls it when its network
  // arrives after the scene was made. Later calls do nothing.
  void start();

  void setStatus(const std::string& text);
  [[nodiscard]] std::string status() const;

 private:
  enum class ChallengeWay { A, B };

  void startDots();
  void onStatusFile(const platform::HttpResponse& response);
  void connectWithRetry();
  void onJoined(const EntryReply& reply);
  void applyDetails(const EntryDetails& details);
  void fetchBacklog();
  void challengeStep(const EntryDetails& details);
  void fetchChallenge(const ProgressRecord& progress, ChallengeWay way);
  void leaderboardStep();
  void picturesStep();
  void goToMainMenu();

  Game* game_;
  std::unique_ptr<engine::Scope> scope_;
  engine::Handle<engine::Text> status_;
  int dots_ = 0;
  engine::TaskId dotTimer_;
  bool started_ = false;
  bool waiting_ = false;
  bool leaving_ = false;
  // Numbers the connection attempts, so that a watchdog only gives up its own.
  std::uint64_t attempt_ = 0;
  // Friends' picture downloads still running.
  std::size_t picturesLeft_ = 0;
};

}  // namespace varnolo::game
