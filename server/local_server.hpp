#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.hpp"
#include "platform/files.hpp"
#include "platform/random.hpp"
#include "platform/standin/local_account.hpp"
#include "server/rules/file_store.hpp"
#include "server/rules/handshake.hpp"
#include "server/rules/local_accounts.hpp"
#include "server/rules/rules.hpp"
#include "server/rules/secrets.hpp"

namespace varnolo::server {

struct LocalServerOptions {
  std::filesystem::path dataDir;  // the players file lives here; made when missing
  std::string host = "127.0.0.1";
  std::uint16_t wsPort = 0;  // 0: a free port
  std::uint16_t httpPort = 0;
  const platform::Clock& clock;
  platform::Random& random;
  HandshakeOptions handshake;
  StatusFile status;
  RoundOptions round;
  platform::FileSystem* files = nullptr;  // none: the disk
  SecretSource* secrets = nullptr;        // none: OpenSSL's random bytes
  std::function<void(std::string_view line)> log;
  std::int64_t challengeGoal = WeeklyChallenge::kDefaultGoal;  // words to guess in a week; at least 1
  std::vector<AddedAccount> addedAccounts;                     // offered after the standard three
  // Whether the HTTP port hands the accounts, with tokens, to anyone who asks: for a server started alone.
  // A game's own server gives them only to its game, in the process.
  bool offerAccounts = false;
};

// The whole local server in the owner's thread: the game-server protocol on a WebSocket port and the file
// store on an HTTP port. Nothing runs between calls of `poll`, which the owner makes each turn of its loop.
// Construction binds both ports and builds the challenge archive, and throws when either fails or an added
// account is refused.
class LocalServer {
 public:
  static constexpr std::string_view kPlayersFile = "players.json";

  explicit LocalServer(LocalServerOptions options);
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;
  ~LocalServer();

  // Runs what is ready on the sockets and the time-outs that are due; never waits.
  void poll();
  // Waits for socket work up to `most`, then as `poll`; for a program whose loop is the server alone.
  void waitAndPoll(std::chrono::milliseconds most);
  // Serves until the process is asked to stop (SIGINT or SIGTERM); for the server's own program.
  void serveUntilInterrupted();

  [[nodiscard]] std::uint16_t wsPort() const;
  [[nodiscard]] std::uint16_t httpPort() const;
  [[nodiscard]] const std::string& host() const;
  // The file store's base address, ending in a slash.
  [[nodiscard]] std::string fileStoreUrl() const;
  // Where the HTTP port offers the local accounts, with a token for each, to any game; nothing unless
  // `offerAccounts`.
  [[nodiscard]] std::optional<std::string> localAccountsUrl() const;
  // The game's settings that reach this server: "server", "fileStore" and, when it offers its accounts,
  // "localAccounts".
  [[nodiscard]] std::string clientSettingsJson() const;
  [[nodiscard]] Rules& rules();
  // What the file store's status file says from now on.
  void setStatus(const StatusFile& status);
  // The accounts a player of this server signs in with, each with a token issued now, as a game in this
  // process gets them without asking the HTTP port.
  [[nodiscard]] std::vector<platform::LocalAccount> issueLocalAccounts();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace varnolo::server
