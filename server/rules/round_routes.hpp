#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/rules/player_store.hpp"
#include "server/rules/round_hall.hpp"
#include "server/rules/weekly_challenge.hpp"

namespace varnolo::server {

// Who a route acts for: the session it came on and the player that session entered as.
struct Caller {
  SessionId session = 0;
  std::optional<std::string> uid;  // nothing before the entry
};

// The routes of the round and of looking players up. Each acts only as the player whose connection it came
// on: a body whose id names someone else is refused (`code` 403 for a request, nothing for a notify), and so
// is any of them before the entry (`code` 401).
class RoundRoutes {
 public:
  static constexpr int kNotEntered = 401;
  static constexpr int kNotYours = 403;
  static constexpr int kBadRequest = 400;

  // All outlive the routes.
  RoundRoutes(RoundHall& hall, PlayerStore& players, const WeeklyChallenge& challenge);

  using Caller = server::Caller;
  // The reply; nothing for a route that is not one of these. A notify's reply is not sent.
  [[nodiscard]] std::optional<nlohmann::json> answer(const Caller& caller, std::string_view route,
                                                     const nlohmann::json& body);
  // The session's connection ended: it leaves the round's channel.
  void closed(SessionId session);

 private:
  [[nodiscard]] nlohmann::json hint(const std::string& uid, const nlohmann::json& body);
  [[nodiscard]] nlohmann::json lookUp(std::string_view route, const nlohmann::json& body) const;

  RoundHall& hall_;
  PlayerStore& players_;
  const WeeklyChallenge& challenge_;
};

}  // namespace varnolo::server
