// varnolo: the game.
#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

#include "app/command_line.hpp"
#include "app/desktop_game.hpp"
#include "app/game_loop.hpp"
#include "platform/system_clock.hpp"

// Exits with 0 once the loop has ended, 1 when the game cannot start and 2 for a bad window size;
// `parseCommandLine` may end the program earlier with a status of its own.
int main(int argc, char** argv) {
  using namespace varnolo;
  CLI::App cli{"Varnolo, the word-guessing game."};
  app::ProgramOptions options;
  cli.add_option("--settings", options.settingsFile, "Settings file (JSON)")->check(CLI::ExistingFile);
  cli.add_option("--data-dir", options.dataDir,
                 "Keep preferences, credentials and the cache in DIR; two games on one machine need two");
  std::string window;
  cli.add_option("--window", window, "The window's size at start, WIDTHxHEIGHT (default 1280x720)");
  if (const auto stop = app::parseCommandLine(cli, argc, argv, "varnolo")) return *stop;
  // Without the option the text stays empty and the options keep their default size.
  if (!window.empty() && !app::parseWindowSize(window, options)) {
    std::cerr << "varnolo: --window: expected WIDTHxHEIGHT from 320 to 8192, not '" << window << "'\n";
    return 2;
  }
  try {
    platform::SystemClock clock;
    app::DesktopGame game(options, clock);
    // The loop points into the game and the clock, so it is declared after them and destroyed
    // first.
    app::GameLoop loop(game.window(), game.engine(), clock, [&game] { game.pollServices(); });
    loop.run();
  } catch (const app::StartupError& e) {
    std::cerr << "varnolo: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
