#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/social.hpp"
#include "platform/standin/local_account.hpp"

namespace varnolo::platform {

// Answers a choice of account once, later: the index of the account chosen, or nothing when the player
// cancelled.
using AccountChoice = std::function<void(std::optional<std::size_t> chosen)>;
// Shows the player the accounts to choose from; the answer may come at any later time, or never when the
// picker goes away first.
using AccountPicker = std::function<void(const std::vector<LocalAccount>& accounts, AccountChoice answer)>;

// The phone-only sign-in services played by the local server's accounts. Each lets the player pick one of its
// accounts (or cancel) through the picker; every answer is delivered by `poll`, from the loop, never inside
// the call that asked. `failNext` makes the next call fail, as a phone without a network would. One pick runs
// at a time: a sign-in asked for while the picker is shown fails. Answers still waiting when a stand-in is
// destroyed are dropped.
class LocalSocialNetwork final : public SocialNetworkSdk {
 public:
  // Keeps only the social-network accounts.
  LocalSocialNetwork(const std::vector<LocalAccount>& accounts, AccountPicker picker);
  ~LocalSocialNetwork() override;
  LocalSocialNetwork(const LocalSocialNetwork&) = delete;
  LocalSocialNetwork& operator=(const LocalSocialNetwork&) = delete;

  void init(std::function<void()> initialised) override;
  void setListener(std::function<void(const SocialEvent&)> listener) override;
  void login(const std::vector<std::string>& permissions) override;
  // Answers the graph path "me" (with `fields`, a comma-separated list of id, first_name, name, email and
  // picture) for the account signed in; anything else fails.
  void request(const std::string& path, const std::string& method, const Parameters& parameters) override;
  // There is no one to invite: every dialog ends as a failure.
  void showDialog(const std::string& action, const Parameters& options) override;
  [[nodiscard]] std::optional<std::string> accessToken() const override;

  void failNext();
  void poll();
  // Keeps the accounts of its kind for the picks that start from now on.
  void offer(const std::vector<LocalAccount>& accounts);

 private:
  struct State;
  std::shared_ptr<State> state_;
};

class LocalGameServices final : public GameServicesSdk {
 public:
  // Keeps only the game-services accounts.
  LocalGameServices(const std::vector<LocalAccount>& accounts, AccountPicker picker);
  ~LocalGameServices() override;
  LocalGameServices(const LocalGameServices&) = delete;
  LocalGameServices& operator=(const LocalGameServices&) = delete;

  void init(Listener done) override;
  void login(bool userInitiated, Listener done) override;
  void logout() override;
  [[nodiscard]] bool connected() const override;
  // The code is the token of the account signed in.
  void getServerAuthCode(const std::string& serverClientId, Listener done) override;

  void failNext();
  void poll();
  // Keeps the accounts of its kind for the picks that start from now on.
  void offer(const std::vector<LocalAccount>& accounts);

 private:
  struct State;
  std::shared_ptr<State> state_;
};

class LocalAccountSignIn final : public AccountSignInSdk {
 public:
  // Keeps only the game-services accounts, whose tokens it hands out as access tokens.
  LocalAccountSignIn(const std::vector<LocalAccount>& accounts, AccountPicker picker);
  ~LocalAccountSignIn() override;
  LocalAccountSignIn(const LocalAccountSignIn&) = delete;
  LocalAccountSignIn& operator=(const LocalAccountSignIn&) = delete;

  void signIn(const std::string& clientId, std::function<void(const GameServicesEvent&)> done) override;

  void failNext();
  void poll();
  // Keeps the accounts of its kind for the picks that start from now on.
  void offer(const std::vector<LocalAccount>& accounts);

 private:
  struct State;
  std::shared_ptr<State> state_;
};

// The three stand-ins over one list of accounts and one picker, as the desktop game and tests use them.
class LocalSignIn {
 public:
  // No accounts until `offer`: every sign-in fails.
  explicit LocalSignIn(const AccountPicker& picker) : LocalSignIn({}, picker) {}
  LocalSignIn(const std::vector<LocalAccount>& accounts, const AccountPicker& picker)
      : social_(accounts, picker), gameServices_(accounts, picker), accountSignIn_(accounts, picker) {}

  [[nodiscard]] SignInServices services() { return {&social_, &gameServices_, &accountSignIn_}; }
  void poll() {
    social_.poll();
    gameServices_.poll();
    accountSignIn_.poll();
  }
  // The accounts from now on, for the picks that start later; an account signed in stays signed in.
  void offer(const std::vector<LocalAccount>& accounts) {
    social_.offer(accounts);
    gameServices_.offer(accounts);
    accountSignIn_.offer(accounts);
  }

  [[nodiscard]] LocalSocialNetwork& social() { return social_; }
  [[nodiscard]] LocalGameServices& gameServices() { return gameServices_; }
  [[nodiscard]] LocalAccountSignIn& accountSignIn() { return accountSignIn_; }

 private:
  LocalSocialNetwork social_;
  LocalGameServices gameServices_;
  LocalAccountSignIn accountSignIn_;
};

}  // namespace varnolo::platform
