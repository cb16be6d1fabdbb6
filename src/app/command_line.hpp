#pragma once

#include <CLI/CLI.hpp>

#include <iostream>
#include <optional>
#include <string_view>

namespace varnolo::app {

// Parses the command line. Help prints as usual; any other fault is one line naming it. Returns the exit code
// when the program should stop now.
inline std::optional<int> parseCommandLine(CLI::App& cli, int argc, char** argv, std::string_view program) {
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << program << ": " << e.what() << '\n';
    return 2;
  }
  return std::nullopt;
}

}  // namespace varnolo::app
