/*
 * Runs the server's end of the connection protocol without touching a socket. Each text frame is
 * split into packages, the packages move a session from handshake to acknowledgement to open, and
 * only an open session's data reaches a route handler. Handlers are tried one after another until
 * one gives a reply. Everything to be sent or closed gathers in pending_ until take hands it over.
 * While a message is being answered, pushes are held in deferred_ so that its reply goes out
 * first.
 */
#include "server/rules/rules.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "server/rules/routes.hpp"
#include "server/rules/wire.hpp"

namespace varnolo::server {
namespace {

using nlohmann::json;

constexpr int kGateFound = 200;
constexpr double kMsPerSecond = 1000;

}  // namespace

// Members are set up in their declared order, not this list's: options_ comes first because later
// ones read it, and outlet_ is ready before hall_ and the routes that are given it.
Rules::Rules(Options options, const platform::Clock& clock, platform::Random& random, SecretSource& secrets,
             PlayerStore& players, const DrawingLibrary& drawings)
    : options_(std::move(options)),
      clock_(clock),
      players_(players),
      challenge_(options_.challengeLink, options_.challengeGoal, clock, players),
      entry_(players, random, secrets, challenge_, clock),
      accountRoutes_(players, entry_, options_.accounts, random, secrets),
      protobuf_(options_.handshake.protobuf ? clientProtobufDefinitions() : json::object()),
      hall_(options_.round, clock, random, players, drawings, options_.fileStoreUrl, outlet_),
      friendRoutes_(players, outlet_),
      roundRoutes_(hall_, players, challenge_),
      heartRoutes_(players, outlet_, hall_, clock),
      shopRoutes_(players) {}

void Rules::open(SessionId session) {
  sessions_[session] = Session{Phase::AwaitingHandshake, clock_.monotonicMs(), {}};
}

void Rules::closed(SessionId session) {
  // Nothing is added to pending_.closes, as the connection has already ended.
  sessions_.erase(session);
  friendRoutes_.closed(session);
  roundRoutes_.closed(session);
}

void Rules::receive(SessionId id, std::string_view frame) {
  const auto found = sessions_.find(id);
  if (found == sessions_.end()) return;
  // Any frame counts as a sign of life, not only heartbeats.
  found->second.lastHeardMs = clock_.monotonicMs();
  const auto packages = readClientPackages(frame);
  if (!packages) return drop(id, "a frame that is not whole packages");
  for (const Package& package : *packages) {
    // A handler may have dropped the session; the map entry is looked up again for each package.
    const auto session = sessions_.find(id);
    if (session == sessions_.end()) return;
    // One bad package ends the connection and skips the rest of the frame, though replies already
    // queued stay in pending_.
    if (!handle(id, session->second, package)) return drop(id, "a package out of place or unreadable");
  }
}

bool Rules::handle(SessionId id, Session& session, const Package& package) {
  switch (package.type) {
    case PackageType::Handshake: {
      if (session.phase != Phase::AwaitingHandshake) return false;
      const auto text = narrow(package.body);
      if (!text || !json::accept(*text)) return false;
      session.phase = Phase::AwaitingAck;
      send(id, writeServerPackage(PackageType::Handshake, handshakeReply(options_.handshake).dump()));
      return true;
    }
    case PackageType::HandshakeAck:
      if (session.phase != Phase::AwaitingAck) return false;
      session.phase = Phase::Open;
      // The client only ever answers heartbeats, so the server starts them.
      if (options_.handshake.heartbeatSeconds > 0) send(id, writeServerPackage(PackageType::Heartbeat));
      return true;
    case PackageType::Heartbeat:
      if (session.phase != Phase::Open) return false;
      // Each client heartbeat is answered at once, so the exchange lasts as long as the client
      // replies; a period of 0 turns it off.
      if (options_.handshake.heartbeatSeconds > 0) send(id, writeServerPackage(PackageType::Heartbeat));
      return true;
    case PackageType::Data:
      return session.phase == Phase::Open && handleData(id, session, package.body);
    case PackageType::Kick:
      return false;
  }
  return false;
}

bool Rules::handleData(SessionId id, Session& session, std::string_view body) {
  const auto message = readClientMessage(body);
  if (!message) return false;
  std::string route;
  if (message->routeCode) {
    // A code is an error when no dictionary was handed out, as well as when it is 0 or past the
    // end.
    const auto known =
        options_.handshake.routeDictionary ? routes::routeOf(*message->routeCode) : std::nullopt;
    if (!known) return false;
    route = std::string(*known);
  } else {
    route = *message->route;
  }
  std::optional<json> request;
  // A route with a protobuf definition is read that way only; a failure there does not fall back
  // to JSON.
  if (protobuf_.defines(route)) {
    request = protobuf_.read(route, message->body);
  } else if (const auto text = narrow(message->body)) {
    // With exceptions off, bad text yields a discarded value, which leaves request empty and so
    // closes the connection.
    json parsed = json::parse(*text, nullptr, false);
    if (!parsed.is_discarded()) request = std::move(parsed);
  }
  if (!request) return false;
  deferred_.emplace();
  json reply = answer(id, session, route, *request);
  auto pushes = std::move(*deferred_);
  deferred_.reset();
  // A notify has run its handler by now, but its reply is discarded.
  if (message->type == MessageType::Request) {
    send(id, writeServerPackage(PackageType::Data, writeResponse(message->id, reply.dump())));
  }
  for (auto& frame : pushes) send(frame.session, std::move(frame.bytes));
  return true;
}

json Rules::answer(SessionId id, Session& session, std::string_view route, const json& request) {
  if (route == routes::kGateQuery) {
    return {{"code", kGateFound}, {"host", options_.connector.host}, {"port", options_.connector.port}};
  }
  if (route == routes::kEntry) {
    auto outcome = entry_.enter(request);
    // Replaces the old uid even when the outcome has none, which leaves the session not entered.
    session.uid = std::move(outcome.uid);
    return std::move(outcome.reply);
  }
  if (route == routes::kUpdateToken) return json::object();
  if (route == routes::kCurrency) {
    const Player* player = session.uid ? players_.find(*session.uid) : nullptr;
    return player != nullptr ? json{{"hearts", player->hearts}} : json{{"error", "not entered"}};
  }
  if (auto account = accountRoutes_.answer(session.uid, route, request)) {
    // Unlike the entry, a reply without a sign-in keeps the current uid.
    if (account->signedInAs) session.uid = std::move(account->signedInAs);
    return std::move(account->reply);
  }
  if (auto reply = friendRoutes_.answer({id, session.uid}, route, request)) return std::move(*reply);
  if (auto reply = roundRoutes_.answer({id, session.uid}, route, request)) return std::move(*reply);
  if (auto reply = heartRoutes_.answer({id, session.uid}, route, request)) return std::move(*reply);
  if (auto reply = shopRoutes_.answer(session.uid, route, request)) return std::move(*reply);
  if (auto reply = challenge_.answer(session.uid, route, request)) return std::move(*reply);
  // Answered all the same, so that a waiting reply does not wait for ever.
  return {{"error", fmt::format("no route {}", route)}};
}

void Rules::push(SessionId id, std::string_view route, const json& body) {
  const auto session = sessions_.find(id);
  if (session == sessions_.end() || session->second.phase != Phase::Open) return;
  const auto code = options_.handshake.routeDictionary ? routes::codeOf(route) : std::nullopt;
  const std::string text = body.dump();
  std::string bytes =
      writeServerPackage(PackageType::Data, code ? writePush(*code, text) : writePush(route, text));
  if (deferred_) {
    deferred_->push_back({id, std::move(bytes)});
  } else {
    send(id, std::move(bytes));
  }
}

void Rules::Outlet::push(SessionId session, const json& body) {
  rules_.push(session, routes::kChatPush, body);
}

// One player may be on several connections, so the result can hold more than one id; a session
// without a uid matches no player.
std::vector<SessionId> Rules::Outlet::sessionsOf(const std::string& uid) const {
  std::vector<SessionId> found;
  for (const auto& [id, session] : rules_.sessions_) {
    if (session.phase == Phase::Open && session.uid == uid) found.push_back(id);
  }
  return found;
}

void Rules::tick() {
  if (options_.handshake.heartbeatSeconds > 0) {
    const double now = clock_.monotonicMs();
    // Ids are gathered first because drop erases from the map being walked.
    std::vector<SessionId> silent;
    for (const auto& [id, session] : sessions_) {
      if (now - session.lastHeardMs > silenceLimitMs()) silent.push_back(id);
    }
    for (const SessionId id : silent) drop(id, "silent past the heartbeat time-out");
  }
  // Counts sessions, not players: one uid on two connections adds 2.
  const auto entered = std::count_if(sessions_.begin(), sessions_.end(),
                                     [](const auto& entry) { return entry.second.uid.has_value(); });
  hall_.tick(static_cast<std::size_t>(entered));
}

// With a heartbeat of 3 s and a time-out of 5 s this is 8000 ms; a session is dropped only past
// the limit, not at it.
double Rules::silenceLimitMs() const {
  return (options_.handshake.heartbeatSeconds + options_.handshake.timeoutSeconds) * kMsPerSecond;
}

Rules::Output Rules::take() {
  return std::exchange(pending_, Output{});
}

std::optional<std::string> Rules::playerOf(SessionId session) const {
  const auto found = sessions_.find(session);
  return found == sessions_.end() ? std::nullopt : found->second.uid;
}

void Rules::send(SessionId id, std::string bytes) {
  pending_.frames.push_back({id, std::move(bytes)});
}

void Rules::closeAll() {
  std::vector<SessionId> ids;
  for (const auto& [id, session] : sessions_) ids.push_back(id);
  for (const SessionId id : ids) drop(id, "the server closes every connection");
}

// Forgets the session before telling the handlers, so pushes they cause no longer find it. Frames
// queued for it earlier stay in pending_ beside the close, and a Session reference held by a
// caller is dead afterwards.
void Rules::drop(SessionId id, std::string_view why) {
  sessions_.erase(id);
  friendRoutes_.closed(id);
  roundRoutes_.closed(id);
  pending_.closes.push_back(id);
  if (options_.log) options_.log(fmt::format("closed connection {}: {}", id, why));
}

}  // namespace varnolo::server
