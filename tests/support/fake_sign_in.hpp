#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/social.hpp"

namespace varnolo::testing {

// A scripted social-network SDK. It records every call; a call waits until the test answers it, or until the
// next `poll()` when an answer is scripted. `init` is answered by the next `poll()` unless `initAnswers` is
// off. Only the newest call waits (the SDK has one listener); answering with nothing waiting fails the test.
class FakeSocialSdk final : public platform::SocialNetworkSdk {
 public:
  enum class Call { Login, Request, Dialog };
  struct Request {
    std::string path;
    std::string method;
    Parameters parameters;
  };
  struct Dialog {
    std::string action;
    Parameters options;
  };

  // What the game asked.
  int inits = 0;
  std::vector<std::vector<std::string>> logins;  // the permissions of each sign-in
  std::vector<Request> requests;
  std::vector<Dialog> dialogs;

  // The session's access token; a successful sign-in sets it.
  std::optional<std::string> token;

  // Scripted answers that `poll()` gives to the waiting call.
  bool initAnswers = true;
  std::optional<std::string> loginToken;       // a sign-in succeeds with this token
  std::optional<nlohmann::json> requestReply;  // a graph request answers with this reply
  bool dialogCompletes = false;                // a dialog completes
  bool failNext = false;                       // the waiting call fails instead

  void init(std::function<void()> initialised) override {
    ++inits;
    initialised_ = std::move(initialised);
  }
  void setListener(std::function<void(const platform::SocialEvent&)> listener) override {
    listener_ = std::move(listener);
  }
  void login(const std::vector<std::string>& permissions) override {
    logins.push_back(permissions);
    waiting_ = Call::Login;
  }
  void request(const std::string& path, const std::string& method, const Parameters& parameters) override {
    requests.push_back({path, method, parameters});
    waiting_ = Call::Request;
  }
  void showDialog(const std::string& action, const Parameters& options) override {
    dialogs.push_back({action, options});
    waiting_ = Call::Dialog;
  }
  [[nodiscard]] std::optional<std::string> accessToken() const override { return token; }

  [[nodiscard]] std::optional<Call> waiting() const { return waiting_; }

  // Runs the scripted answers: the start-up, then the waiting call's.
  void poll() {
    if (initAnswers && initialised_) ready();
    if (!waiting_) return;
    if (failNext) {
      failNext = false;
      fail();
    } else if (*waiting_ == Call::Login && loginToken) {
      answerLogin(*loginToken);
    } else if (*waiting_ == Call::Request && requestReply) {
      answerRequest(*requestReply);
    } else if (*waiting_ == Call::Dialog && dialogCompletes) {
      answerDialog();
    }
  }

  // The SDK reports that it has started.
  void ready() {
    auto initialised = std::exchange(initialised_, {});
    if (initialised) initialised();
  }
  // The waiting sign-in succeeds and the session gets `accessToken`.
  void answerLogin(const std::string& accessToken = "social-token") {
    take(Call::Login);
    token = accessToken;
    send({.type = platform::SocialEvent::Type::Session, .phase = "login"});
  }
  // The player cancels the waiting sign-in.
  void cancelLogin() {
    take(Call::Login);
    send({.type = platform::SocialEvent::Type::Session, .phase = "loginCancelled"});
  }
  void answerRequest(const nlohmann::json& reply) { answerRequestText(reply.dump()); }
  // A reply that need not be JSON.
  void answerRequestText(const std::string& response) {
    take(Call::Request);
    send({.type = platform::SocialEvent::Type::Request, .response = response});
  }
  void answerDialog() {
    take(Call::Dialog);
    send({.type = platform::SocialEvent::Type::Dialog, .didComplete = true});
  }
  // The waiting call fails: a sign-in with "loginFailed", a request or dialog with an error.
  void fail() {
    if (!waiting_) {
      ADD_FAILURE() << "no social-network call waits";
      return;
    }
    const Call call = *waiting_;
    take(call);
    switch (call) {
      case Call::Login:
        send({.type = platform::SocialEvent::Type::Session, .phase = "loginFailed"});
        break;
      case Call::Request:
        send({.type = platform::SocialEvent::Type::Request, .isError = true});
        break;
      case Call::Dialog:
        send({.type = platform::SocialEvent::Type::Dialog, .isError = true});
        break;
    }
  }
  // Any event, to the current listener.
  void send(const platform::SocialEvent& event) {
    auto listener = listener_;  // the listener may replace itself
    if (listener) listener(event);
  }

 private:
  void take(Call call) {
    if (waiting_ != call) ADD_FAILURE() << "the answered social-network call does not wait";
    waiting_.reset();
  }

  std::function<void()> initialised_;
  std::function<void(const platform::SocialEvent&)> listener_;
  std::optional<Call> waiting_;
};

// A scripted game-services plug-in. Every call waits, in order, until the test answers it or the next
// `poll()` gives it a scripted answer; `init` is answered by `poll()` with success unless `initSucceeds` is
// unset. Each waiting call is answered once.
class FakeGameServicesSdk final : public platform::GameServicesSdk {
 public:
  enum class Call { Init, Login, Code };

  // What the game asked.
  int inits = 0;
  int logouts = 0;
  std::vector<bool> logins;               // `userInitiated` of each sign-in
  std::vector<std::string> codeRequests;  // the server client id of each code request

  bool isConnected = false;

  // Scripted answers that `poll()` gives to the waiting calls.
  std::optional<bool> initSucceeds = true;
  std::optional<bool> loginSucceeds;  // a successful sign-in connects
  std::optional<std::string> code;    // a code request answers with this code

  void init(Listener done) override {
    ++inits;
    waiting_.push_back({Call::Init, std::move(done)});
  }
  void login(bool userInitiated, Listener done) override {
    logins.push_back(userInitiated);
    waiting_.push_back({Call::Login, std::move(done)});
  }
  void logout() override {
    ++logouts;
    isConnected = false;
  }
  [[nodiscard]] bool connected() const override { return isConnected; }
  void getServerAuthCode(const std::string& serverClientId, Listener done) override {
    codeRequests.push_back(serverClientId);
    waiting_.push_back({Call::Code, std::move(done)});
  }

  [[nodiscard]] bool waits(Call call) const {
    for (const auto& w : waiting_) {
      if (w.call == call) return true;
    }
    return false;
  }

  void poll() {
    if (initSucceeds && waits(Call::Init)) {
      if (*initSucceeds) {
        answer(Call::Init, {});
      } else {
        answer(Call::Init, {.isError = true, .errorMessage = "init failed"});
      }
    }
    if (loginSucceeds && waits(Call::Login)) answerLogin(*loginSucceeds);
    if (code && waits(Call::Code)) answerCode(*code);
  }

  // The oldest waiting sign-in ends; a success connects.
  void answerLogin(bool succeeded = true) {
    if (succeeded) {
      isConnected = true;
      answer(Call::Login, {});
    } else {
      answer(Call::Login, {.isError = true, .errorMessage = "sign-in failed"});
    }
  }
  void answerCode(const std::string& serverCode) { answer(Call::Code, {.code = serverCode}); }
  // The oldest waiting call of any kind fails with `message`.
  void fail(const std::string& message = "failed") {
    if (waiting_.empty()) {
      ADD_FAILURE() << "no game-services call waits";
      return;
    }
    auto done = std::move(waiting_.front().done);
    waiting_.pop_front();
    done({.isError = true, .errorMessage = message});
  }
  // The oldest waiting call of this kind gets `event`.
  void answer(Call call, const platform::GameServicesEvent& event) {
    for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
      if (it->call == call) {
        auto done = std::move(it->done);
        waiting_.erase(it);
        done(event);
        return;
      }
    }
    ADD_FAILURE() << "the answered game-services call does not wait";
  }

 private:
  struct Waiting {
    Call call;
    Listener done;
  };
  std::deque<Waiting> waiting_;
};

// The scripted account sign-in of iOS: each sign-in waits for `answer` or `fail`, or for the next `poll()`
// when `token` is scripted.
class FakeAccountSignInSdk final : public platform::AccountSignInSdk {
 public:
  std::vector<std::string> signIns;  // the client id of each sign-in
  std::optional<std::string> token;  // `poll()` answers with this access token

  void signIn(const std::string& clientId,
              std::function<void(const platform::GameServicesEvent&)> done) override {
    signIns.push_back(clientId);
    waiting_.push_back(std::move(done));
  }
  [[nodiscard]] bool waiting() const { return !waiting_.empty(); }

  void poll() {
    if (token && !waiting_.empty()) answer(*token);
  }
  void answer(const std::string& accessToken) { finish({.accessToken = accessToken}); }
  void fail(const std::string& message = "sign-in failed") {
    finish({.isError = true, .errorMessage = message});
  }

 private:
  void finish(const platform::GameServicesEvent& event) {
    if (waiting_.empty()) {
      ADD_FAILURE() << "no account sign-in waits";
      return;
    }
    auto done = std::move(waiting_.front());
    waiting_.pop_front();
    done(event);
  }
  std::deque<std::function<void(const platform::GameServicesEvent&)>> waiting_;
};

// The three, with one `poll()` for a test game's `eachFrame`.
struct FakeSignIn {
  FakeSocialSdk social;
  FakeGameServicesSdk gameServices;
  FakeAccountSignInSdk accountSignIn;

  [[nodiscard]] platform::SignInServices services() { return {&social, &gameServices, &accountSignIn}; }
  void poll() {
    social.poll();
    gameServices.poll();
    accountSignIn.poll();
  }
};

}  // namespace varnolo::testing
