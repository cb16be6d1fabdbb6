/*
 * Keeps string pairs in a map and writes changes through to one SQLite table. The constructor
 * opens the file: openFile sorts the outcome into ready, damaged or unwritable, and setAside
 * renames a damaged file once before a second try. When no file can be used, the handle is closed,
 * and a null `db_` tells save and erase to work on the map alone. With a file open, both change
 * the database first and the map only afterwards, so a failed save leaves what value returns
 * unchanged.
 */
#include "platform/desktop/sqlite_preference_store.hpp"

#include <sqlite3.h>

#include <cmath>
#include <system_error>
#include <utility>
#include <vector>

namespace varnolo::platform::desktop {
namespace {

// Another copy of the game may hold the file for a moment; wait this long for it rather than fail the save.
constexpr int kBusyTimeoutMs = 250;
constexpr const char* kTable = "preferences";
constexpr const char* kCreateTable =
    "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID";
// Files that SQLite keeps beside the database while it writes.
constexpr std::string_view kSideFiles[] = {"-journal", "-wal"};
constexpr std::string_view kIndexFile = "-shm";

// One prepared statement, finalised when it goes.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : rc_(sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr)) {}
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt_); }

  [[nodiscard]] bool ok() const { return rc_ == SQLITE_OK && stmt_ != nullptr; }
  [[nodiscard]] int prepareCode() const { return rc_; }
  [[nodiscard]] sqlite3_stmt* get() const { return stmt_; }
  bool bind(int index, const std::string& text) {
    return sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) ==
           SQLITE_OK;
  }
  int step() { return sqlite3_step(stmt_); }
  // The text is asked for before its byte count, because that call may convert the value and the
  // count then belongs to the converted text. SQL NULL gives an empty string.
  [[nodiscard]] std::string column(int index) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
    return text == nullptr ? std::string()
                           : std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, index)));
  }

 private:
  // Must stay declared before `rc_`: members start in this order, and the prepare call that sets
  // `rc_` also writes this pointer, which a later null initialiser would wipe.
  sqlite3_stmt* stmt_ = nullptr;
  int rc_;
};

bool damagedCode(int rc) {
  // Extended codes keep the primary code in the low byte: 267, a kind of corruption, gives 267 &
  // 255 = 11, which is SQLITE_CORRUPT.
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::filesystem::path withSuffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path out = file;
  out += std::string(suffix);
  return out;
}

}  // namespace

SqlitePreferenceStore::SqlitePreferenceStore(const std::filesystem::path& folder, const Clock& clock,
                                             Options options)
    : file_(folder / kFileName), options_(options) {
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);

  std::string why;
  Opened opened = openFile(why);
  if (opened == Opened::Damaged) {
    const std::string damage = why;
    // Closed before the rename so that SQLite holds no handle on the moved file; if the rename
    // fails, the null handle already means memory only.
    closeFile();
    values_.clear();
    std::string movedTo;
    if (!setAside(clock.wallMs(), movedTo)) {
      diagnostic_ = "preferences: " + file_.string() + " is damaged (" + damage +
                    ") and could not be set aside; preferences last for this run only";
      return;
    }
    opened = openFile(why);
    if (opened == Opened::Ready) {
      diagnostic_ = "preferences: " + file_.string() + " was damaged (" + damage + "); set aside as " +
                    movedTo + " and started afresh";
      return;
    }
    // A second damaged verdict is not set aside again, so opening ends after at most two tries.
    if (opened == Opened::Damaged) why = "still damaged: " + why;
    opened = Opened::Unwritable;
  }
  if (opened == Opened::Unwritable) {
    closeFile();
    diagnostic_ =
        "preferences: cannot write " + file_.string() + " (" + why + "); preferences last for this run only";
  }
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
  closeFile();
}

void SqlitePreferenceStore::closeFile() {
  if (db_ != nullptr) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool SqlitePreferenceStore::exec(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

SqlitePreferenceStore::Opened SqlitePreferenceStore::openFile(std::string& why) {
  const int openCode =
      sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (openCode != SQLITE_OK) {
    // SQLite usually hands out a handle even when opening fails, and the constructor closes it;
    // without one, only the code can supply the text.
    why = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(openCode);
    return Opened::Unwritable;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  {
    // Opening does not read the file's contents yet, so a file that is not a database shows up
    // here. The block ends the statement before the steps that change the schema or journal mode.
    Statement check(db_, "PRAGMA integrity_check");
    const int rc = check.ok() ? check.step() : check.prepareCode();
    if (rc != SQLITE_ROW) {
      why = sqlite3_errmsg(db_);
      return damagedCode(rc) ? Opened::Damaged : Opened::Unwritable;
    }
    if (const std::string verdict = check.column(0); verdict != "ok") {
      why = "integrity check: " + verdict;
      return Opened::Damaged;
    }
  }

  // Our table with exactly its two columns, or an empty database that becomes one.
  std::vector<std::string> tables;
  {
    Statement list(db_, "SELECT name FROM sqlite_schema WHERE type = 'table'");
    if (!list.ok()) {
      why = sqlite3_errmsg(db_);
      return Opened::Damaged;
    }
    while (list.step() == SQLITE_ROW) tables.push_back(list.column(0));
  }
  if (tables.empty()) {
    if (!exec(kCreateTable)) {
      why = sqlite3_errmsg(db_);
      return Opened::Unwritable;
    }
  } else if (tables != std::vector<std::string>{kTable}) {
    why = "unexpected tables";
    return Opened::Damaged;
  } else {
    std::vector<std::string> columns;
    Statement info(db_, "PRAGMA table_info(preferences)");
    while (info.ok() && info.step() == SQLITE_ROW) columns.push_back(info.column(1));
    if (columns != std::vector<std::string>{"key", "value"}) {
      why = "unexpected columns";
      return Opened::Damaged;
    }
  }

  // A rollback journal with full syncs: a save that returned is on the disk, even after a kill.
  if (!exec("PRAGMA journal_mode = DELETE") || !exec("PRAGMA synchronous = FULL")) {
    why = sqlite3_errmsg(db_);
    return Opened::Unwritable;
  }
  if (options_.maxFileBytes) {
    Statement pageSize(db_, "PRAGMA page_size");
    if (pageSize.ok() && pageSize.step() == SQLITE_ROW) {
      const std::int64_t bytes = sqlite3_column_int64(pageSize.get(), 0);
      // Whole pages only: a cap of 10000 bytes with 4096-byte pages allows 2 pages, 8192 bytes.
      // The floor of 1 is there because SQLite does not take 0 as a new limit.
      const std::string cap = "PRAGMA max_page_count = " +
                              std::to_string(std::max<std::int64_t>(1, *options_.maxFileBytes / bytes));
      exec(cap.c_str());
    }
  }

  if (!loadAll()) {
    why = sqlite3_errmsg(db_);
    return Opened::Damaged;
  }
  // Tested after loading, so a read-only file still supplies its values for the run: the
  // constructor closes it but leaves the map filled.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    why = "the file is read-only";
    return Opened::Unwritable;
  }
  return Opened::Ready;
}

bool SqlitePreferenceStore::loadAll() {
  values_.clear();
  Statement all(db_, "SELECT key, value FROM preferences");
  if (!all.ok()) return false;
  int rc = SQLITE_ROW;
  while ((rc = all.step()) == SQLITE_ROW) values_[all.column(0)] = all.column(1);
  // The loop also ends on an error; only SQLITE_DONE shows that the rows ran out.
  return rc == SQLITE_DONE;
}

bool SqlitePreferenceStore::setAside(double wallMs, std::string& movedTo) {
  const std::string base =
      file_.string() + ".damaged-" + std::to_string(static_cast<std::int64_t>(std::floor(wallMs)));
  std::error_code ec;
  std::filesystem::path target = base;
  // Never over an earlier damaged file, nor over its side files.
  for (int n = 1;
       std::filesystem::exists(target, ec) || std::filesystem::exists(withSuffix(target, kSideFiles[0]), ec);
       ++n) {
    // Built from `base` each time: after `.damaged-1234` come `.damaged-1234-1` and
    // `.damaged-1234-2`.
    target = base + "-" + std::to_string(n);
  }
  std::filesystem::rename(file_, target, ec);
  if (ec) return false;
  for (const std::string_view suffix : kSideFiles) {
    const auto side = withSuffix(file_, suffix);
    if (!std::filesystem::exists(side, ec)) continue;
    // SQLite finds a journal by the database's name plus the suffix, so the side file takes the
    // new name too and stays paired with its database.
    std::filesystem::rename(side, withSuffix(target, suffix), ec);
    // A journal left behind would be played into the fresh file.
    if (ec) std::filesystem::remove(side, ec);
  }
  std::filesystem::remove(withSuffix(file_, kIndexFile), ec);
  movedTo = target.string();
  return true;
}

bool SqlitePreferenceStore::save(const std::map<std::string, std::string>& values) {
  if (values.empty()) return true;
  if (db_ == nullptr) {
    for (const auto& [key, value] : values) values_[key] = value;
    return true;
  }
  // Takes the write lock up front, waiting up to the busy timeout, so a competing writer is met
  // before a row is changed.
  if (!exec("BEGIN IMMEDIATE")) return false;
  bool ok = true;
  {
    Statement insert(db_, "INSERT OR REPLACE INTO preferences (key, value) VALUES (?1, ?2)");
    ok = insert.ok();
    for (auto it = values.begin(); ok && it != values.end(); ++it) {
      // The reset is needed because SQLite refuses new bindings on a statement that was stepped
      // and not reset. The first failure stops the loop and the rollback undoes the earlier rows:
      // if the second of three fails, none is kept.
      ok = insert.bind(1, it->first) && insert.bind(2, it->second) && insert.step() == SQLITE_DONE &&
           sqlite3_reset(insert.get()) == SQLITE_OK;
    }
  }
  if (ok) ok = exec("COMMIT");
  if (!ok) {
    // A failed commit may already have rolled back; this then reports an error that changes nothing.
    exec("ROLLBACK");
    return false;
  }
  // Merges into the map, so keys absent from `values` keep what they had.
  for (const auto& [key, value] : values) values_[key] = value;
  return true;
}

std::optional<std::string> SqlitePreferenceStore::value(const std::string& key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool SqlitePreferenceStore::erase(const std::string& key) {
  if (db_ != nullptr) {
    Statement remove(db_, "DELETE FROM preferences WHERE key = ?1");
    // Deleting a key that is not there also ends in SQLITE_DONE, so erase reports true for it.
    if (!remove.ok() || !remove.bind(1, key) || remove.step() != SQLITE_DONE) return false;
  }
  values_.erase(key);
  return true;
}

}  // namespace varnolo::platform::desktop
