#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/rules/player_store.hpp"
#include "server/rules/round_hall.hpp"

namespace varnolo::server {

// The routes of the round, of looking players up and of friends. Each acts only as the player whose
// connection it came on: a body whose id names someone else is refused (`code` 403 for a request, nothing
// for a notify), and so is any of them before the entry (`code` 401).
class RoundRoutes {
 public:
  static constexpr int kNotEntered = 401;
  static constexpr int kNotYours = 403;
  static constexpr int kBadRequest = 400;

  // All outlive the routes.
  RoundRoutes(RoundHall& hall, PlayerStore& players, RoundOutlet& outlet);

  struct Caller {
    SessionId session = 0;
    std::optional<std::string> uid;  // nothing before the entry
  };
  // The reply; nothing for a route that is not one of these. A notify's reply is not sent.
  [[nodiscard]] std::optional<nlohmann::json> answer(const Caller& caller, std::string_view route,
                                                     const nlohmann::json& body);
  // The session's connection ended: it leaves both channels.
  void closed(SessionId session);

 private:
  [[nodiscard]] nlohmann::json hint(const std::string& uid, const nlohmann::json& body);
  void sendFriendRequest(const std::string& from, const nlohmann::json& body);
  [[nodiscard]] nlohmann::json lookUp(std::string_view route, const nlohmann::json& body) const;

  RoundHall& hall_;
  PlayerStore& players_;
  RoundOutlet& outlet_;
  // Sessions that left the friends' channel (the game leaves it while suspended); the others hear friend
  // requests as they come.
  std::set<SessionId> awayFromFriends_;
};

}  // namespace varnolo::server
