#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/clock.hpp"
#include "platform/random.hpp"
#include "server/rules/bots.hpp"
#include "server/rules/drawings.hpp"
#include "server/rules/player_store.hpp"

namespace varnolo::server {

using SessionId = std::uint64_t;

struct RoundOptions {
  double roundSeconds = 60;
  double countdownSeconds = 40;
  int bots = 3;
};

// Where the round's pushes go: the rules send them on the push route to a session.
class RoundOutlet {
 public:
  virtual ~RoundOutlet() = default;
  virtual void push(SessionId session, const nlohmann::json& body) = 0;
  // The connected sessions that entered as the player.
  [[nodiscard]] virtual std::vector<SessionId> sessionsOf(const std::string& uid) const = 0;
};

// The one round that every connected player shares, on the clock. A cycle is: the replay start, a moment
// later the round's drawing and hints, a push about every second that releases more of the drawing and
// counts the time down, the round's end with its answer and rankings, and a countdown to the next cycle.
// Pushes go to the sessions in the round's channel. The cycle begins once someone has entered and pauses at
// the end of a countdown when no one is connected.
class RoundHall {
 public:
  static constexpr double kBeatMs = 1000;
  // From the replay start to the drawing, so that the game has started its replay before the first points.
  static constexpr double kReplayLeadMs = 1000;
  static constexpr int kHintPrice = 10;
  static constexpr int kLeastWon = 10;
  static constexpr int kMostWon = 30;
  static constexpr int kBonusEvery = 4;

  // All outlive the hall.
  RoundHall(RoundOptions options, const platform::Clock& clock, platform::Random& random,
            PlayerStore& players, const DrawingLibrary& drawings, std::string fileStoreUrl,
            RoundOutlet& outlet);

  // Runs what is due by the clock. `playersOnline`: how many connected sessions have entered.
  void tick(std::size_t playersOnline);
  // A held round stands still and pushes nothing; let go, it goes on from where it stood, its times moved on
  // by the hold. The routes still answer meanwhile.
  void hold(bool held);

  void joinChannel(SessionId session, const std::string& uid);
  void leaveChannel(SessionId session);

  // The replies of the round's routes, for the player `uid` on `session`.
  [[nodiscard]] nlohmann::json drawingLink(const std::string& uid) const;
  [[nodiscard]] nlohmann::json otherUser(SessionId session, const std::string& uid);
  [[nodiscard]] nlohmann::json guessedArray() const;
  [[nodiscard]] nlohmann::json judge(SessionId session, const std::string& uid, const std::string& guess);
  [[nodiscard]] nlohmann::json friendsRank(const std::string& uid) const;
  // Notes a bought hint in the running round (a right guess after one is not a guess without hints).
  void noteHint(const std::string& uid);
  // The round-end counters, each counted at most once a round for a player who took part in it.
  void countGame(const std::string& uid, std::int64_t gamesThisRun);
  void countMiss(const std::string& uid);
  void countGuessWithoutHint(const std::string& uid);

  // Milliseconds left of the round while it is being guessed; none in the other stages.
  [[nodiscard]] std::optional<double> msLeft() const;
  [[nodiscard]] const std::vector<Bot>& bots() const { return bots_; }
  [[nodiscard]] const Bot* bot(const std::string& uid) const;
  [[nodiscard]] std::string link(const Drawing& drawing) const;

 private:
  enum class Stage { Idle, ReplayStart, Guessing, Leaderboard };
  struct Participant {
    std::string uid;
    bool bot = false;
    std::optional<double> guessedAfterMs;
    int hints = 0;
    bool countedGame = false;
    bool countedMiss = false;
    bool countedWithoutHint = false;
  };
  struct Round {
    int number = 0;
    std::size_t drawing = 0;
    bool bonus = false;
    std::string type;
    double guessStartMs = 0;
    double endMs = 0;
    double releaseMs = 0;
    int released = 0;
    int beats = 0;                          // timed pushes sent in the current stage
    std::vector<Participant> participants;  // in the order they joined
    std::vector<BotMove> moves;
    std::size_t nextMove = 0;
    double countdownStartMs = 0;
    double countdownEndMs = 0;
  };

  void startCycle(double at);
  void startGuessing();
  void beatGuessing(double at);
  void moveBot(const BotMove& move, double at);
  void finishRound(double at);
  void beatCountdown(double at);

  void toChannel(const nlohmann::json& body);
  Participant* participant(const std::string& uid);
  const Participant* participant(const std::string& uid) const;
  void addParticipant(const std::string& uid, bool bot);
  void rightGuess(Participant& who, double at);
  [[nodiscard]] bool everyoneGuessed() const;
  [[nodiscard]] const Drawing& drawing() const;
  [[nodiscard]] std::string nameOf(const std::string& uid) const;
  [[nodiscard]] nlohmann::json roundDetails() const;
  // Everyone of the round: the guessers by their time, then the others in the order they joined.
  [[nodiscard]] std::vector<const Participant*> ranked() const;
  [[nodiscard]] nlohmann::json rankingFor(const std::string& uid, std::string_view flag) const;
  [[nodiscard]] nlohmann::json friendsRankingFor(const std::string& uid) const;
  [[nodiscard]] std::size_t dealDrawing();
  template <class Change>
  void changePlayer(const std::string& uid, Change change);

  RoundOptions options_;
  const platform::Clock& clock_;
  platform::Random& random_;
  PlayerStore& players_;
  const DrawingLibrary& drawings_;
  std::string fileStoreUrl_;
  RoundOutlet& outlet_;
  std::vector<Bot> bots_;
  std::map<SessionId, std::string> channel_;
  Stage stage_ = Stage::Idle;
  Round round_;
  int rounds_ = 0;
  std::vector<std::size_t> deck_;  // drawings still to deal, last first
  std::size_t nextDrawing_ = 0;
  std::optional<double> heldSinceMs_;
};

}  // namespace varnolo::server
