#include "server/rules/friend_routes.hpp"

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "server/rules/request_fields.hpp"
#include "server/rules/routes.hpp"

namespace varnolo::server {
namespace {

using nlohmann::json;

bool isFriendRoute(std::string_view route) {
  using namespace routes;
  for (const auto r :
       {kSendFriendRequest, kAcceptFriendRequest, kDeclineFriendRequest, kUnFriend, kBlock, kSearchForFriends,
        kSendMessage, kChatBacklog, kGameInvite, kLeaveFriendChannel, kJoinFriendChannel}) {
    if (route == r) return true;
  }
  return false;
}

// The member of each route's body that names the player it acts as; the others name only someone else.
std::optional<std::string_view> identityKey(std::string_view route) {
  using namespace routes;
  for (const auto r : {kSendFriendRequest, kAcceptFriendRequest, kDeclineFriendRequest, kUnFriend}) {
    if (route == r) return "from";
  }
  for (const auto r : {kBlock, kChatBacklog, kLeaveFriendChannel, kJoinFriendChannel}) {
    if (route == r) return "uid";
  }
  return std::nullopt;
}

json refusal(int code, std::string_view why) {
  return {{"code", code}, {"error", why}};
}

bool listed(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

void addTo(std::vector<std::string>& list, const std::string& id) {
  if (!listed(list, id)) list.push_back(id);
}

void removeFrom(std::vector<std::string>& list, const std::string& id) {
  std::erase(list, id);
}

bool blockedBetween(const Player& a, const Player& b) {
  return listed(a.blocked, b.uid) || listed(b.blocked, a.uid);
}

void dropWaitingFrom(Player& player, const std::string& sender) {
  std::erase_if(player.backlog, [&](const WaitingMessages& waiting) { return waiting.sender == sender; });
}

// Lower-cases ASCII letters only; the bytes of other characters stay as they are, so UTF-8 stays whole.
std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Cuts the text to at most `most` bytes without splitting a UTF-8 character.
void cutToWholeCharacters(std::string& text, std::size_t most) {
  if (text.size() <= most) return;
  constexpr unsigned char kContinuationMask = 0xC0;
  constexpr unsigned char kContinuation = 0x80;
  std::size_t end = most;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & kContinuationMask) == kContinuation) --end;
  text.resize(end);
}

}  // namespace

FriendRoutes::FriendRoutes(PlayerStore& players, RoundOutlet& outlet) : players_(players), outlet_(outlet) {}

std::optional<json> FriendRoutes::answer(const Caller& caller, std::string_view route, const json& body) {
  using namespace routes;
  if (!isFriendRoute(route)) return std::nullopt;
  if (!caller.uid || players_.find(*caller.uid) == nullptr) return refusal(kNotEntered, "not entered");
  const std::string& uid = *caller.uid;
  if (const auto key = identityKey(route)) {
    const auto named = textField(body, *key);
    if (named && *named != uid) return refusal(kNotYours, "a request for another player");
  }

  if (route == kLeaveFriendChannel) {
    awayFromFriends_.insert(caller.session);
    return json::object();
  }
  if (route == kJoinFriendChannel) {
    awayFromFriends_.erase(caller.session);
    return json::object();
  }
  if (route == kSendFriendRequest) return sendFriendRequest(uid, body);
  if (route == kAcceptFriendRequest) return accept(uid, body);
  if (route == kDeclineFriendRequest) return decline(uid, body);
  if (route == kUnFriend) return unFriend(uid, body);
  if (route == kBlock) return block(uid, body);
  if (route == kSearchForFriends) return search(uid, body);
  if (route == kSendMessage) return sendMessage(uid, body);
  if (route == kChatBacklog) return takeBacklog(uid);
  return invite(uid, body);
}

void FriendRoutes::closed(SessionId session) {
  awayFromFriends_.erase(session);
}

json FriendRoutes::sendFriendRequest(const std::string& from, const json& body) {
  const auto to = textField(body, "to");
  if (!to) return refusal(kBadRequest, "no to");
  const Player* found = players_.find(*to);
  if (found == nullptr) return refusal(kNoSuchPlayer, "no such player");
  if (*to == from) return refusal(kNotAllowed, "a friend request to oneself");
  if (blockedBetween(*players_.find(from), *found)) return refusal(kNotAllowed, "blocked");
  // Already friends, or already asked: nothing new to tell.
  if (listed(found->friends, from) || listed(found->pendingFriends, from)) return json::object();
  Player target = *found;
  target.pendingFriends.push_back(from);
  const json push = {
      {"friendRequest", true}, {"uid", *to}, {"sndID", from}, {"pendingFrnds", target.pendingFriends}};
  players_.put(std::move(target));
  for (const SessionId session : listening(*to)) outlet_.push(session, push);
  return json::object();
}

json FriendRoutes::accept(const std::string& uid, const json& body) {
  const auto to = textField(body, "to");
  if (!to) return refusal(kBadRequest, "no to");
  Player me = *players_.find(uid);
  if (!listed(me.pendingFriends, *to)) return refusal(kNotAllowed, "no such friend request");
  const Player* found = players_.find(*to);
  if (found == nullptr) {
    // The player who asked is gone (a guest who signed up under a new id): the request goes with them.
    removeFrom(me.pendingFriends, *to);
    players_.put(std::move(me));
    return refusal(kNoSuchPlayer, "no such player");
  }
  Player requester = *found;
  removeFrom(me.pendingFriends, *to);
  addTo(me.friends, *to);
  // A request the other way is answered by this one too.
  removeFrom(requester.pendingFriends, uid);
  addTo(requester.friends, uid);
  json reply = {{"friends", me.friends}, {"from", {{"pendingFrnds", me.pendingFriends}}}};
  const json push = {
      {"name", "addAsfriend"},
      {"uid", *to},
      {"sndID", uid},
      {"pendingFrnds", {{"friends", requester.friends}, {"pendingFrnds", requester.pendingFriends}}}};
  players_.put(std::move(me));
  players_.put(std::move(requester));
  pushToAll(*to, push);
  return reply;
}

json FriendRoutes::decline(const std::string& uid, const json& body) {
  const auto rejected = textField(body, "rejctUser");
  if (!rejected) return refusal(kBadRequest, "no rejctUser");
  Player me = *players_.find(uid);
  if (!listed(me.pendingFriends, *rejected)) return refusal(kNotAllowed, "no such friend request");
  removeFrom(me.pendingFriends, *rejected);
  json reply = {{"pending", me.pendingFriends}};
  players_.put(std::move(me));
  return reply;
}

json FriendRoutes::unFriend(const std::string& uid, const json& body) {
  const auto user = textField(body, "user");
  if (!user) return refusal(kBadRequest, "no user");
  Player me = *players_.find(uid);
  if (!listed(me.friends, *user)) return refusal(kNotAllowed, "not a friend");
  removeFrom(me.friends, *user);
  json reply = me.friends;
  players_.put(std::move(me));
  if (const Player* found = players_.find(*user)) {
    Player other = *found;
    removeFrom(other.friends, uid);
    const json push = {{"name", "unfriend"}, {"uid", *user}, {"sndID", uid}, {"pendingFrnds", other.friends}};
    players_.put(std::move(other));
    pushToAll(*user, push);
  }
  return reply;
}

json FriendRoutes::block(const std::string& uid, const json& body) {
  const auto blocked = textField(body, "blockUID");
  if (!blocked) return refusal(kBadRequest, "no blockUID");
  if (*blocked == uid) return refusal(kNotAllowed, "blocking oneself");
  const Player* found = players_.find(*blocked);
  if (found == nullptr) return refusal(kNoSuchPlayer, "no such player");
  Player me = *players_.find(uid);
  Player other = *found;
  removeFrom(me.friends, other.uid);
  removeFrom(me.pendingFriends, other.uid);
  addTo(me.blocked, other.uid);
  dropWaitingFrom(me, other.uid);
  removeFrom(other.friends, uid);
  removeFrom(other.pendingFriends, uid);
  dropWaitingFrom(other, uid);
  json reply = {{"friends", me.friends}};
  const json push = {{"name", "blockFriend"},
                     {"uid", other.uid},
                     {"sndID", uid},
                     {"pendingFrnds", {{"friends", other.friends}}}};
  players_.put(std::move(me));
  players_.put(std::move(other));
  pushToAll(*blocked, push);
  return reply;
}

json FriendRoutes::search(const std::string& uid, const json& body) const {
  const auto word = textField(body, "word");
  if (!word) return refusal(kBadRequest, "no word");
  json found = json::array();
  if (word->empty()) return found;
  const std::string needle = lowerAscii(*word);
  const Player& me = *players_.find(uid);
  struct Match {
    bool atStart;
    std::string name;  // lower-cased
    const Player* player;
  };
  std::vector<Match> matches;
  for (const auto& [id, player] : players_.all()) {
    if (!player.username || id == uid || blockedBetween(me, player)) continue;
    std::string name = lowerAscii(*player.username);
    const auto at = name.find(needle);
    if (at == std::string::npos) continue;
    matches.push_back({at == 0, std::move(name), &player});
  }
  std::sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
    return std::tie(b.atStart, a.name, a.player->uid) < std::tie(a.atStart, b.name, b.player->uid);
  });
  for (const Match& match : matches) {
    if (found.size() == kMostFound) break;
    found.push_back({{"uid", match.player->uid}, {"username", *match.player->username}});
  }
  return found;
}

json FriendRoutes::sendMessage(const std::string& from, const json& body) {
  const auto to = textField(body, "uid");
  auto text = textField(body, "msg");
  if (!to || !text || text->empty()) return refusal(kBadRequest, "no uid or msg");
  const Player& me = *players_.find(from);
  const Player* found = players_.find(*to);
  if (!listed(me.friends, *to) || found == nullptr) return refusal(kNotAllowed, "not a friend");
  if (blockedBetween(me, *found)) return refusal(kNotAllowed, "blocked");
  cutToWholeCharacters(*text, kMostMessageBytes);

  const auto sessions = listening(*to);
  if (!sessions.empty()) {
    const json push = {{"sendMessage", true}, {"uid", *to}, {"sndID", from}, {"msg", *text}};
    for (const SessionId session : sessions) outlet_.push(session, push);
    return json::object();
  }
  Player receiver = *found;
  auto waiting = std::find_if(receiver.backlog.begin(), receiver.backlog.end(),
                              [&](const WaitingMessages& w) { return w.sender == from; });
  if (waiting == receiver.backlog.end()) {
    receiver.backlog.push_back({from, {}});
    waiting = std::prev(receiver.backlog.end());
  }
  auto& messages = waiting->messages;
  messages.push_back(std::move(*text));
  if (messages.size() > kMostWaitingPerSender) {
    messages.erase(messages.begin(),
                   messages.begin() + static_cast<std::ptrdiff_t>(messages.size() - kMostWaitingPerSender));
  }
  players_.put(std::move(receiver));
  return json::object();
}

json FriendRoutes::takeBacklog(const std::string& uid) {
  Player me = *players_.find(uid);
  json chat = json::array();
  for (const auto& waiting : me.backlog) {
    json entry = json::array({waiting.sender});
    for (const auto& message : waiting.messages) entry.push_back(message);
    chat.push_back(std::move(entry));
  }
  if (!me.backlog.empty()) {
    me.backlog.clear();
    players_.put(std::move(me));
  }
  return {{"chat", std::move(chat)}};
}

json FriendRoutes::invite(const std::string& uid, const json& body) const {
  // An invitation would reach the friend through the phone's own notifications, which the local server does
  // not have; it only answers whether the invited player is a friend.
  const auto to = textField(body, "to");
  if (!to) return refusal(kBadRequest, "no to");
  if (!listed(players_.find(uid)->friends, *to)) return refusal(kNotAllowed, "not a friend");
  return json::object();
}

std::vector<SessionId> FriendRoutes::listening(const std::string& uid) const {
  auto sessions = outlet_.sessionsOf(uid);
  std::erase_if(sessions, [&](SessionId session) { return awayFromFriends_.contains(session); });
  return sessions;
}

void FriendRoutes::pushToAll(const std::string& uid, const json& body) {
  for (const SessionId session : outlet_.sessionsOf(uid)) outlet_.push(session, body);
}

}  // namespace varnolo::server
