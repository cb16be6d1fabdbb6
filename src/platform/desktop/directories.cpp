/*
 * Works out where the game keeps its resources, documents and cache on a desktop, then creates the
 * two writable folders.
 */
#include "platform/desktop/directories.hpp"

#include <cstdlib>
#include <system_error>

#include <SDL.h>

namespace varnolo::platform::desktop {
namespace {

std::filesystem::path fromEnv(const char* name, const char* fallbackUnderHome) {
  // A variable that is set but empty counts as unset, so the folder under the home directory is
  // used.
  if (const char* v = std::getenv(name); v != nullptr && *v != '\0') return v;
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home != nullptr ? home : ".") / fallbackUnderHome;
}

}  // namespace

std::filesystem::path resourceDirectory() {
  char* base = SDL_GetBasePath();
  std::filesystem::path dir = base != nullptr ? std::filesystem::path(base) : std::filesystem::current_path();
  // SDL allocates the base path, so SDL must free it; the path above already holds its own copy,
  // and freeing null does nothing.
  SDL_free(base);
  return dir / "res";
}

Directories resolveDirectories(const std::optional<std::filesystem::path>& dataDir) {
  Directories d;
  d.resources = resourceDirectory();
  if (dataDir) {
    d.documents = *dataDir / "documents";
    d.temporary = *dataDir / "cache";
  } else {
    d.documents = fromEnv("XDG_DATA_HOME", ".local/share") / "varnolo";
    d.temporary = fromEnv("XDG_CACHE_HOME", ".cache") / "varnolo";
  }
  // Errors go into `ec` instead of being thrown, and the paths are returned either way.
  std::error_code ec;
  std::filesystem::create_directories(d.documents, ec);
  std::filesystem::create_directories(d.temporary, ec);
  return d;
}

}  // namespace varnolo::platform::desktop
