#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace varnolo::platform {

// Bounds of an unpacked archive.
struct UnzipLimits {
  std::uint64_t maxTotalBytes = 256ull << 20;
  std::size_t maxEntries = 4096;
};

struct UnzipError {
  std::string reason;
};

// Unpacks a zip archive into `folder`, which it never leaves: entries with absolute paths, "..", or links are
// refused, and so is an archive that unpacks past its limits. Returns the files written, in archive order
// (relative to `folder`), or why nothing was written.
std::variant<std::vector<std::filesystem::path>, UnzipError> unzip(const std::filesystem::path& archive,
                                                                   const std::filesystem::path& folder,
                                                                   const UnzipLimits& limits = {});

}  // namespace varnolo::platform
