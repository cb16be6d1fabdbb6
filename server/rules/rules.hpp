#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/clock.hpp"
#include "server/rules/entry.hpp"
#include "server/rules/handshake.hpp"
#include "server/rules/protobuf.hpp"
#include "server/rules/wire.hpp"

namespace varnolo::server {

using SessionId = std::uint64_t;

// Where the game server listens; the gate names it.
struct ConnectorAddress {
  std::string host;
  std::uint16_t port = 0;
};

// The server's side of the game-server protocol with no sockets: the transport reports each connection's
// opening, text frames and end; the rules answer with binary frames to send and connections to close, which
// `take` hands over. A frame that does not read closes its connection and nothing else. Time is the clock's.
class Rules {
 public:
  struct Options {
    HandshakeOptions handshake;
    ConnectorAddress connector;
    std::string challengeLink;
    std::function<void(std::string_view line)> log;  // may be empty
  };

  struct Frame {
    SessionId session;
    std::string bytes;
  };
  struct Output {
    std::vector<Frame> frames;
    std::vector<SessionId> closes;
  };

  // All outlive the rules.
  Rules(Options options, const platform::Clock& clock, platform::Random& random, SecretSource& secrets,
        PlayerStore& players);

  void open(SessionId session);
  void receive(SessionId session, std::string_view frame);
  // The transport saw the connection end; nothing is sent to it any more.
  void closed(SessionId session);
  // Closes connections that have been silent past the heartbeat time-out.
  void tick();
  // Pushes on a route to one session; dropped unless its handshake is done.
  void push(SessionId session, std::string_view route, const nlohmann::json& body);

  // What to send and close since the last call, in order.
  [[nodiscard]] Output take();
  [[nodiscard]] std::size_t sessionCount() const { return sessions_.size(); }
  // The player a session entered as; nothing before its entry.
  [[nodiscard]] std::optional<std::string> playerOf(SessionId session) const;

 private:
  enum class Phase { AwaitingHandshake, AwaitingAck, Open };
  struct Session {
    Phase phase = Phase::AwaitingHandshake;
    double lastHeardMs = 0;
    std::optional<std::string> uid;
  };

  // False for a package that breaks the protocol.
  bool handle(SessionId id, Session& session, const Package& package);
  bool handleData(SessionId id, Session& session, std::string_view body);
  [[nodiscard]] nlohmann::json answer(Session& session, std::string_view route,
                                      const nlohmann::json& request);
  void send(SessionId id, std::string bytes);
  void drop(SessionId id, std::string_view why);
  [[nodiscard]] double silenceLimitMs() const;

  Options options_;
  const platform::Clock& clock_;
  PlayerStore& players_;
  Entry entry_;
  ProtobufReader protobuf_;
  std::map<SessionId, Session> sessions_;
  Output pending_;
};

}  // namespace varnolo::server
