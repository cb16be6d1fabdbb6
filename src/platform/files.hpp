#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace varnolo::platform {

// The three folders of the game: read-only resources, kept documents and the temporary cache.
struct Directories {
  std::filesystem::path resources;
  std::filesystem::path documents;
  std::filesystem::path temporary;
};

// File access, behind an interface so that tests can make the Nth operation fail.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual std::optional<std::string> read(const std::filesystem::path& file) = 0;
  // Writes a new file beside the old one and renames it over, so that a failure leaves the old one whole.
  virtual bool writeAtomically(const std::filesystem::path& file, std::string_view data) = 0;
  virtual bool remove(const std::filesystem::path& file) = 0;
  virtual bool exists(const std::filesystem::path& file) = 0;
};

// The real disk.
class DiskFileSystem final : public FileSystem {
 public:
  std::optional<std::string> read(const std::filesystem::path& file) override;
  bool writeAtomically(const std::filesystem::path& file, std::string_view data) override;
  bool remove(const std::filesystem::path& file) override;
  bool exists(const std::filesystem::path& file) override;
};

}  // namespace varnolo::platform
