#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace varnolo::game {

// The records of the entry reply, each read once from its JSON. A member that is absent, or of the wrong
// type, is empty; the readers never throw.

// The player's profile, as the entry details, the sign-in reply and the profile route send it.
struct ProfileRecord {
  std::optional<std::string> pic;  // the social picture's address, or one of kNoPicture
  std::optional<std::int64_t> currentAvatar;
  std::optional<std::int64_t> currentFrame;
  // Decoded from the JSON text the server sends; text that is not a list of numbers leaves it empty.
  std::optional<std::vector<std::int64_t>> frames;
  std::optional<std::int64_t> hearts;
  std::optional<std::int64_t> heartsReceived;
  std::optional<std::int64_t> heartsSent;
  std::optional<std::int64_t> gamesPlayed;
  std::optional<std::int64_t> fastestGuessMs;
  std::optional<std::int64_t> bestRank;
  std::optional<std::int64_t> consecutiveGames;
  std::optional<std::int64_t> wordsGuessed;
  std::optional<std::int64_t> correctGuesses;

  // Nothing when `value` is not an object.
  static std::optional<ProfileRecord> read(const nlohmann::json& value);
  friend bool operator==(const ProfileRecord&, const ProfileRecord&) = default;
};

// The two texts the server sends in place of a picture address when the player has none.
[[nodiscard]] bool isNoPicture(const std::string& pic);

// The gift hearts: how many are left, and the two moments the countdowns start from (milliseconds since the
// epoch; 0 = never).
struct GiftHeartRecord {
  std::optional<std::int64_t> heartCount;
  std::optional<std::int64_t> timeMs;
  std::optional<std::int64_t> rewardGivenMs;

  static std::optional<GiftHeartRecord> read(const nlohmann::json& value);
  friend bool operator==(const GiftHeartRecord&, const GiftHeartRecord&) = default;
};

// Friends and incoming friend requests, each sent as a list or as the JSON text of one. Text that does not
// decode to a list reads as an empty list, so that it replaces what the store held.
struct FriendsRecord {
  std::optional<std::vector<std::string>> friends;
  std::optional<std::vector<std::string>> pendingFriends;

  static std::optional<FriendsRecord> read(const nlohmann::json& value);
  friend bool operator==(const FriendsRecord&, const FriendsRecord&) = default;
};

// The weekly challenge: where its archive is and which challenge it is. `whole` keeps the record as it came,
// because it is saved whole and the menu reads more of it.
struct ProgressRecord {
  std::optional<std::string> link;
  // Compared for equality only; a number is kept as its decimal text.
  std::optional<std::string> currentChallenge;
  std::string whole;  // the record's JSON text

  static std::optional<ProgressRecord> read(const nlohmann::json& value);
  friend bool operator==(const ProgressRecord&, const ProgressRecord&) = default;
};

// The details of an accepted entry.
struct EntryDetails {
  std::optional<std::string> uid;
  std::optional<std::string> username;  // none for a guest
  std::optional<std::string> loginType;
  std::optional<std::vector<std::int64_t>> framePrice;
  std::optional<ProfileRecord> profile;
  std::optional<GiftHeartRecord> giftHeart;
  std::optional<FriendsRecord> friends;
  std::optional<ProgressRecord> progress;
  bool exists = false;  // only a true `exists` counts

  static std::optional<EntryDetails> read(const nlohmann::json& value);
};

// A pushed list of (sender, message) pairs: the chat backlog's reply, `chat` being a list of lists that each
// start with the sender's id. Malformed entries are skipped.
struct BacklogMessage {
  std::string sender;
  std::string message;
  friend bool operator==(const BacklogMessage&, const BacklogMessage&) = default;
};
[[nodiscard]] std::vector<BacklogMessage> readChatBacklog(const nlohmann::json& reply);

// One row of the leaderboard file.
struct TopGuesserRecord {
  std::optional<std::string> userId;    // absent: the page goes by the name
  std::optional<std::string> username;  // "Guest" for a guest
  std::optional<std::int64_t> guessed;  // the number the row shows
  friend bool operator==(const TopGuesserRecord&, const TopGuesserRecord&) = default;
};
// Nothing when `value` is not a list of records (objects); records with neither a user id nor a name are
// skipped.
[[nodiscard]] std::optional<std::vector<TopGuesserRecord>> readTopGuessers(const nlohmann::json& value);

// The balance in a currency reply; nothing when the reply has no `hearts`.
[[nodiscard]] std::optional<std::int64_t> readHearts(const nlohmann::json& reply);

// A list of player ids, or the JSON text of one; text that does not decode to a list reads as an empty list,
// and a value of any other type as nothing.
[[nodiscard]] std::optional<std::vector<std::string>> readPlayerIds(const nlohmann::json& listOrText);

// One entry of the profile-picture reply.
struct ProfilePicEntry {
  std::string uid;
  std::optional<std::string> pic;
};
[[nodiscard]] std::vector<ProfilePicEntry> readProfilePics(const nlohmann::json& reply);

}  // namespace varnolo::game
