#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/account/entry_records.hpp"

namespace varnolo::game {

class FacebookHandler;
class GoogleHandler;
class NetworkFacade;
class Game;

// What a social sign-in produces and the account check and the sign-in request send. Built up step by step:
// the handler fills in who the player is on the network, the coordinator what the server said and chose.
struct SignInRecord {
  std::optional<std::string> sid;
  std::optional<std::string> email;
  std::optional<std::string> username;
  std::optional<std::string> pic;
  std::optional<std::string> fbToken;
  std::optional<std::string> loginType;
  std::optional<nlohmann::json> code;  // a text, or true on iOS
  std::optional<std::string> gToken;
  std::optional<std::string> notificationToken;
  std::optional<nlohmann::json> id;  // as the server sent it
  std::optional<bool> login;
  std::optional<bool> replace;
  std::optional<std::string> p;
  std::optional<bool> inGame;

  // The wire form, with only the fields that are set.
  [[nodiscard]] nlohmann::json toJson() const;
};

// What the account check hands its result function: whether an account exists, its figures, and the picture
// address (the record's when the record itself is the answer, else the reply's).
struct AccountCheck {
  bool login = false;
  std::optional<std::int64_t> gamesPlayed;  // `data.games_played`
  std::optional<std::int64_t> hearts;       // `data.hearts`
  std::optional<std::string> pic;
};

// The reply of a finished sign-in or sign-up. A reply that carries `code`, or lacks `uid` or `details`, is a
// refusal: `read` gives nothing.
struct AuthReply {
  std::string uid;
  std::optional<std::string> secid;
  std::optional<std::string> username;
  std::optional<std::string> loginType;
  std::optional<ProfileRecord> profile;
  std::optional<FriendsRecord> friends;
  std::optional<GiftHeartRecord> giftHeart;
  std::optional<ProgressRecord> progress;

  static std::optional<AuthReply> read(const nlohmann::json& reply);
};

// The sign-in coordinator: runs a social sign-in, asks the server whether an account exists for it, and later
// finishes as a login to that account or as a sign-up under a chosen name. It keeps one record at a time.
// Every function it is given runs at most once, from the loop.
class AuthHandler {
 public:
  using CheckResult = std::function<void(const AccountCheck&)>;
  using Failure = std::function<void()>;
  // Gets the reply, or nothing when the server refused the sign-in.
  using Finished = std::function<void(const std::optional<AuthReply>&)>;

  AuthHandler(Game& game, NetworkFacade& network, FacebookHandler* facebook, GoogleHandler* google);
  AuthHandler(const AuthHandler&) = delete;
  AuthHandler& operator=(const AuthHandler&) = delete;
  ~AuthHandler();

  // The social-network and the Google sign-in with the account check. A handler that is missing fails.
  void facebook(CheckResult result, Failure failure);
  void google(CheckResult result, Failure failure);
  // Finish as a login to the existing account: `replace` puts this device's progress in place of the
  // account's. Without a kept record nothing happens; while disconnected nothing is sent and nothing answers.
  // A record goes out once: while its reply is awaited a second call sends nothing and is never answered.
  // Answers whether the request went out.
  bool continueLogin(bool replace, Finished finished);
  // Finish as a sign-up under `username`, on the same terms.
  bool continueSignup(const std::string& username, Finished finished);

  [[nodiscard]] bool holdsRecord() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace varnolo::game
