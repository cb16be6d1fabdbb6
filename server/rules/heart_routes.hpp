#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/clock.hpp"
#include "server/rules/player_store.hpp"
#include "server/rules/round_hall.hpp"
#include "server/rules/round_routes.hpp"

namespace varnolo::server {

// Giving hearts and earning them: gift hearts from the allowance, and the rewarded video. Each route acts
// only as the connection's player (`code` 403 for a body naming another, 401 before the entry).
//
// Gift hearts: every player has an allowance of ten to give away, whole again 300 s after the last one was
// given. A batch names its receivers and how many each gets; it is refused whole, and changes nothing, when
// it asks for more than is left, names the sender or a receiver that is neither a player nor one of the
// round's simulated players (who take hearts and keep none), or a count below 1. Each heart given adds to the
// receiver's hearts and hearts received and to the sender's hearts sent; every receiver connected hears its
// new total. The batch that gives the last heart of the allowance pays the sender kAllGivenReward hearts,
// once for each time the allowance runs out. The reply's `reward` is that amount whatever the batch, because
// the game shows it at the next last heart, before that batch's reply.
//
// The rewarded video pays kVideoReward hearts at most once in kVideoCooldownMs; a claim during the cooldown
// is refused (`code` 409) and pays nothing.
class HeartRoutes {
 public:
  static constexpr int kBadRequest = 400;
  static constexpr int kNotEntered = 401;
  static constexpr int kNotYours = 403;
  static constexpr int kNoSuchPlayer = 404;
  static constexpr int kNotAllowed = 409;
  static constexpr std::int64_t kGiftRefillMs = 300'000;
  static constexpr std::int64_t kAllGivenReward = 10;
  static constexpr std::int64_t kVideoReward = 50;
  static constexpr std::int64_t kVideoCooldownMs = 1'800'000;

  // All outlive the routes.
  HeartRoutes(PlayerStore& players, RoundOutlet& outlet, const RoundHall& hall, const platform::Clock& clock);

  // The reply; nothing for a route that is not one of these.
  [[nodiscard]] std::optional<nlohmann::json> answer(const Caller& caller, std::string_view route,
                                                     const nlohmann::json& body);

  // The gift hearts the player may give at `nowMs` (wall clock).
  [[nodiscard]] static int giftHeartsLeft(const Player& player, double nowMs);
  // The gift-heart record of the entry and the sign-in: the hearts left, the last gift's and the last video
  // reward's times.
  [[nodiscard]] static nlohmann::json giftHeartRecord(const Player& player, double nowMs);

 private:
  [[nodiscard]] nlohmann::json sendHeart(const std::string& from, const nlohmann::json& body);
  [[nodiscard]] nlohmann::json videoReward(const std::string& uid);

  PlayerStore& players_;
  RoundOutlet& outlet_;
  const RoundHall& hall_;
  const platform::Clock& clock_;
};

}  // namespace varnolo::server
