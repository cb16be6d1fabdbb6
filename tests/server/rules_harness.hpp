#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/client_bytes.hpp"
#include "server/rules/routes.hpp"
#include "server/rules/rules.hpp"

namespace varnolo::testing {

// The rules over players in memory, on a clock that moves only when told, every frame they send read back:
// replies by request id and pushes in order, per session. No heartbeats, so that long stretches of time close
// nothing.
struct RulesHarness {
  struct Push {
    double atMs;
    nlohmann::json body;
  };

  static constexpr std::string_view kFileStore = "http://127.0.0.1:9/";

  static server::Rules::Options options(server::RoundOptions round, std::int64_t challengeGoal = 100) {
    return {.handshake = {.heartbeatSeconds = 0},
            .connector = {"127.0.0.1", 4321},
            .challengeLink = std::string(kFileStore) + "weekly/challenge.zip",
            .log = {},
            .round = round,
            .fileStoreUrl = std::string(kFileStore),
            .challengeGoal = challengeGoal};
  }

  // `wallStartMs`: the wall clock's time at the start.
  explicit RulesHarness(server::Rules::Options options, double wallStartMs = 1.8e12)
      : clock(wallStartMs),
        players(files, "players.json"),
        rules(std::move(options), clock, random, secrets, players, drawings) {}

  // Reads what the rules sent since the last call.
  void pump() {
    for (auto& frame : rules.take().frames) {
      const auto package = readServerPackage(frame.bytes);
      ASSERT_TRUE(package);
      const std::string& body = package->body;
      if (package->type != 4 || body.empty()) continue;
      order[frame.session].push_back(body[0] == 0x04 ? "reply" : "push");
      if (body[0] == 0x04) {
        replies[frame.session][static_cast<unsigned char>(body[1])] = nlohmann::json::parse(body.substr(2));
      } else {
        ASSERT_EQ(body[0], 0x06);
        const auto routeLength = static_cast<std::size_t>(static_cast<unsigned char>(body[1]));
        ASSERT_EQ(body.substr(2, routeLength), server::routes::kChatPush);
        pushes[frame.session].push_back(
            {clock.monotonicMs(), nlohmann::json::parse(body.substr(2 + routeLength))});
      }
    }
  }

  void connect(server::SessionId session) {
    rules.open(session);
    rules.receive(session, clientHandshake());
    rules.receive(session, clientPackage(server::PackageType::HandshakeAck));
  }

  // A new player on a new session.
  std::string enter(server::SessionId session) {
    connect(session);
    return request(session, server::routes::kEntry, nlohmann::json::object()).value("uid", "");
  }

  nlohmann::json request(server::SessionId session, std::string_view route, const nlohmann::json& body) {
    const int id = nextId++ % 120 + 1;
    rules.receive(session, clientJsonRequest(id, route, body));
    pump();
    return replies[session][id];
  }

  void notify(server::SessionId session, std::string_view route, const nlohmann::json& body) {
    rules.receive(session, clientJsonNotify(route, body));
    pump();
  }

  // The bodies the session was pushed since the last call.
  std::vector<nlohmann::json> taken(server::SessionId session) {
    std::vector<nlohmann::json> bodies;
    for (auto& push : std::exchange(pushes[session], {})) bodies.push_back(std::move(push.body));
    return bodies;
  }

  platform::ManualClock clock;
  platform::Random random{5};
  CountingSecrets secrets;
  MemoryFiles files;
  server::DrawingLibrary drawings;
  server::PlayerStore players;
  server::Rules rules;
  int nextId = 0;
  std::map<server::SessionId, std::map<int, nlohmann::json>> replies;
  std::map<server::SessionId, std::vector<Push>> pushes;
  std::map<server::SessionId, std::vector<std::string>> order;
};

}  // namespace varnolo::testing
