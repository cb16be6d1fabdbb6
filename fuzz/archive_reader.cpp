// Unpacks fuzzed bytes as a downloaded zip archive (a round's drawing, the weekly challenge's tiles) into a
// folder that already holds a file, a folder and a link leading out of it, as the game's temporary folder
// may. Whatever the archive holds, nothing may be written outside the folder or through the link, every file
// reported must be in the folder, and a refused archive leaves the folder as it was.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "platform/archive.hpp"

namespace {

namespace fs = std::filesystem;

void require(bool holds) {
  if (!holds) std::abort();
}

// Every path under `root`, relative to it, links not followed.
std::set<std::string> listing(const fs::path& root) {
  std::set<std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::none, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    out.insert(fs::relative(it->path(), root).generic_string());
  }
  return out;
}

const fs::path& sandbox() {
  static const auto* const root = [] {
    std::string folder = (fs::temp_directory_path() / "varnolo-fuzz-unzip-XXXXXX").string();
    require(::mkdtemp(folder.data()) != nullptr);
    return new fs::path(folder);
  }();
  return *root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& root = sandbox();
  const fs::path archive = root / "download.zip";
  const fs::path folder = root / "cache";
  const fs::path outside = root / "outside";
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::remove_all(outside, ec);
  fs::create_directories(folder / "images");
  fs::create_directories(outside);
  std::ofstream(folder / "drawing.txt") << "[]\n";
  fs::create_directory_symlink(outside, folder / "link");
  std::ofstream(archive, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const auto before = listing(folder);

  const auto result = varnolo::platform::unzip(archive, folder);

  require(fs::is_empty(outside));
  const auto after = listing(folder);
  if (const auto* files = std::get_if<std::vector<fs::path>>(&result)) {
    for (const auto& file : *files) {
      require(file.is_relative());
      for (const auto& part : file) require(part != ".." && part != ".");
      require(fs::is_regular_file(fs::symlink_status(folder / file)));
    }
    for (const auto& name : before) require(after.contains(name));
  } else {
    require(after == before);
  }
  fs::remove(archive, ec);
  return 0;
}
