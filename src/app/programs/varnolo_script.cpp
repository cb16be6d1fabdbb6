// varnolo-script: the game with no window, played from a script.
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "app/command_line.hpp"
#include "app/desktop_game.hpp"
#include "app/game_loop.hpp"
#include "platform/system_clock.hpp"
#include "script-driver/script_driver.hpp"

namespace {

// The script runs in real time over real sockets.
class RealTimeLoop final : public varnolo::tools::LoopDriver {
 public:
  explicit RealTimeLoop(varnolo::app::GameLoop& loop) : loop_(&loop) {}
  // Lets the script driver make time pass. The call blocks for `ms` of real time and comes back
  // early once the loop has been told to quit.
  void run(double ms) override { loop_->runFor(ms); }

 private:
  varnolo::app::GameLoop* loop_;
};

}  // namespace

// Exits with 0 when `runAll` succeeds, 1 when it fails or the game cannot start, and 2 for a bad
// window size or a script that cannot be opened.
int main(int argc, char** argv) {
  using namespace varnolo;
  CLI::App cli{"Plays Varnolo from a script, one command a line (see the README); '-' reads standard input."};
  app::ProgramOptions options;
  std::string script;
  cli.add_option("--settings", options.settingsFile, "Settings file (JSON)")->check(CLI::ExistingFile);
  cli.add_option("--data-dir", options.dataDir,
                 "Keep preferences, credentials and the cache in DIR; two games on one machine need two");
  std::string window;
  cli.add_option("--window", window, "The window's size at start, WIDTHxHEIGHT (default 1280x720)");
  cli.add_option("SCRIPT", script, "The script file, or - for standard input")->required();
  if (const auto stop = app::parseCommandLine(cli, argc, argv, "varnolo-script")) return *stop;
  if (!window.empty() && !app::parseWindowSize(window, options)) {
    std::cerr << "varnolo-script: --window: expected WIDTHxHEIGHT from 320 to 8192, not '" << window << "'\n";
    return 2;
  }
  std::ifstream file;
  // The script is opened before the game is built, so a wrong path is reported without starting
  // anything.
  if (script != "-") {
    file.open(script);
    if (!file) {
      std::cerr << "varnolo-script: cannot read " << script << '\n';
      return 2;
    }
  }
  // No window: drawing goes to an offscreen surface unless the caller chose a video driver.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // Set before the game is built, because its constructor is handed the options.
  options.hiddenWindow = true;
  try {
    platform::SystemClock clock;
    app::DesktopGame game(options, clock);
    app::GameLoop loop(game.window(), game.engine(), clock, [&game] { game.pollServices(); });
    RealTimeLoop driver(loop);
    // The driver gets the engine to act on, the loop to let time pass, a function that writes a
    // picture to a path as PNG, and a stream for its output. It borrows from the game and the
    // loop, so it comes last in this block.
    tools::ScriptDriver player(
        game.engine(), driver,
        [&game](const Bitmap& shot, const std::string& path) { return game.images().writePng(shot, path); },
        std::cout);
    // Bound by reference, as streams cannot be copied. `file` is open whenever it is the one
    // picked, since the check above has already returned otherwise.
    std::istream& in = script == "-" ? std::cin : file;
    return player.runAll(in, script == "-" ? "stdin" : script, std::cerr) ? 0 : 1;
  } catch (const app::StartupError& e) {
    std::cerr << "varnolo-script: " << e.what() << '\n';
    return 1;
  }
}
