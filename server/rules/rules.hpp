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
#include "server/rules/account_routes.hpp"
#include "server/rules/drawings.hpp"
#include "server/rules/entry.hpp"
#include "server/rules/friend_routes.hpp"
#include "server/rules/handshake.hpp"
#include "server/rules/heart_routes.hpp"
#include "server/rules/protobuf.hpp"
#include "server/rules/round_hall.hpp"
#include "server/rules/round_routes.hpp"
#include "server/rules/shop_routes.hpp"
#include "server/rules/weekly_challenge.hpp"
#include "server/rules/wire.hpp"

namespace varnolo::server {

// Where the game server listens; the gate names it.
struct ConnectorAddress {
  std::string host;
  std::uint16_t port = 0;
};

// The server's side of the game-server protocol with no sockets: the transport reports each connection's
// opening, text frames and end; the rules answer with binary frames to send and connections to close, which
// `take` hands over. A frame that does not read closes its connection and nothing else. Time is the clock's.
// The rules also run the shared round (RoundHall) on the same clock; pushes that answering a request causes
// go out after its reply.
class Rules {
 public:
  struct Options {
    HandshakeOptions handshake;
    ConnectorAddress connector;
    std::string challengeLink;
    std::function<void(std::string_view line)> log;  // may be empty
    RoundOptions round{};
    std::string fileStoreUrl;  // ends in a slash; the drawings' links start with it
    LocalAccounts accounts{};  // the accounts a sign-in may name; none refuses every sign-in
    std::int64_t challengeGoal = WeeklyChallenge::kDefaultGoal;  // words to guess in a week; at least 1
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
        PlayerStore& players, const DrawingLibrary& drawings);

  void open(SessionId session);
  void receive(SessionId session, std::string_view frame);
  // The transport saw the connection end; nothing is sent to it any more.
  void closed(SessionId session);
  // Closes connections that have been silent past the heartbeat time-out and runs the round.
  void tick();
  // Pushes on a route to one session; dropped unless its handshake is done.
  void push(SessionId session, std::string_view route, const nlohmann::json& body);

  // Closes every connection, as a server that restarts would.
  void closeAll();
  // Holds the round or lets it go on (RoundHall::hold): a server that keeps its connections but says nothing.
  void holdRound(bool held) { hall_.hold(held); }
  // What to send and close since the last call, in order.
  [[nodiscard]] Output take();
  [[nodiscard]] std::size_t sessionCount() const { return sessions_.size(); }
  // The player a session entered as; nothing before its entry.
  [[nodiscard]] std::optional<std::string> playerOf(SessionId session) const;
  [[nodiscard]] const RoundHall& hall() const { return hall_; }
  [[nodiscard]] const LocalAccounts& accounts() const { return options_.accounts; }
  [[nodiscard]] LocalAccounts& accounts() { return options_.accounts; }
  [[nodiscard]] const PlayerStore& players() const { return players_; }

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
  [[nodiscard]] nlohmann::json answer(SessionId id, Session& session, std::string_view route,
                                      const nlohmann::json& request);
  void send(SessionId id, std::string bytes);
  void drop(SessionId id, std::string_view why);
  [[nodiscard]] double silenceLimitMs() const;

  class Outlet final : public RoundOutlet {
   public:
    explicit Outlet(Rules& rules) : rules_(rules) {}
    void push(SessionId session, const nlohmann::json& body) override;
    [[nodiscard]] std::vector<SessionId> sessionsOf(const std::string& uid) const override;

   private:
    Rules& rules_;
  };

  Options options_;
  const platform::Clock& clock_;
  PlayerStore& players_;
  WeeklyChallenge challenge_;
  Entry entry_;
  AccountRoutes accountRoutes_;
  ProtobufReader protobuf_;
  std::map<SessionId, Session> sessions_;
  Output pending_;
  // Set while a message is answered: what it pushes waits here for its reply to go first.
  std::optional<std::vector<Frame>> deferred_;
  Outlet outlet_{*this};
  RoundHall hall_;
  FriendRoutes friendRoutes_;
  RoundRoutes roundRoutes_;
  HeartRoutes heartRoutes_;
  ShopRoutes shopRoutes_;
};

}  // namespace varnolo::server
