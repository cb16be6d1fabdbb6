#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/random.hpp"
#include "server/rules/entry.hpp"
#include "server/rules/local_accounts.hpp"
#include "server/rules/player_store.hpp"
#include "server/rules/secrets.hpp"

namespace varnolo::server {

// The routes of signing in and of the player's own picture and avatar. A sign-in is accepted only with a
// token this server issued to the account it names; the sign-in acts only for the guest signed in on the
// connection it came on, and turns that connection's player into the account. A refusal carries `code`.
class AccountRoutes {
 public:
  static constexpr int kBadRequest = 400;
  static constexpr int kNotEntered = 401;
  static constexpr int kRefused = 403;
  static constexpr int kNoAccount = 404;
  static constexpr int kConflict = 409;
  static constexpr std::size_t kShortestName = 4;
  static constexpr std::size_t kLongestName = 16;
  static constexpr std::size_t kLongestLink = 2048;
  static constexpr std::string_view kNamedPrefix = "user";
  static constexpr std::string_view kSocialLoginType = "f";
  static constexpr std::string_view kGameServicesLoginType = "g";

  // All outlive the routes.
  AccountRoutes(PlayerStore& players, const Entry& entry, const LocalAccounts& accounts,
                platform::Random& random, SecretSource& secrets);

  struct Answer {
    nlohmann::json reply;
    // The player the connection is signed in as from now on, after a sign-in.
    std::optional<std::string> signedInAs;
  };
  // Nothing for a route that is not one of these. `uid` is the connection's player; nothing before the entry.
  [[nodiscard]] std::optional<Answer> answer(const std::optional<std::string>& uid, std::string_view route,
                                             const nlohmann::json& body);

  // Why a user name breaks the game's rules (4 to 16 bytes of a-z, A-Z, 0-9, "_" and "-"), in the game's own
  // words; nothing for a good one.
  [[nodiscard]] static std::optional<std::string> nameProblem(std::string_view name);

 private:
  [[nodiscard]] const platform::LocalAccount* identify(const nlohmann::json& record) const;
  [[nodiscard]] const Player* linkedTo(const platform::LocalAccount& account) const;
  [[nodiscard]] nlohmann::json check(const nlohmann::json& record) const;
  [[nodiscard]] nlohmann::json validate(const nlohmann::json& body) const;
  [[nodiscard]] Answer auth(const std::string& uid, const nlohmann::json& record);
  [[nodiscard]] Answer login(const Player& guest, const Player& account, bool replace);
  [[nodiscard]] Answer signUp(const Player& guest, const platform::LocalAccount& account,
                              const std::string& username);
  [[nodiscard]] nlohmann::json updateLink(const std::string& uid, const nlohmann::json& body);
  [[nodiscard]] nlohmann::json updateAvatar(const std::string& uid, const nlohmann::json& body);
  [[nodiscard]] nlohmann::json signedIn(const Player& player, const std::string& secret) const;
  [[nodiscard]] std::string freshNamedId();

  PlayerStore& players_;
  const Entry& entry_;
  const LocalAccounts& accounts_;
  platform::Random& random_;
  SecretSource& secrets_;
};

}  // namespace varnolo::server
