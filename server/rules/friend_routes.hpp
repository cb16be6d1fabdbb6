#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/rules/player_store.hpp"
#include "server/rules/round_hall.hpp"
#include "server/rules/round_routes.hpp"

namespace varnolo::server {

// The routes of friends: requests and their answers, unfriending and blocking, the search, invitations,
// private messages with the backlog of those that came while their receiver was away, and the friends'
// channel. Like the round's routes, each acts only as the player whose connection it came on: a body whose
// id names someone else is refused (`code` 403), and so is any of them before the entry (`code` 401).
// A request the lists do not allow (no such request, not a friend, a block between the two) is refused with
// `code` 409 and changes nothing.
class FriendRoutes {
 public:
  static constexpr int kBadRequest = 400;
  static constexpr int kNotEntered = 401;
  static constexpr int kNotYours = 403;
  static constexpr int kNoSuchPlayer = 404;
  static constexpr int kNotAllowed = 409;
  // A longer message is cut to this many bytes, at the end of a whole character.
  static constexpr std::size_t kMostMessageBytes = 1000;
  // Messages kept per sender while the receiver is away; older ones give way.
  static constexpr std::size_t kMostWaitingPerSender = 100;
  static constexpr std::size_t kMostFound = 20;

  // Both outlive the routes.
  FriendRoutes(PlayerStore& players, RoundOutlet& outlet);

  // The reply; nothing for a route that is not one of these. A notify's reply is not sent.
  [[nodiscard]] std::optional<nlohmann::json> answer(const Caller& caller, std::string_view route,
                                                     const nlohmann::json& body);
  // The session's connection ended.
  void closed(SessionId session);

 private:
  [[nodiscard]] nlohmann::json sendFriendRequest(const std::string& from, const nlohmann::json& body);
  [[nodiscard]] nlohmann::json accept(const std::string& uid, const nlohmann::json& body);
  [[nodiscard]] nlohmann::json decline(const std::string& uid, const nlohmann::json& body);
  [[nodiscard]] nlohmann::json unFriend(const std::string& uid, const nlohmann::json& body);
  [[nodiscard]] nlohmann::json block(const std::string& uid, const nlohmann::json& body);
  [[nodiscard]] nlohmann::json search(const std::string& uid, const nlohmann::json& body) const;
  [[nodiscard]] nlohmann::json sendMessage(const std::string& from, const nlohmann::json& body);
  [[nodiscard]] nlohmann::json takeBacklog(const std::string& uid);
  [[nodiscard]] nlohmann::json invite(const std::string& uid, const nlohmann::json& body) const;

  // The sessions of the player that are in the friends' channel.
  [[nodiscard]] std::vector<SessionId> listening(const std::string& uid) const;
  void pushToAll(const std::string& uid, const nlohmann::json& body);

  PlayerStore& players_;
  RoundOutlet& outlet_;
  // Sessions that left the friends' channel (the game leaves it while suspended); the others hear friend
  // requests and messages as they come.
  std::set<SessionId> awayFromFriends_;
};

}  // namespace varnolo::server
