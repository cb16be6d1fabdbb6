#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "game/foundation/settings.hpp"
#include "platform/files.hpp"

namespace varnolo::app {

// One line naming what is wrong with a settings file, e.g. "settings: unknown key 'serverr'".
struct SettingsError {
  std::string line;
};

using SettingsResult = std::variant<game::GameSettings, SettingsError>;

// Reads a settings file's JSON text. Every key is optional and takes its default when missing, except that a
// "server" needs its "host" and "port"; a wrong or unknown key is an error that names it.
SettingsResult parseSettings(std::string_view json);

// Reads and parses the file; a file that cannot be read is an error naming it.
SettingsResult readSettingsFile(platform::FileSystem& files, const std::filesystem::path& file);

}  // namespace varnolo::app
