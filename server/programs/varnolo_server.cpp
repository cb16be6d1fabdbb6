// The local server on its own: serves until interrupted and prints the game settings that reach it.
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

#include "platform/desktop/directories.hpp"
#include "platform/random.hpp"
#include "platform/system_clock.hpp"
#include "server/local_server.hpp"

namespace {

// The players live beside the game's own documents unless a folder is given.
constexpr std::string_view kServerFolder = "server";

}  // namespace

// Runs in three stages, each with its own exit code: the command line, which CLI11 answers itself;
// the extra accounts, which end with 2 when malformed; and the server, which ends with 1 on a
// thrown error. A normal stop by signal returns 0.
int main(int argc, char** argv) {
  CLI::App cli{
      "The local game server and file store. Prints the game settings that reach it, then serves until "
      "interrupted. Anyone who can reach it may sign in with its local accounts; it listens on loopback "
      "unless --host says otherwise.",
      "varnolo-server"};
  std::string dataDir;
  std::string host = "127.0.0.1";
  std::uint16_t wsPort = 0;
  std::uint16_t httpPort = 0;
  varnolo::server::HandshakeOptions handshake;
  varnolo::server::RoundOptions round;
  bool maintenance = false;
  std::int64_t challengeGoal = varnolo::server::WeeklyChallenge::kDefaultGoal;
  std::vector<std::string> accounts;
  // Each option writes into the variable it is bound to, and `capture_default_str` copies the
  // value held at that moment into the help, so the variables need their defaults before this
  // point.
  cli.add_option("--data-dir", dataDir, "folder of the players file (default: the XDG data folder)");
  cli.add_option("--host", host, "address to listen on")->capture_default_str();
  cli.add_option("--port", wsPort, "game-server port, 0 for a free one")->capture_default_str();
  cli.add_option("--http-port", httpPort, "file-store port, 0 for a free one")->capture_default_str();
  cli.add_option("--heartbeat", handshake.heartbeatSeconds, "seconds between heartbeats, 0 for none")
      ->capture_default_str();
  cli.add_flag("--route-dictionary", handshake.routeDictionary, "hand out the route dictionary");
  cli.add_flag("--protobuf", handshake.protobuf, "hand out protobuf definitions for the client's bodies");
  cli.add_flag("--maintenance", maintenance, "the status file announces maintenance");
  // Ranges are checked while parsing, so 4.5 seconds ends the program before a server exists.
  cli.add_option("--round-seconds", round.roundSeconds, "length of a round's guessing")
      ->capture_default_str()
      ->check(CLI::Range(5.0, 600.0));
  cli.add_option("--countdown-seconds", round.countdownSeconds, "length of the countdown between rounds")
      ->capture_default_str()
      ->check(CLI::Range(2.0, 600.0));
  cli.add_option("--bots", round.bots, "simulated players in every round")
      ->capture_default_str()
      ->check(CLI::Range(0, varnolo::server::kMaxBots));
  // The lower bound keeps the server's own rule that a goal is at least 1.
  cli.add_option("--challenge-goal", challengeGoal,
                 "words to guess in a week to complete the weekly challenge")
      ->capture_default_str()
      ->check(CLI::Range(std::int64_t{1}, std::int64_t{100'000}));
  cli.add_option("--account", accounts,
                 "one more local account to sign in with, KIND:NAME: social:Dario or games:Elena "
                 "(repeatable, up to five of each kind; Ada, Bruno and Chiara are always offered)");
  try {
    // Asking for --help also arrives as a ParseError; `exit` prints the right text and gives the
    // code, 0 for help.
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  // Parsed before the server is built, so a malformed account stops the program with no port bound
  // and no folder made.
  std::vector<varnolo::server::AddedAccount> added;
  try {
    for (const std::string& account : accounts)
      added.push_back(varnolo::server::LocalAccounts::parseAdded(account));
  } catch (const std::invalid_argument& e) {
    std::cerr << "varnolo-server: --account: " << e.what() << '\n';
    return 2;
  }

  try {
    // The options keep references to the clock and the random source, so both are declared before
    // the server and outlive it.
    const varnolo::platform::SystemClock clock;
    varnolo::platform::Random random(std::random_device{}());
    varnolo::server::LocalServerOptions options{
        .dataDir = dataDir.empty() ? varnolo::platform::desktop::resolveDirectories(std::nullopt).documents /
                                         kServerFolder
                                   : std::filesystem::path(dataDir),
        .host = host,
        .wsPort = wsPort,
        .httpPort = httpPort,
        .clock = clock,
        .random = random,
        .handshake = handshake,
        .round = round,
        .log = [](std::string_view line) { std::cerr << "varnolo-server: " << line << '\n'; },
        .challengeGoal = challengeGoal,
        .addedAccounts = std::move(added),
        .offerAccounts = true,
    };
    // Has to be set before the options are moved into the server.
    options.status.maintenance = maintenance;
    varnolo::server::LocalServer server(std::move(options));
    // The ports are bound by now, so the JSON shows real numbers even when 0 was asked for. `endl`
    // flushes, so a program reading the pipe gets it before the serving loop starts; log lines go
    // to stderr and do not mix with it.
    std::cout << server.clientSettingsJson() << std::endl;
    server.serveUntilInterrupted();
  } catch (const std::exception& e) {
    std::cerr << "varnolo-server: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
