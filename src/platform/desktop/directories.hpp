#pragma once

#include <filesystem>
#include <optional>

#include "platform/files.hpp"

namespace varnolo::platform::desktop {

// The game's folders on the desktop: resources beside the program; documents and the temporary cache in the
// XDG data and cache folders, or all under `dataDir` when one is given. The folders are made when missing.
Directories resolveDirectories(const std::optional<std::filesystem::path>& dataDir);

// The resource folder beside the running program.
std::filesystem::path resourceDirectory();

}  // namespace varnolo::platform::desktop
