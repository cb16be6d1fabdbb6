/*
 * Gives the client tests hand-made server frames and a fixture with a fake network, a scheduler
 * under the test's control and a record of printed lines and connection events. A test makes a
 * client, connects it, lets openAccepted() play the server's side of the handshake, then feeds
 * frames in and reads what the socket sent. No real time or network takes part, so reconnects and
 * timers run only through advance().
 */
#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/time/scheduler.hpp"
#include "engine/time/transitions.hpp"
#include "protocol/bytes.hpp"
#include "protocol/client.hpp"
#include "protocol/fake_network.hpp"
#include "protocol/request_ids.hpp"

namespace varnolo::testing {

// A package as the server frames it: a 24-bit big-endian length.
inline std::string incoming(int type, std::string_view body = {}) {
  // A body of 300 bytes is 0x00012C, giving the length bytes 00 01 2C after the type.
  const auto n = static_cast<int>(body.size());
  return cat(bytes({type, (n >> 16) & 0xFF, (n >> 8) & 0xFF, n & 0xFF}), body);
}
inline std::string incomingHandshake(const nlohmann::json& reply) {
  return incoming(1, reply.dump());
}
inline std::string accepted(const nlohmann::json& sys = nlohmann::json::object()) {
  return incomingHandshake({{"code", 200}, {"sys", sys}});
}
// A push on a route text, with a JSON body.
inline std::string pushFrame(const std::string& route, const nlohmann::json& body) {
  // The route's length is a single byte, so a route here may have at most 255 bytes.
  return incoming(4, cat(bytes({0x06, static_cast<int>(route.size())}), route + body.dump()));
}
// The id is written as one byte, and a response carries no route: the client must find the request
// by id alone.
inline std::string responseFrame(int id, const std::string& body) {
  return incoming(4, cat(bytes({0x04, id}), body));
}
// Packages with no body still carry their three length bytes, all zero.
inline const std::string kHeartbeat = bytes({0x03, 0x00, 0x00, 0x00});
inline const std::string kHandshakeAck = bytes({0x02, 0x00, 0x00, 0x00});

// A client on a fake network and a scheduler that moves only when told to. Timers run at their own due times.
class ClientFixture : public ::testing::Test {
 protected:
  ClientFixture() = default;

  // Clients of one fixture share `ids`, so a second client goes on with the first one's sequence.
  // The callbacks point at the fixture, and the three connection events are recorded from before
  // the first connect.
  std::unique_ptr<protocol::Client> makeClient(protocol::ClientOptions options) {
    auto client = protocol::makeClient(
        {network, scheduler, transitions, *ids, [this](std::string_view line) { lines.emplace_back(line); }},
        std::move(options));
    for (const auto name : {protocol::kOnConnect, protocol::kOnDisconnect, protocol::kOnError}) {
      client->on(std::string(name), [this](const protocol::ClientEvent& e) { events.push_back(e); });
    }
    return client;
  }
  static protocol::ClientOptions direct(bool secure = false) {
    protocol::ClientOptions o;
    o.host = "game.test";
    o.port = 700;
    o.secure = secure;
    o.useGate = false;
    return o;
  }

  // The due time is asked again after each run, so a timer started by another timer still runs if
  // it falls within the span. The last call takes the scheduler to the end itself, even when
  // nothing is due there.
  void advance(double ms) {
    const double end = scheduler.nowMs() + ms;
    while (scheduler.nextDueMs() <= end) scheduler.runTimers(scheduler.nextDueMs());
    scheduler.runTimers(end);
  }
  // The names of the connection events heard so far, in order.
  [[nodiscard]] std::vector<std::string> heard() const {
    std::vector<std::string> names;
    for (const auto& e : events) names.push_back(e.name);
    return names;
  }
  [[nodiscard]] bool printed(std::string_view text) const {
    for (const auto& l : lines) {
      if (l.find(text) != std::string::npos) return true;
    }
    return false;
  }
  // Throws when there is no socket, which ends the test with a clear message instead of a null
  // access. Ask again after a reconnect, as the current socket changes.
  FakeSocketLine& socket() {
    auto* s = network.current();
    if (s == nullptr) throw std::logic_error("no socket is connecting");
    return *s;
  }
  // Opens the current socket and accepts its handshake.
  FakeSocketLine& openAccepted(const nlohmann::json& sys = nlohmann::json::object()) {
    auto& s = socket();
    s.open();
    s.receive(accepted(sys));
    return s;
  }

  // An exception in a timer becomes a test failure here, so it cannot pass unnoticed. The
  // scheduler precedes `transitions`, which is built on it.
  engine::Scheduler scheduler{[](std::exception_ptr) { ADD_FAILURE() << "a timer threw"; }};
  engine::Transitions transitions{scheduler};
  FakeNetwork network;
  std::unique_ptr<protocol::RequestIds> ids = protocol::makeRequestIds();
  std::vector<std::string> lines;
  std::vector<protocol::ClientEvent> events;
};

}  // namespace varnolo::testing
