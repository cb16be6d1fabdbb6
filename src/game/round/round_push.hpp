#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/leaderboard/rank_record.hpp"

namespace varnolo::game {

// The round's hints, as the round start and the join send them.
struct HintRecord {
  std::optional<std::string> cat;
  std::optional<std::string> desc;
  std::optional<std::int64_t> charIndex;  // 1-based, in characters of the answer

  [[nodiscard]] static std::optional<HintRecord> read(const nlohmann::json& value);
};

// The pushes of a round, each read once from its body; absent or mistyped fields are empty.
namespace round_push {

struct Ignored {};
struct RoundStart {
  std::optional<std::string> answerFile;
  std::optional<HintRecord> hint;
  bool bonusRound = false;
  std::optional<std::string> roundType;
};
struct Progress {
  std::optional<std::int64_t> first;  // the range `sa`, both present or both absent
  std::optional<std::int64_t> last;
  std::optional<std::int64_t> total;  // `as`
  bool de = false;
  std::optional<std::int64_t> allUserCount;
  std::optional<std::int64_t> guessedUserCount;
  std::optional<double> sec;
};
struct RoundEnd {
  std::optional<std::string> rightAnswer;
};
struct ReplayStart {};
struct Verdict {
  std::optional<std::string> username;
  std::optional<std::string> guessedAnswer;
  std::optional<std::int64_t> usedTime;
  std::optional<std::string> rightAnswer;
  std::optional<std::int64_t> hearts;
};
struct Ranking {
  std::optional<std::vector<RankRecord>> list;
  std::optional<std::int64_t> rank;
  std::optional<std::int64_t> max;
};
struct FriendsRanking {
  std::optional<std::string> user;
  FriendsRanks ranks;
};
struct Countdown {
  std::optional<double> timer;
  std::optional<std::string> link;
};
struct PublicChatLine {
  std::optional<std::string> msg;
  bool guessFlag = false;
};
// "addAsfriend", "blockFriend" and "unfriend".
struct FriendListChange {
  enum class Kind { AddAsFriend, Block, Unfriend };
  Kind kind = Kind::AddAsFriend;
  std::optional<std::string> uid;
  std::optional<std::string> sndID;
  std::optional<std::vector<std::string>> friends;  // the new friends list, when the push carries one
  std::optional<std::vector<std::string>> pending;  // addAsfriend only
};
struct PrivateMessage {
  std::optional<std::string> uid;
  std::optional<std::string> sndID;
  std::optional<std::string> msg;
};
struct FriendRequest {
  std::optional<std::string> sndID;
  std::optional<std::vector<std::string>> pending;
};

}  // namespace round_push

using RoundPush =
    std::variant<round_push::Ignored, round_push::RoundStart, round_push::Progress, round_push::RoundEnd,
                 round_push::ReplayStart, round_push::Verdict, round_push::Ranking,
                 round_push::FriendsRanking, round_push::Countdown, round_push::PublicChatLine,
                 round_push::FriendListChange, round_push::PrivateMessage, round_push::FriendRequest>;

// Tells a push's kind by its flag fields, in the round's fixed order (the first that matches decides).
[[nodiscard]] RoundPush readRoundPush(const nlohmann::json& push);

// A list of player ids: a JSON list of texts, or such a list written as JSON text. Nothing otherwise.
[[nodiscard]] std::optional<std::vector<std::string>> readIdList(const nlohmann::json& value);

}  // namespace varnolo::game
