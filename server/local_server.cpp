/*
 * Ties the WebSocket listener, the HTTP file server, the game rules and the stores to one
 * io_context that runs only inside the owner's calls. A message goes from the WebSocket handler to
 * the rules, which queue frames and closes; `flush` then takes that queue and hands it to the
 * sockets. The constructor binds both ports before it builds the rules, since the rules are given
 * the bound addresses. The handlers reach everything through one heap-allocated `Parts`, whose
 * address does not change.
 */
#include "server/local_server.hpp"

#include <fmt/format.h>
#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <nlohmann/json.hpp>

#include <optional>

#include "server/rules/challenge_archive.hpp"
#include "server/transport/http_file_server.hpp"
#include "server/transport/websocket_listener.hpp"

namespace varnolo::server {
namespace {

constexpr std::string_view kAccountsType = "application/json";

// The same for every server of the process and slow to draw, so it is built once, by the first server.
const std::string& challengeArchive() {
  static const std::string archive = ChallengeArchive::build();
  return archive;
}

}  // namespace

// Declared in the order they are built; the io_context first, so that it is destroyed last.
struct LocalServer::Parts {
  explicit Parts(LocalServerOptions o) : options(std::move(o)) {}

  LocalServerOptions options;
  boost::asio::io_context io;
  platform::DiskFileSystem disk;
  OpenSslSecrets openSsl;
  DrawingLibrary drawings;
  std::optional<PlayerStore> players;
  std::optional<FileStore> files;
  std::optional<Rules> rules;
  std::optional<WebSocketListener> webSocket;
  std::optional<HttpFileServer> http;

  void flush() {
    auto output = rules->take();
    // Frames go before closes, so a session that the rules are closing is first handed its last
    // messages.
    for (auto& frame : output.frames) webSocket->sendBinary(frame.session, std::move(frame.bytes));
    for (const SessionId session : output.closes) webSocket->close(session);
  }

  [[nodiscard]] std::string urlHost() const {
    const std::string& host = options.host;
    return host.find(':') == std::string::npos ? host : "[" + host + "]";
  }
};

LocalServer::LocalServer(LocalServerOptions options) : parts_(std::make_unique<Parts>(std::move(options))) {
  Parts& p = *parts_;
  platform::FileSystem& disk = p.options.files != nullptr ? *p.options.files : p.disk;
  SecretSource& secrets = p.options.secrets != nullptr ? *p.options.secrets : p.openSsl;
  std::error_code ec;
  std::filesystem::create_directories(p.options.dataDir, ec);
  p.players.emplace(disk, p.options.dataDir / kPlayersFile);
  if (p.players->loadProblem() && p.options.log) {
    p.options.log(fmt::format("{}; starting with no players", *p.players->loadProblem()));
  }
  std::map<std::string, std::string, std::less<>> drawingFiles;
  for (const Drawing& drawing : p.drawings.all()) {
    drawingFiles.emplace(DrawingLibrary::path(drawing), DrawingLibrary::archive(drawing));
  }
  p.files.emplace(p.options.status, challengeArchive(), *p.players, std::move(drawingFiles),
                  LocalAccounts::pictures());
  // The handler names `p.rules`, which is still empty here; that holds because no handler runs
  // until the owner polls.
  p.http.emplace(p.io, p.options.host, p.options.httpPort,
                 [&p, issuer = &secrets](std::string_view path) -> std::optional<StoredFile> {
                   if (p.options.offerAccounts && path == LocalAccounts::kOfferPath) {
                     return StoredFile{p.rules->accounts().offer(*issuer), kAccountsType};
                   }
                   return p.files->get(path);
                 });
  // Opening and closing a session do not flush; what the rules queue then goes out with the next
  // message or at the end of `poll`.
  WebSocketListener::Events events{
      [&p](SessionId id) { p.rules->open(id); },
      [&p](SessionId id, std::string_view message) {
        p.rules->receive(id, message);
        p.flush();
      },
      [&p](SessionId id) { p.rules->closed(id); },
  };
  p.webSocket.emplace(p.io, p.options.host, p.options.wsPort, std::move(events));
  // Comes after both sockets: with port 0 asked for, the number the rules must give out is known
  // only once each is bound.
  Rules::Options ruleOptions{p.options.handshake,
                             ConnectorAddress{p.options.host, p.webSocket->port()},
                             fileStoreUrl() + std::string(FileStore::kChallengePath),
                             p.options.log,
                             p.options.round,
                             fileStoreUrl(),
                             LocalAccounts(fileStoreUrl(), p.options.addedAccounts),
                             p.options.challengeGoal};
  p.rules.emplace(std::move(ruleOptions), p.options.clock, p.options.random, secrets, *p.players, p.drawings);
}

// Defined here because `Parts` is complete only in this file, and the unique_ptr needs the full
// type to delete it.
LocalServer::~LocalServer() {
  // The sockets go before the rules and stores that their handlers reach.
  parts_->webSocket.reset();
  parts_->http.reset();
}

void LocalServer::poll() {
  Parts& p = *parts_;
  // An io_context that ran out of work stays stopped and would run nothing until it is restarted.
  if (p.io.stopped()) p.io.restart();
  p.io.poll();
  p.rules->tick();
  p.flush();
}

void LocalServer::waitAndPoll(std::chrono::milliseconds most) {
  Parts& p = *parts_;
  if (p.io.stopped()) p.io.restart();
  // Runs one handler at most; the others that are ready, the time-outs and the flush are left to
  // `poll`, which runs even when the wait ends with nothing.
  p.io.run_one_for(most);
  poll();
}

void LocalServer::serveUntilInterrupted() {
  // Time-outs are looked at this often while no socket has work.
  constexpr std::chrono::milliseconds kIdleTurn{200};
  bool interrupted = false;
  // The signal arrives as a handler on the same io_context, so it ends the wait at once and the
  // plain bool needs no lock.
  boost::asio::signal_set signals(parts_->io, SIGINT, SIGTERM);
  signals.async_wait([&interrupted](const boost::system::error_code& ec, int) { interrupted = !ec; });
  while (!interrupted) waitAndPoll(kIdleTurn);
}

std::uint16_t LocalServer::wsPort() const {
  return parts_->webSocket->port();
}
std::uint16_t LocalServer::httpPort() const {
  return parts_->http->port();
}
const std::string& LocalServer::host() const {
  return parts_->options.host;
}

std::string LocalServer::fileStoreUrl() const {
  return fmt::format("http://{}:{}/", parts_->urlHost(), httpPort());
}

std::optional<std::string> LocalServer::localAccountsUrl() const {
  if (!parts_->options.offerAccounts) return std::nullopt;
  return fileStoreUrl() + std::string(LocalAccounts::kOfferPath);
}

std::string LocalServer::clientSettingsJson() const {
  // The nested pairs become JSON objects; the host goes in bare, without the brackets that
  // `urlHost` adds.
  nlohmann::json settings = {
      {"server", {{"host", host()}, {"port", wsPort()}, {"secure", false}}},
      {"fileStore", {{"url", fileStoreUrl()}, {"probePort", httpPort()}}},
  };
  if (const auto accounts = localAccountsUrl()) settings["localAccounts"] = *accounts;
  return settings.dump(2);
}

Rules& LocalServer::rules() {
  return *parts_->rules;
}

void LocalServer::setStatus(const StatusFile& status) {
  parts_->files->setStatus(status);
}

std::vector<platform::LocalAccount> LocalServer::issueLocalAccounts() {
  Parts& p = *parts_;
  return p.rules->accounts().issue(p.options.secrets != nullptr ? *p.options.secrets : p.openSsl);
}

}  // namespace varnolo::server
