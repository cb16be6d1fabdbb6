/*
 * Unpacks a zip archive into a folder in passes, each finished for the whole list of entries
 * before the next begins. The listing is checked for names, types, sizes and duplicates before
 * anything is created, and then the places in the target folder are checked. The contents are
 * unpacked into a temporary folder inside the target, and last the files are renamed into place.
 * The checks return a reason as text, or none when they pass, and unzip turns the first reason
 * into its error. Wrapper objects release the archive and the temporary folder on each way out.
 */
#include <sys/stat.h>
#include <zip.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/archive.hpp"

namespace varnolo::platform {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kUnixModeShift = 16;  // a Unix archiver keeps the file's mode in the attributes' high half
constexpr std::size_t kChunkBytes = std::size_t{64} << 10;
// mkdtemp needs the six X at the end and replaces them. The folder lies inside the target so that
// the later renames need not cross to another filesystem.
constexpr const char* kStagingTemplate = ".unzip-XXXXXX";

// `index` is the entry's place in the archive, used to open it again. `path` has lost a folder's
// trailing slash, and `size` is what the archive declares, 0 for a folder.
struct Entry {
  zip_uint64_t index = 0;
  fs::path path;  // relative to the target folder
  bool directory = false;
  zip_uint64_t size = 0;
};

class OpenArchive {
 public:
  explicit OpenArchive(zip_t* archive) : archive_(archive) {}
  OpenArchive(const OpenArchive&) = delete;
  OpenArchive& operator=(const OpenArchive&) = delete;
  ~OpenArchive() {
    if (archive_ != nullptr) zip_discard(archive_);
  }
  [[nodiscard]] zip_t* get() const { return archive_; }

 private:
  zip_t* archive_;
};

// Everything is unpacked here first and moved into place only once the whole archive read cleanly.
class Staging {
 public:
  explicit Staging(fs::path path) : path_(std::move(path)) {}
  Staging(const Staging&) = delete;
  Staging& operator=(const Staging&) = delete;
  ~Staging() {
    // After a failure this clears half-unpacked files, after success the emptied folders.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  [[nodiscard]] const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Why a name could reach outside the folder, or none when it is a plain relative path.
std::optional<std::string> unsafeName(std::string_view name) {
  if (name.empty()) return "an entry has no name";
  if (name.front() == '/') return "an entry has an absolute path";
  if (name.find('\\') != std::string_view::npos) return "an entry's path has a backslash";
  if (name.size() >= 2 && name[1] == ':') return "an entry's path has a drive letter";
  for (const char c : name) {
    // Without the cast, the bytes of non-ASCII UTF-8 letters would be negative where char is
    // signed, and would be refused here.
    if (static_cast<unsigned char>(c) < ' ') return "an entry's path has a control character";
  }
  std::string_view rest = name;
  // One trailing slash marks a folder and is dropped: `a/b/` is read as `a` and `b`. `a//` still
  // leaves an empty last part and is refused.
  if (rest.back() == '/') rest.remove_suffix(1);
  while (true) {
    const auto slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    if (part.empty() || part == "." || part == "..") return "an entry's path has an empty, '.' or '..' part";
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return std::nullopt;
}

std::optional<std::string> unsafeType(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) {
    return "an entry's attributes cannot be read";
  }
  if (system != ZIP_OPSYS_UNIX) return std::nullopt;
  // Attributes of 0x81A40000 shift down to 0x81A4, octal 100644, whose type bits mean a regular
  // file. Type 0 means that no type was stored, and it passes.
  const auto type = (attributes >> kUnixModeShift) & S_IFMT;
  if (type == S_IFLNK) return "an entry is a link";
  if (type != 0 && type != S_IFREG && type != S_IFDIR) return "an entry is not a plain file";
  return std::nullopt;
}

// A link already in the folder would carry the files elsewhere.
bool leadsThroughLink(const fs::path& folder, const fs::path& relative) {
  // Tests each step down: for `a/b.txt` first `folder/a`, then `folder/a/b.txt`, so a link at the
  // file's own place counts too. symlink_status looks at the link itself, and a missing part is no
  // link.
  fs::path at = folder;
  for (const auto& part : relative) {
    at /= part;
    std::error_code ignored;
    if (fs::is_symlink(fs::symlink_status(at, ignored))) return true;
  }
  return false;
}

std::optional<std::string> readEntries(zip_t* archive, const UnzipLimits& limits,
                                       std::vector<Entry>& entries) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count < 0) return "the archive's entries cannot be read";
  if (static_cast<std::uint64_t>(count) > limits.maxEntries) {
    return "the archive has more than " + std::to_string(limits.maxEntries) + " entries";
  }
  std::set<std::string> seen;
  std::uint64_t total = 0;
  for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_NAME) == 0 ||
        (stat.valid & ZIP_STAT_SIZE) == 0) {
      return "an entry cannot be read";
    }
    const std::string_view name = stat.name;
    if (auto why = unsafeName(name)) return why;
    if (auto why = unsafeType(archive, index)) return why;
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE) {
      return "an entry is encrypted";
    }
    Entry entry;
    entry.index = index;
    entry.directory = name.back() == '/';
    entry.path = fs::path(std::string(entry.directory ? name.substr(0, name.size() - 1) : name));
    entry.size = entry.directory ? 0 : stat.size;
    // Compared without the trailing slash, so a file `a` and a folder `a/` clash as well.
    if (!seen.insert(entry.path.string()).second) return "two entries have the same path";
    // `total` never exceeds the limit, so the subtraction cannot wrap, while adding a huge size to
    // `total` could. With a limit of 100 and 90 used, a size of 20 fails against the 10 left.
    if (entry.size > limits.maxTotalBytes - total) {
      return "the archive unpacks to more than " + std::to_string(limits.maxTotalBytes) + " bytes";
    }
    total += entry.size;
    entries.push_back(std::move(entry));
  }
  return std::nullopt;
}

std::optional<std::string> checkTargets(const fs::path& folder, const std::vector<Entry>& entries) {
  for (const Entry& entry : entries) {
    if (leadsThroughLink(folder, entry.path)) return "an entry would be written through a link";
    std::error_code ignored;
    const auto status = fs::status(folder / entry.path, ignored);
    // A file may replace a file and a folder may already exist; only a mismatch is refused.
    if (fs::exists(status) && fs::is_directory(status) != entry.directory) {
      return "an entry would replace a " + std::string(entry.directory ? "file" : "folder");
    }
  }
  return std::nullopt;
}

std::optional<std::string> extractFile(zip_t* archive, const Entry& entry, const fs::path& target,
                                       std::uint64_t& budget) {
  std::error_code failed;
  fs::create_directories(target.parent_path(), failed);
  if (failed) return "cannot make a folder for " + entry.path.string();
  zip_file_t* in = zip_fopen_index(archive, entry.index, 0);
  if (in == nullptr) return "cannot read " + entry.path.string();
  std::FILE* out = std::fopen(target.c_str(), "wb");
  std::optional<std::string> why;
  if (out == nullptr) why = "cannot write " + entry.path.string();
  std::array<char, kChunkBytes> chunk{};
  zip_uint64_t written = 0;
  while (!why) {
    // Reading goes on until 0 because libzip compares the checksum at the end of the data and
    // reports a mismatch as a negative count.
    const zip_int64_t read = zip_fread(in, chunk.data(), chunk.size());
    if (read < 0) {
      why = "the archive is damaged at " + entry.path.string();
    } else if (read == 0) {
      break;
    } else {
      const auto bytes = static_cast<std::uint64_t>(read);
      // The declared sizes passed the bound; an entry that unpacks past its own is lying about it.
      written += bytes;
      // Tested before writing, so the excess chunk is not written. An entry declared as 70000
      // bytes passes with chunks of 65536 and 4464; one byte more fails. `budget` is shared by the
      // entries and falls with each chunk written.
      if (written > entry.size || bytes > budget) {
        why = "an entry unpacks past its declared size";
      } else if (std::fwrite(chunk.data(), 1, bytes, out) != bytes) {
        why = "cannot write " + entry.path.string();
      }
      if (!why) budget -= bytes;
    }
  }
  zip_fclose(in);
  // Buffered bytes may fail only when fclose writes them out, so its result counts. It runs before
  // `!why` is tested, so the file is closed after an earlier error too, whose reason is kept.
  if (out != nullptr && std::fclose(out) != 0 && !why) why = "cannot write " + entry.path.string();
  return why;
}

void removeAll(const std::vector<fs::path>& files) {
  for (const auto& file : files) {
    std::error_code ignored;
    fs::remove(file, ignored);
  }
}

}  // namespace

std::variant<std::vector<fs::path>, UnzipError> unzip(const fs::path& archive, const fs::path& folder,
                                                      const UnzipLimits& limits) {
  int code = 0;
  const OpenArchive zip(zip_open(archive.c_str(), ZIP_RDONLY, &code));
  if (zip.get() == nullptr) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The text belongs to `error`, so it is copied into the message before zip_error_fini.
    UnzipError failure{"cannot open " + archive.filename().string() + ": " + zip_error_strerror(&error)};
    zip_error_fini(&error);
    return failure;
  }
  std::vector<Entry> entries;
  if (auto why = readEntries(zip.get(), limits, entries)) return UnzipError{std::move(*why)};

  // Made only after the listing passed, so an archive refused there leaves no new folder behind.
  std::error_code failed;
  fs::create_directories(folder, failed);
  if (failed) return UnzipError{"cannot make the folder " + folder.filename().string()};
  if (auto why = checkTargets(folder, entries)) return UnzipError{std::move(*why)};

  std::string staged = (folder / kStagingTemplate).string();
  if (::mkdtemp(staged.data()) == nullptr) return UnzipError{"cannot write into the folder"};
  const Staging staging{fs::path(staged)};

  std::uint64_t budget = limits.maxTotalBytes;
  for (const Entry& entry : entries) {
    const fs::path target = staging.path() / entry.path;
    if (entry.directory) {
      fs::create_directories(target, failed);
      if (failed) return UnzipError{"cannot make the folder " + entry.path.string()};
    } else if (auto why = extractFile(zip.get(), entry, target, budget)) {
      return UnzipError{std::move(*why)};
    }
  }

  std::vector<fs::path> files;
  std::vector<fs::path> moved;
  for (const Entry& entry : entries) {
    const fs::path target = folder / entry.path;
    fs::create_directories(entry.directory ? target : target.parent_path(), failed);
    if (!failed && !entry.directory) fs::rename(staging.path() / entry.path, target, failed);
    if (failed) {
      removeAll(moved);
      return UnzipError{"cannot write " + entry.path.string()};
    }
    if (!entry.directory) {
      // `moved` holds full paths for undoing a failed move, `files` the relative ones that the
      // caller gets, in archive order.
      moved.push_back(target);
      files.push_back(entry.path);
    }
  }
  return files;
}

}  // namespace varnolo::platform
