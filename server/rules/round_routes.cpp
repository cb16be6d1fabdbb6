/*
 * Answers the routes of the shared round and of player look-ups by turning a JSON body into a call
 * on the hall or a read of the player store. A request passes three gates in order: the route must
 * be one of these, the session must have entered, and a body that names a player must name the
 * session's own. Past them, the hall is given the session's uid rather than the one in the body. A
 * hint spends hearts in the store before the hall notes it, while look-ups only read.
 */
#include "server/rules/round_routes.hpp"

#include <algorithm>

#include "server/rules/file_store.hpp"
#include "server/rules/profile.hpp"
#include "server/rules/request_fields.hpp"
#include "server/rules/routes.hpp"

namespace varnolo::server {
namespace {

using nlohmann::json;

// The member of each route's body that names the player it acts as.
std::optional<std::string_view> identityKey(std::string_view route) {
  using namespace routes;
  for (const auto r : {kTakeDrawing, kJoinChannel, kOtherUser, kGuessedArray, kDemoFor, kUserAnswer,
                       kNotGuessed, kUpdateGames}) {
    if (route == r) return "username";
  }
  for (const auto r : {kHint, kGuessedWithoutHint, kFriendsRank, kProfileData, kLeaveChannel}) {
    if (route == r) return "uid";
  }
  return std::nullopt;
}

// A route with an identity key belongs here already; the five listed below name no single player,
// so they are added by hand.
bool isRoundRoute(std::string_view route) {
  using namespace routes;
  if (identityKey(route)) return true;
  return route == kUsernames || route == kUserFrames || route == kUserAvatar || route == kProgressBundle ||
         route == kProfilePic;
}

json refusal(int code, std::string_view why) {
  return {{"code", code}, {"error", why}};
}

}  // namespace

RoundRoutes::RoundRoutes(RoundHall& hall, PlayerStore& players, const WeeklyChallenge& challenge)
    : hall_(hall), players_(players), challenge_(challenge) {}

std::optional<json> RoundRoutes::answer(const Caller& caller, std::string_view route, const json& body) {
  using namespace routes;
  // Nothing, rather than a refusal, lets the caller offer the route to its next handler.
  if (!isRoundRoute(route)) return std::nullopt;
  if (!caller.uid) return refusal(kNotEntered, "not entered");
  const std::string& uid = *caller.uid;
  if (const auto key = identityKey(route)) {
    const auto named = textField(body, *key);
    // A body without the field passes, since the session's uid is what gets used from here on.
    if (named && *named != uid) return refusal(kNotYours, "a request for another player");
  }

  if (route == kTakeDrawing) return hall_.drawingLink(uid);
  if (route == kJoinChannel) {
    hall_.joinChannel(caller.session, uid);
    return json::object();
  }
  if (route == kLeaveChannel) {
    hall_.leaveChannel(caller.session);
    return json::object();
  }
  if (route == kOtherUser) return hall_.otherUser(caller.session, uid);
  if (route == kGuessedArray) return hall_.guessedArray();
  if (route == kUserAnswer) {
    const auto guess = textField(body, "userAnswer");
    if (!guess) return refusal(kBadRequest, "no userAnswer");
    return hall_.judge(caller.session, uid, *guess);
  }
  if (route == kHint) return hint(uid, body);
  if (route == kGuessedWithoutHint) {
    hall_.countGuessWithoutHint(uid);
    return json::object();
  }
  if (route == kNotGuessed) {
    hall_.countMiss(uid);
    return json::object();
  }
  if (route == kUpdateGames) {
    // A missing count becomes 0 and a negative one is raised to 0, so -3 reaches the hall as 0.
    hall_.countGame(uid, std::max<std::int64_t>(0, integerField(body, "games").value_or(0)));
    return json::object();
  }
  if (route == kFriendsRank) return hall_.friendsRank(uid);
  if (route == kProfileData) {
    const Player* player = players_.find(uid);
    return player != nullptr ? profileRecord(*player) : refusal(kNotEntered, "no such player");
  }
  if (route == kDemoFor) return json::object();
  return lookUp(route, body);
}

void RoundRoutes::closed(SessionId session) {
  hall_.leaveChannel(session);
}

json RoundRoutes::hint(const std::string& uid, const json& body) {
  const auto number = integerField(body, "id");
  // Numbers outside 1 to 4 are refused before any hearts are spent.
  if (!number || *number < 1 || *number > 4) return refusal(kBadRequest, "no hint of that number");
  const Player* found = players_.find(uid);
  if (found == nullptr) return refusal(kNotEntered, "no such player");
  // The store hands out a const record, so the change is made on a copy that is put back whole.
  Player player = *found;
  // Too few hearts is an ordinary reply with the unchanged balance; neither the store nor the hall
  // is touched.
  if (player.hearts < RoundHall::kHintPrice) return {{"success", false}, {"hearts", player.hearts}};
  player.hearts -= RoundHall::kHintPrice;
  // Read before the move below, after which the contents of player can't be relied on.
  const std::int64_t hearts = player.hearts;
  players_.put(std::move(player));
  hall_.noteHint(uid);
  return {{"success", true}, {"hearts", hearts}};
}

json RoundRoutes::lookUp(std::string_view route, const json& body) const {
  using namespace routes;
  const auto ids = idList(body, route == kProgressBundle ? "uids" : "userArray");
  // Starting as an array keeps the reply to an empty list `[]`; a default json would be null.
  json reply = json::array();
  for (const std::string& id : ids) {
    const Player* player = players_.find(id);
    const Bot* bot = hall_.bot(id);
    if (route == kUsernames) {
      // A bot's name wins over a stored player's, and an id known to neither still gets an entry,
      // with the guest name.
      const std::string name = bot != nullptr      ? bot->name
                               : player != nullptr ? displayName(*player)
                                                   : std::string(FileStore::kGuestName);
      reply.push_back({{"uid", id}, {"username", name}});
    } else if (route == kUserFrames) {
      reply.push_back(
          {{"uid", id}, {"current_frame", player != nullptr ? player->currentFrame : Player::kFirstFrame}});
    } else if (route == kUserAvatar) {
      reply.push_back(
          {{"uid", id},
           {"current_avatar", player != nullptr ? player->currentAvatar : Player::kLetterAvatar}});
    } else if (route == kProgressBundle) {
      reply.push_back({{"uid", id}, {"prog", player != nullptr ? challenge_.share(*player) : 0}});
    } else {
      reply.push_back(
          {{"uid", id}, {"pic", player != nullptr ? player->pic : std::string(Player::kNoPicture)}});
    }
  }
  return reply;
}

}  // namespace varnolo::server
