#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/clock.hpp"
#include "platform/random.hpp"
#include "server/rules/player_store.hpp"
#include "server/rules/secrets.hpp"
#include "server/rules/weekly_challenge.hpp"

namespace varnolo::server {

// The entry exchange. A player who shows an id and its secret keeps the id (`exists` true, no new secret);
// any other entry, a wrong or missing secret included, is a new guest with a fresh id and secret. A refusal
// would send the game into endless retries, so there is none.
class Entry {
 public:
  static constexpr std::string_view kGuestPrefix = "guest";
  static constexpr int kGuestDigits = 9;

  // All outlive the entry.
  Entry(PlayerStore& players, platform::Random& random, SecretSource& secrets,
        const WeeklyChallenge& challenge, const platform::Clock& clock);

  struct Outcome {
    nlohmann::json reply;
    std::string uid;
  };
  [[nodiscard]] Outcome enter(const nlohmann::json& request);

  // The details a player is shown with.
  [[nodiscard]] nlohmann::json details(const Player& player, bool exists) const;

 private:
  [[nodiscard]] std::string freshId();

  PlayerStore& players_;
  platform::Random& random_;
  SecretSource& secrets_;
  const WeeklyChallenge& challenge_;
  const platform::Clock& clock_;
};

}  // namespace varnolo::server
