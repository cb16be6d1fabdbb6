/*
 * Stands in for the server connection, HTTP and probes in tests: outgoing calls are only recorded,
 * and their callbacks run when a test answers them. Connection events come from the test too,
 * except that disconnecting an open client or cleaning one raises the disconnect event at once.
 * The fixture hands the facade a factory that builds a fake client and keeps a plain pointer to
 * it, so a test can drive what the facade owns. A request must be recorded before it is answered;
 * answering one that is not pending fails the test.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/account/player_state.hpp"
#include "game/network/network_facade.hpp"
#include "game/network/routes.hpp"
#include "platform/network.hpp"
#include "protocol/client.hpp"
#include "support/test_game.hpp"

namespace varnolo::game::testing {

using nlohmann::json;

// A protocol client that records what it is asked and raises the events a test tells it to.
class FakeClient final : public protocol::Client {
 public:
  struct Sent {
    std::string route;
    json body;
    protocol::Reply reply;
  };

  void connect() override { ++connects; }
  void disconnect() override {
    ++disconnects;
    // A client that is already closed raises no second disconnect event; only the call is counted.
    if (open) drop();
  }
  [[nodiscard]] bool isConnected() const override { return open; }
  void request(const std::string& route, const json& body, protocol::Reply reply) override {
    requests.push_back({route, body, std::move(reply)});
  }
  void notify(const std::string& route, const json& body) override {
    notifications.push_back({route, body, {}});
  }
  void on(const std::string& name, protocol::Listener listener) override {
    // One listener per name: registering again replaces the earlier one.
    handlers[name] = std::move(listener);
  }
  void off(const std::string& name) override { handlers.erase(name); }
  void clean() override {
    cleaned = true;
    open = false;
    // Raised even if the socket never opened, and before the handlers are cleared, or the listener
    // would miss it.
    emit(std::string(protocol::kOnDisconnect));
    handlers.clear();
  }

  void emit(const std::string& name, const json& data = {}) {
    const auto it = handlers.find(name);
    if (it == handlers.end()) return;
    // Runs a copy, because the handler may call off() or on() for its own name and so destroy the
    // stored one while it runs.
    auto handler = it->second;
    handler({name, data});
  }
  // The socket opens and the handshake completes.
  void opened() {
    open = true;
    emit(std::string(protocol::kOnConnect));
  }
  void drop() {
    // Closed before the event goes out, so a listener sees isConnected() as false and a
    // disconnect() from inside it does not raise the event again.
    open = false;
    emit(std::string(protocol::kOnDisconnect));
  }
  void failed() { emit(std::string(protocol::kOnError)); }
  // Answers the newest request on `route`.
  void answer(std::string_view route, const json& reply) {
    for (auto it = requests.rbegin(); it != requests.rend(); ++it) {
      if (it->route == route && it->reply) {
        // Taken out and cleared before the call: the callback may send a new request, and growing
        // `requests` would invalidate `it`. The emptied entry stays on record but is skipped next
        // time, so with two requests pending on a route the second is answered first, then the
        // first.
        auto callback = std::move(it->reply);
        it->reply = {};
        callback(reply);
        return;
      }
    }
    ADD_FAILURE() << "no pending request on " << route;
  }
  // Bodies in sending order, answered requests included; notifications are kept apart and do not
  // show up here.
  [[nodiscard]] std::vector<json> sentOn(std::string_view route) const {
    std::vector<json> out;
    for (const auto& r : requests) {
      if (r.route == route) out.push_back(r.body);
    }
    return out;
  }
  // Opens and answers the entry request in one go.
  void join(const json& reply) {
    // Must come first: the entry request has to be pending by the time it is answered.
    opened();
    answer(routes::kEntry, reply);
  }

  bool open = false;
  bool cleaned = false;
  int connects = 0;
  int disconnects = 0;
  std::vector<Sent> requests;
  std::vector<Sent> notifications;
  std::map<std::string, protocol::Listener> handlers;
};

// HTTP and probes that wait until the test answers them.
class FakeNetwork final : public platform::Network, public platform::HttpClient {
 public:
  struct Transfer {
    std::string url;
    std::optional<std::filesystem::path> file;
    std::function<void(const platform::HttpResponse&)> done;
  };
  struct Probe {
    std::string host;
    std::uint16_t port;
    std::function<void(bool)> done;
  };

  std::unique_ptr<platform::WebSocket> makeWebSocket() override { return nullptr; }
  platform::HttpClient& http() override { return *this; }
  platform::TransferId probe(const std::string& host, std::uint16_t port, long /*timeoutMs*/,
                             std::function<void(bool)> done) override {
    probes.push_back({host, port, std::move(done)});
    return {++next_};
  }
  // The entry stays in `probes`, so answerProbes() still calls its callback after a cancel.
  void cancelProbe(platform::TransferId /*id*/) override {}
  void poll() override {}
  platform::TransferId get(const std::string& url,
                           std::function<void(const platform::HttpResponse&)> done) override {
    transfers.push_back({url, std::nullopt, std::move(done)});
    return {++next_};
  }
  platform::TransferId download(const std::string& url, const std::filesystem::path& file,
                                std::function<void(const platform::HttpResponse&)> done) override {
    transfers.push_back({url, file, std::move(done)});
    return {++next_};
  }
  // As with probes, a cancelled transfer stays pending and can still be answered.
  void cancel(platform::TransferId /*id*/) override {}

  // Answers every pending probe; false when none was pending.
  bool answerProbes(bool reachable) {
    // The list is moved out first, so a probe started from a callback waits for the next call
    // instead of changing the list being walked.
    auto pending = std::move(probes);
    probes.clear();
    for (auto& p : pending) {
      if (p.done) p.done(reachable);
    }
    return !pending.empty();
  }
  // Answers the oldest pending transfer whose address ends in `suffix`: a download writes `body` first.
  void answer(std::string_view suffix, int status, const std::string& body = {},
              bool transportError = false) {
    for (auto it = transfers.begin(); it != transfers.end(); ++it) {
      if (!it->url.ends_with(suffix)) continue;
      Transfer t = std::move(*it);
      // Removed before `done` runs, since that may start another transfer and invalidate the
      // iterator.
      transfers.erase(it);
      platform::HttpResponse r;
      r.status = transportError ? 0 : status;
      if (transportError) r.error = "unreachable";
      if (t.file && r.ok()) {
        // The temporary stream closes at the end of this statement, so the file is complete when
        // `done` runs.
        std::ofstream(*t.file, std::ios::binary) << body;
      } else {
        r.body = body;
      }
      t.done(r);
      return;
    }
    ADD_FAILURE() << "no pending transfer of " << suffix;
  }
  [[nodiscard]] bool pending(std::string_view suffix) const {
    return std::any_of(transfers.begin(), transfers.end(),
                       [&](const Transfer& t) { return t.url.ends_with(suffix); });
  }

  std::vector<Probe> probes;
  std::vector<Transfer> transfers;

 private:
  std::uint64_t next_ = 0;
};

// A whole game with the facade over fake clients: `client()` is the one the facade uses now.
struct NetworkFixture {
  explicit NetworkFixture(::varnolo::testing::TestGame::Options options = {})
      : game(std::move(options)),
        state(game.game().preferences(), game.engine().makeScope(), nullptr),
        facade({game.game(), network, game.credentials_,
                [this](const protocol::ClientOptions& o) {
                  options_.push_back(o);
                  auto c = std::make_unique<FakeClient>();
                  // Noted before ownership passes to the facade; `clients` and `options_`
                  // therefore match index by index.
                  clients.push_back(c.get());
                  return c;
                },
                protocol::ClientOptions{.host = "game.test", .port = 700}, &state}) {}

  // Needs at least one client made by the factory, as back() on an empty vector is undefined.
  [[nodiscard]] FakeClient& client() const { return *clients.back(); }
  void advance(double ms) { game.advance(ms); }

  ::varnolo::testing::TestGame game;
  FakeNetwork network;
  PlayerState state;
  std::vector<FakeClient*> clients;  // owned by the facade; only the newest is alive after a teardown
  std::vector<protocol::ClientOptions> options_;
  // Declared last, so the members its factory writes to exist before it and outlive it.
  NetworkFacade facade;
};

}  // namespace varnolo::game::testing
