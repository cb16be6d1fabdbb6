#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.hpp"

namespace varnolo::server {

// Private messages from one sender that wait for their receiver to fetch them, oldest first.
struct WaitingMessages {
  std::string sender;
  std::vector<std::string> messages;

  friend bool operator==(const WaitingMessages&, const WaitingMessages&) = default;
};

// What the server keeps of a player between runs. Files written before a field existed read it as its
// default.
struct Player {
  static constexpr std::int64_t kStartingHearts = 50;
  static constexpr std::string_view kNoPicture = "defualt";  // as the game spells it
  static constexpr int kLetterAvatar = 1;
  static constexpr int kFirstFrame = 1;
  static constexpr int kGiftHearts = 10;

  std::string uid;
  std::string secretDigest;  // never the secret itself
  std::int64_t hearts = kStartingHearts;
  std::int64_t wordsGuessed = 0;
  std::optional<std::string> username;  // guests have none
  std::string pic = std::string(kNoPicture);
  int currentAvatar = kLetterAvatar;
  int currentFrame = kFirstFrame;
  std::vector<int> frames = {kFirstFrame};
  std::int64_t heartsReceived = 0;
  std::int64_t heartsSent = 0;
  std::int64_t gamesPlayed = 0;
  std::int64_t fastestGuessMs = 0;  // 0: none yet
  std::int64_t bestRank = 0;        // 0: none yet
  std::int64_t consecutiveGames = 0;
  std::int64_t roundsMissed = 0;
  std::int64_t guessedWithoutHint = 0;
  std::vector<std::string> friends;
  std::vector<std::string> pendingFriends;  // players whose friend request waits for this one
  // Players this one blocked: no friend requests and no messages go between them, either way.
  std::vector<std::string> blocked;
  // Messages that came while this player was away, by sender in the order of each sender's first.
  std::vector<WaitingMessages> backlog;
  // The accounts a named player signed up or in with, by their ids on their networks; "f" or "g".
  std::optional<std::string> socialId;
  std::optional<std::string> gameServicesId;
  std::optional<std::string> loginType;
  // The allowance of gift hearts for giving to others: how many were left after the last gift, and when that
  // was (wall-clock ms; 0: never). It is whole again 300 s after the last gift.
  int giftHearts = kGiftHearts;
  std::int64_t lastGiftMs = 0;
  // When the last rewarded video was paid (wall-clock ms; 0: never).
  std::int64_t videoRewardMs = 0;
  // The weekly challenge: the week of the words counted (see WeeklyChallenge) and how many were guessed in
  // it.
  std::int64_t challengeWeek = 0;
  std::int64_t challengeWords = 0;

  friend bool operator==(const Player&, const Player&) = default;
};

// The players, in one JSON file of the data folder that every change rewrites whole and atomically. A file
// that does not read back is copied aside (its name plus ".damaged") and the store starts empty.
class PlayerStore {
 public:
  PlayerStore(platform::FileSystem& files, std::filesystem::path file);

  [[nodiscard]] const Player* find(const std::string& uid) const;
  [[nodiscard]] const std::map<std::string, Player>& all() const { return players_; }
  // Adds or replaces the player and saves. False when the save failed; the player is kept in memory all the
  // same, and the next successful save writes it.
  bool put(Player player);
  // Puts `player` in the place of the player `replaced` (who is dropped), in one save.
  bool replace(const std::string& replaced, Player player);
  // The player with the user name, compared without regard to ASCII case.
  [[nodiscard]] const Player* findByName(std::string_view username) const;
  // The player linked to the social-network or game-services id.
  [[nodiscard]] const Player* findBySocialId(std::string_view sid) const;
  [[nodiscard]] const Player* findByGameServicesId(std::string_view sid) const;
  // Why the file found at start could not be read; nothing when it read, or was not there.
  [[nodiscard]] const std::optional<std::string>& loadProblem() const { return loadProblem_; }

 private:
  void load();
  bool save();

  platform::FileSystem& files_;
  std::filesystem::path file_;
  std::map<std::string, Player> players_;
  std::optional<std::string> loadProblem_;
};

}  // namespace varnolo::server
