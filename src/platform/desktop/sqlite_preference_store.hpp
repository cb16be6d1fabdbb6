#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/clock.hpp"
#include "platform/preferences.hpp"

struct sqlite3;

namespace varnolo::platform::desktop {

// Preferences in one SQLite file of the documents folder. Each save is one transaction on a rollback journal
// with full syncs, so it survives a kill; the values are cached in memory. A damaged file is set aside under
// a new name and a fresh store starts; when the folder cannot be written the store keeps its values in memory
// for the run. Either way `diagnostic` holds one line for the caller to print.
class SqlitePreferenceStore final : public PreferenceStore {
 public:
  static constexpr const char* kFileName = "preferences.sqlite3";

  struct Options {
    // A cap on the file's size; past it a save fails as on a full disk.
    std::optional<std::int64_t> maxFileBytes;
  };

  // `clock` names a damaged file by the wall time; it is read only here.
  SqlitePreferenceStore(const std::filesystem::path& folder, const Clock& clock, Options options);
  SqlitePreferenceStore(const std::filesystem::path& folder, const Clock& clock)
      : SqlitePreferenceStore(folder, clock, Options{}) {}
  SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
  SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;
  ~SqlitePreferenceStore() override;

  bool save(const std::map<std::string, std::string>& values) override;
  [[nodiscard]] std::optional<std::string> value(const std::string& key) const override;
  bool erase(const std::string& key) override;

  // What went wrong while opening, as one line; none when the file opened cleanly.
  [[nodiscard]] const std::optional<std::string>& diagnostic() const { return diagnostic_; }
  // False when the values last for this run only.
  [[nodiscard]] bool persistent() const { return db_ != nullptr; }
  [[nodiscard]] const std::filesystem::path& file() const { return file_; }

 private:
  enum class Opened { Ready, Damaged, Unwritable };

  Opened openFile(std::string& why);
  bool loadAll();
  void closeFile();
  bool setAside(double wallMs, std::string& movedTo);
  bool exec(const char* sql);

  std::filesystem::path file_;
  Options options_;
  sqlite3* db_ = nullptr;
  std::map<std::string, std::string> values_;
  std::optional<std::string> diagnostic_;
};

}  // namespace varnolo::platform::desktop
