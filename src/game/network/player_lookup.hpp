#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace varnolo::engine {
class Scope;
}  // namespace varnolo::engine

namespace varnolo::game {

class NetworkFacade;

// One entry of a look-up reply: the player it is about and the looked-up value, absent when missing or of
// the wrong type.
template <class Value>
struct LookupEntry {
  std::string uid;
  std::optional<Value> value;
};

// The replies of the five look-ups, read once: a list of objects that carry `uid` and the named field.
// Elements without a `uid` are dropped; anything but a list reads as no entries.
namespace lookup_replies {
[[nodiscard]] std::vector<LookupEntry<std::string>> usernames(const nlohmann::json& reply);
[[nodiscard]] std::vector<LookupEntry<std::int64_t>> frames(const nlohmann::json& reply);
[[nodiscard]] std::vector<LookupEntry<std::int64_t>> avatars(const nlohmann::json& reply);
[[nodiscard]] std::vector<LookupEntry<double>> progress(const nlohmann::json& reply);
[[nodiscard]] std::vector<LookupEntry<std::string>> pictures(const nlohmann::json& reply);
}  // namespace lookup_replies

// Looks players up on the game server: names, avatar frames, avatar kinds, weekly-challenge crowns and
// social pictures. Every answer is one value per asked id, in the order asked, matched to the ids by `uid`
// (never by position), with a default where the reply has no entry for an id. Answers arrive only while
// `scope` lives; a request the facade drops while not connected never answers.
class PlayerLookup {
 public:
  // `current_avatar` of a player who shows a social picture; anything else is the letter avatar.
  static constexpr std::int64_t kPictureAvatar = 2;
  static constexpr std::int64_t kLetterAvatar = 1;
  // The weekly-challenge progress of a player who completed it.
  static constexpr double kChallengeDone = 100;

  using Ids = std::vector<std::string>;

  explicit PlayerLookup(NetworkFacade& network) : network_(&network) {}

  // The names; default: the id itself.
  void usernames(const engine::Scope& scope, const Ids& ids,
                 std::function<void(std::vector<std::string>)> done);
  // The avatar frames' atlas names; default "playerframedefault".
  void frames(const engine::Scope& scope, const Ids& ids, std::function<void(std::vector<std::string>)> done);
  // The avatar kinds; default the letter avatar.
  void avatars(const engine::Scope& scope, const Ids& ids,
               std::function<void(std::vector<std::int64_t>)> done);
  // The avatar frames' numbers; none for a missing entry.
  void frameNumbers(const engine::Scope& scope, const Ids& ids,
                    std::function<void(std::vector<std::optional<std::int64_t>>)> done);
  // The weekly-challenge progress; none for a missing entry.
  void progress(const engine::Scope& scope, const Ids& ids,
                std::function<void(std::vector<std::optional<double>>)> done);
  // Whether each completed the weekly challenge; default false.
  void crowns(const engine::Scope& scope, const Ids& ids, std::function<void(std::vector<bool>)> done);
  // The social pictures' addresses; none for a missing entry or a no-picture text.
  void pictures(const engine::Scope& scope, const Ids& ids,
                std::function<void(std::vector<std::optional<std::string>>)> done);

 private:
  NetworkFacade* network_;
};

}  // namespace varnolo::game
