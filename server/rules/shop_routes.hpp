#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/rules/player_store.hpp"

namespace varnolo::server {

// The avatar-frame shop: buying frames 1 to 8 with hearts and choosing the one shown. Both routes act only
// as the connection's player (`code` 403 for a body naming another, 401 before the entry); a frame id outside
// 1 to 8 is refused with `code` 400. A purchase that the hearts do not cover answers `success` false and
// charges nothing; buying a frame already owned charges nothing and succeeds. Only an owned frame can be
// chosen (`code` 409 otherwise).
class ShopRoutes {
 public:
  static constexpr int kBadRequest = 400;
  static constexpr int kNotEntered = 401;
  static constexpr int kNotYours = 403;
  static constexpr int kNotOwned = 409;
  static constexpr int kFrames = 8;
  // Heart prices of frames 1 to 8 by their ids; element 0 belongs to no frame. The entry hands the list out.
  static constexpr std::array<int, kFrames + 1> kPrices = {0, 0, 40, 60, 80, 100, 150, 200, 300};

  // Outlives the routes.
  explicit ShopRoutes(PlayerStore& players);

  // The reply; nothing for a route that is not one of these. `uid` is the connection's player.
  [[nodiscard]] std::optional<nlohmann::json> answer(const std::optional<std::string>& uid,
                                                     std::string_view route, const nlohmann::json& body);

 private:
  [[nodiscard]] nlohmann::json purchase(Player player, int frame);
  [[nodiscard]] nlohmann::json choose(Player player, int frame);

  PlayerStore& players_;
};

}  // namespace varnolo::server
