/*
 * Reads files whole and replaces them through a temporary neighbour, reporting failure as an empty
 * optional or false.
 */
#include "platform/files.hpp"

#include <fstream>
#include <sstream>
#include <system_error>

#include <unistd.h>

namespace varnolo::platform {

std::optional<std::string> DiskFileSystem::read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(out).str();
}

bool DiskFileSystem::writeAtomically(const std::filesystem::path& file, std::string_view data) {
  std::error_code ec;
  // An error here is not tested, since opening the temporary file then fails and reports it.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // In the same folder as the target, so the rename stays on one filesystem.
  const std::filesystem::path temp = file.string() + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    // Pushes buffered bytes out before the test below, so that a full disk is noticed before the
    // old file is replaced.
    out.flush();
    if (!out) {
      out.close();
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

bool DiskFileSystem::remove(const std::filesystem::path& file) {
  std::error_code ec;
  // False for a file that was not there as well as for a failed removal.
  return std::filesystem::remove(file, ec);
}

bool DiskFileSystem::exists(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::exists(file, ec);
}

}  // namespace varnolo::platform
