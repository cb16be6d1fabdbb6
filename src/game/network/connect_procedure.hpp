#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/account/entry_records.hpp"
#include "game/network/game_server_client.hpp"

namespace varnolo::engine {
class Scope;
}  // namespace varnolo::engine

namespace varnolo::game {

class NetworkFacade;
class PlayerState;
struct ChatMessage;

// The status file on the file store: maintenance, builds and the rate-us pacing. Absent or mistyped members
// are empty.
struct StatusFile {
  bool test = false;                   // maintenance
  std::optional<std::int64_t> build;   // above the game's version: the game must be updated
  std::optional<std::int64_t> oBuild;  // above the game's version: an update is offered
  std::optional<std::int64_t> iosThreshold;
  std::optional<std::int64_t> iosInterval;
  std::optional<std::int64_t> androidThreshold;
  std::optional<std::int64_t> androidInterval;

  // Nothing when the body is not a JSON record.
  static std::optional<StatusFile> read(std::string_view body);
};

enum class StatusDecision { Connect, OfferUpdate, MandatoryUpdate, Maintenance };
// What the status file asks of a game at `versionCode`; no file means connecting without the checks.
[[nodiscard]] StatusDecision decide(const std::optional<StatusFile>& status, std::int64_t versionCode);

// A pushed private message. `read` gives nothing for any other push.
struct PrivateMessagePush {
  std::string senderId;
  std::string text;
  std::optional<std::string> uid;  // the receiver, when the push names one

  static std::optional<PrivateMessagePush> read(const nlohmann::json& push);
};
// The history record of a private push, or nothing when it names a receiver other than `localId`.
[[nodiscard]] std::optional<ChatMessage> acceptPrivateMessage(const nlohmann::json& push,
                                                              const std::optional<std::string>& localId);

// Takes the game from any network state to a joined server with a refilled player state: teardown, a
// reachable file store, the status file's checks, connection attempts under a watchdog, the entry details,
// the chat backlog, the weekly challenge's archive and the leaderboard file, then `done`.
class ConnectProcedure {
 public:
  static constexpr double kProbeRetryMs = 1000;
  static constexpr double kMaintenanceDelayMs = 2000;
  static constexpr double kWatchdogMs = 5000;

  static constexpr std::string_view kMandatoryTitle = "Mandatory Update";
  static constexpr std::string_view kMandatoryText =
      "Please update the game to continue playing.\n                                     Thanks!";

  // The file store's paths, under its base address, and the names of the files in the temporary directory.
  static constexpr std::string_view kStatusPathIos = "vrnkeyfile/fileios.txt";
  static constexpr std::string_view kStatusPath = "vrnkeyfile/key.txt";
  static constexpr std::string_view kLeaderboardPath = "leaderboard/leaderboard.txt";
  static constexpr std::string_view kLeaderboardFile = "leaderboard.txt";
  static constexpr std::string_view kChallengeArchive = "challenge.zip";
  // Its presence counts as the archive being extracted.
  static constexpr std::string_view kChallengeFirstTile = "Weeklyimage_01.png";

  ConnectProcedure(NetworkFacade& network, PlayerState& state);
  ConnectProcedure(const ConnectProcedure&) = delete;
  ConnectProcedure& operator=(const ConnectProcedure&) = delete;
  ~ConnectProcedure();

  // Starts a run and returns at once. `done` runs once, after the leaderboard file, with the private-message
  // set installed; never when the run ends in maintenance or a mandatory update. A run started while another
  // is unfinished takes it over: the earlier run stops, and its `done` runs with the new one's.
  void connect(std::function<void()> done);

  // The details of the latest accepted entry.
  [[nodiscard]] const std::optional<EntryDetails>& details() const { return details_; }
  void setDetails(std::optional<EntryDetails> details) { details_ = std::move(details); }

  // The private-message set of a joined game: stores every private push in its sender's history.
  [[nodiscard]] NetworkListeners privateMessageListeners();

 private:
  void waitForFileStore();
  void onStatusReply(const platform::HttpResponse& response);
  void attempt();
  void onJoined(const EntryReply& reply);
  void applyDetails(const EntryDetails& details);
  void fetchBacklog();
  void challengeStep(const EntryDetails& details);
  void fetchChallenge(const std::string& link);
  void leaderboardStep();
  void finish();

  NetworkFacade* network_;
  PlayerState* state_;
  // Outlives the runs: the private-message set.
  std::unique_ptr<engine::Scope> life_;
  // One run's timers, probes and replies; a new run resets it.
  std::unique_ptr<engine::Scope> run_;
  std::vector<std::function<void()>> done_;
  bool finished_ = true;
  bool waiting_ = false;
  // A connection attempt's probe, or its retry, is under way: the one chain of probes there is.
  bool probing_ = false;
  // Numbers the attempts, so that a watchdog acts only on its own.
  std::uint64_t attempt_ = 0;
  std::optional<EntryDetails> details_;
};

}  // namespace varnolo::game
