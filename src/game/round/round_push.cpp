/*
 * Turns the JSON body of one push into exactly one alternative of RoundPush. readRoundPush tests
 * the flag fields in a fixed order and passes the body to a small builder for the kind that
 * matched. The builders read each field by itself, so a missing or mistyped field leaves just that
 * member empty and does not reject the push. No state is kept between calls. HintRecord::read also
 * serves the replies that the round scene reads itself.
 */
#include "game/round/round_push.hpp"

#include <nlohmann/json.hpp>

#include "game/account/entry_records.hpp"
#include "game/foundation/json_fields.hpp"

namespace varnolo::game {

namespace {

using json_fields::boolean;
using json_fields::isTrue;
using json_fields::member;
using json_fields::number;
using json_fields::playerId;
using json_fields::text;
using json_fields::wholeNumber;
using nlohmann::json;

// An absent key does not count as false: the optional that comes back is then empty, and an empty
// optional does not equal false.
bool isFalse(const json& push, const char* key) {
  return boolean(push, key) == false;
}

round_push::RoundStart roundStart(const json& push) {
  round_push::RoundStart p;
  p.answerFile = text(push, "answerFile");
  if (const json* hint = member(push, "hint")) p.hint = HintRecord::read(*hint);
  p.bonusRound = isTrue(push, "bonusRound");
  p.roundType = text(push, "roundType");
  return p;
}

round_push::Progress progress(const json& push) {
  round_push::Progress p;
  // Both ends have to be whole numbers before either is stored, so [5, "x"] and [5] leave the
  // range empty, while [5, 9, 1] gives 5 and 9.
  if (const json* sa = member(push, "sa"); sa != nullptr && sa->is_array() && sa->size() >= 2) {
    const auto first = wholeNumber((*sa)[0]);
    const auto last = wholeNumber((*sa)[1]);
    if (first && last) {
      p.first = first;
      p.last = last;
    }
  }
  p.total = wholeNumber(push, "as");
  p.de = isTrue(push, "de");
  p.allUserCount = wholeNumber(push, "allUserCount");
  p.guessedUserCount = wholeNumber(push, "guessedUserCount");
  p.sec = number(push, "sec");
  return p;
}

// The braces fill Verdict in the order its members are declared. Three members share one text type
// and two share one number type, so a changed order could still compile and swap them silently.
round_push::Verdict verdict(const json& push) {
  return {playerId(push, "username"), text(push, "guessedAnswer"), wholeNumber(push, "usedTime"),
          text(push, "rightAnswer"), wholeNumber(push, "hearts")};
}

round_push::Ranking ranking(const json& push) {
  round_push::Ranking p;
  // Anything but an array leaves the list empty while rank and max are still read; the scene then
  // draws the ranking with no rows.
  if (const json* list = member(push, "list"); list != nullptr && list->is_array()) {
    p.list = RankRecord::readList(*list);
  }
  p.rank = wholeNumber(push, "rank");
  p.max = wholeNumber(push, "max");
  return p;
}

round_push::FriendsRanking friendsRanking(const json& push) {
  round_push::FriendsRanking p;
  p.user = playerId(push, "user");
  if (const json* online = member(push, "friendsOnlineRank")) p.ranks.online = RankRecord::readList(*online);
  if (const json* offline = member(push, "friendsOfflineRank")) {
    p.ranks.offline = RankRecord::readList(*offline);
  }
  return p;
}

std::optional<std::vector<std::string>> ids(const json& push, const char* key) {
  const json* v = member(push, key);
  return v != nullptr ? readIdList(*v) : std::nullopt;
}

// The shape under "pendingFrnds" depends on the kind: for AddAsFriend an object with a friends
// list and a nested "pendingFrnds" list, for Block an object of which the friends list is read,
// and for Unfriend the friends list itself.
round_push::FriendListChange friendListChange(const json& push, round_push::FriendListChange::Kind kind) {
  using Kind = round_push::FriendListChange::Kind;
  round_push::FriendListChange p;
  p.kind = kind;
  p.uid = playerId(push, "uid");
  p.sndID = playerId(push, "sndID");
  const json* lists = member(push, "pendingFrnds");
  switch (kind) {
    case Kind::AddAsFriend:
      if (lists != nullptr) {
        p.friends = ids(*lists, "friends");
        p.pending = ids(*lists, "pendingFrnds");
      }
      break;
    case Kind::Block:
      if (lists != nullptr) p.friends = ids(*lists, "friends");
      break;
    case Kind::Unfriend:
      if (lists != nullptr) p.friends = readIdList(*lists);
      break;
  }
  return p;
}

}  // namespace

// A value that is no object gives no hint at all, while an empty object gives a HintRecord with
// empty members; setupHints treats the two differently.
std::optional<HintRecord> HintRecord::read(const json& value) {
  if (!value.is_object()) return std::nullopt;
  return HintRecord{text(value, "cat"), text(value, "desc"), wholeNumber(value, "char")};
}

std::optional<std::vector<std::string>> readIdList(const json& value) {
  return readPlayerIds(value);
}

// A body may carry several flags, so moving a test changes what is recognised. For example,
// "create": false together with "sda": true is Ignored, because the create tests come first.
RoundPush readRoundPush(const json& push) {
  using Kind = round_push::FriendListChange::Kind;
  if (!push.is_object()) return round_push::Ignored{};
  // The kinds that the round recognises and leaves alone come first, as the server's order of tests has it.
  if (isTrue(push, "create") || isTrue(push, "addUserTochannel") || isFalse(push, "create") ||
      isTrue(push, "otherUserData") || isTrue(push, "otherUserDataForDelete") ||
      isTrue(push, "startDrawingData")) {
    return round_push::Ignored{};
  }
  if (isTrue(push, "drawingFileData")) return roundStart(push);
  if (isTrue(push, "sda")) return progress(push);
  if (text(push, "clear") == "clear") return round_push::RoundEnd{text(push, "rightAnswer")};
  if (isTrue(push, "ingameTimer")) return round_push::Ignored{};
  // An explicit false is the signal here; a true value matches nothing at this step and goes on to
  // the later tests.
  if (isFalse(push, "timerIncrementData")) return round_push::ReplayStart{};
  if (isTrue(push, "userAnswerData")) return verdict(push);
  if (isTrue(push, "leaderBoard") || isTrue(push, "leaderBoardAtBegin")) return ranking(push);
  if (isTrue(push, "leaderBoardMy")) return round_push::Ignored{};
  if (isTrue(push, "groupChat"))
    return round_push::PublicChatLine{text(push, "msg"), isTrue(push, "guessFlag")};
  // Stands after the groupChat test, so a body with groupChat true and leaderBoardMy false is
  // still a chat line.
  if (isFalse(push, "leaderBoardMy")) return round_push::Ignored{};
  if (isTrue(push, "friendsLeaderBoard")) return friendsRanking(push);
  if (isTrue(push, "leaderBoardtimer"))
    return round_push::Countdown{number(push, "timer"), text(push, "link")};
  // These three kinds carry a name instead of a flag, compared with its exact spelling and case.
  const auto name = text(push, "name");
  if (name == "addAsfriend") return friendListChange(push, Kind::AddAsFriend);
  if (name == "blockFriend") return friendListChange(push, Kind::Block);
  if (name == "unfriend") return friendListChange(push, Kind::Unfriend);
  if (isTrue(push, "sendMessage")) {
    return round_push::PrivateMessage{playerId(push, "uid"), playerId(push, "sndID"), text(push, "msg")};
  }
  if (isTrue(push, "friendRequest")) {
    return round_push::FriendRequest{playerId(push, "sndID"), ids(push, "pendingFrnds")};
  }
  return round_push::Ignored{};
}

}  // namespace varnolo::game
