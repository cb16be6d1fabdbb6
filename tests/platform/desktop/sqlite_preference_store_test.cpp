/*
 * Checks that saved preferences outlive the store object and even its process, and how the store
 * copes with a file or folder it cannot use. Each test has a fresh temporary folder and a clock
 * set to a known time, prepares the file there and then opens stores on it. Opening a second store
 * on the same folder is the main proof, since it has to read from disk what the first one wrote.
 * An empty diagnostic means that the store had nothing to report on opening.
 */
#include "platform/desktop/sqlite_preference_store.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/desktop/temp_folder.hpp"

namespace varnolo::platform::desktop {
namespace {

struct PreferenceFixture : ::testing::Test {
  TempFolder folder;
  // The name of a damaged file that is set aside ends in this time in milliseconds, so a known
  // value makes the name predictable.
  ManualClock clock{1'700'000'000'000.0};

  [[nodiscard]] std::filesystem::path file() const {
    return folder.path() / SqlitePreferenceStore::kFileName;
  }
  void write(const std::filesystem::path& path, const std::string& bytes) const {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  [[nodiscard]] std::string read(const std::filesystem::path& path) const {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Goes to the preference file through SQLite itself, creating it if needed, so a test can give
  // it tables that the store would not make. The connection is closed before the store opens the
  // file.
  void sql(const std::string& statements) const {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
};

TEST_F(PreferenceFixture, ValuesSurviveReopening) {
  {
    SqlitePreferenceStore store(folder.path(), clock);
    EXPECT_FALSE(store.diagnostic()) << *store.diagnostic();
    EXPECT_TRUE(store.persistent());
    EXPECT_FALSE(store.value("sound"));
    EXPECT_TRUE(store.save({{"sound", "on"}, {"name", "ada"}}));
    EXPECT_TRUE(store.save({{"sound", "off"}}));
    EXPECT_TRUE(store.erase("name"));
    // Erasing a key that does not exist counts as success.
    EXPECT_TRUE(store.erase("never there"));
    EXPECT_EQ(store.value("sound"), "off");
    EXPECT_FALSE(store.value("name"));
  }
  // The block above has destroyed the first store, so these values come from the file.
  SqlitePreferenceStore again(folder.path(), clock);
  EXPECT_FALSE(again.diagnostic());
  EXPECT_EQ(again.value("sound"), "off");
  EXPECT_FALSE(again.value("name"));
}

TEST_F(PreferenceFixture, ASaveSurvivesAKill) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child saves and dies at once: no destructor, no close.
    SqlitePreferenceStore store(folder.path(), clock);
    const bool saved = store.save({{"hearts", "12"}, {"tutorial", "done"}});
    // _exit also skips the destructor of the fixture's folder, which in the child would delete the
    // files that the parent is about to read.
    _exit(saved ? 0 : 1);
  }
  int status = 0;
  // The child must be finished before the file is opened here. Its exit status of 0 says that
  // save() returned true.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  SqlitePreferenceStore store(folder.path(), clock);
  EXPECT_FALSE(store.diagnostic());
  EXPECT_EQ(store.value("hearts"), "12");
  EXPECT_EQ(store.value("tutorial"), "done");
}

TEST_F(PreferenceFixture, ADamagedFileIsSetAsideAndAFreshStoreStarts) {
  struct Case {
    const char* what;
    std::function<void(PreferenceFixture&)> damage;
  };
  const std::vector<Case> cases = {
      {"not a database", [](PreferenceFixture& f) { f.write(f.file(), std::string(4096, 'x')); }},
      {"a database of another shape",
       [](PreferenceFixture& f) { f.sql("CREATE TABLE preferences (a, b, c)"); }},
      {"a database with other tables",
       [](PreferenceFixture& f) { f.sql("CREATE TABLE scores (who TEXT, points INTEGER)"); }},
      {"a database with broken pages",
       [](PreferenceFixture& f) {
         {
           // The inner block closes the store, so the bytes read afterwards are those of the
           // finished file.
           SqlitePreferenceStore store(f.folder.path(), f.clock);
           std::map<std::string, std::string> many;
           // 200 values of 100 bytes make at least 20,000 bytes, so the table reaches well past
           // the first 4096 bytes, which the damage leaves alone.
           for (int i = 0; i < 200; ++i) many["key" + std::to_string(i)] = std::string(100, 'v');
           ASSERT_TRUE(store.save(many));
         }
         std::string bytes = f.read(f.file());
         ASSERT_GT(bytes.size(), 8192U);
         // Keep the header and first page, scribble over the pages of the table.
         for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
         f.write(f.file(), bytes);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs an empty folder, or the files set aside by the case before would already
    // hold the expected names.
    std::filesystem::remove_all(folder.path());
    std::filesystem::create_directories(folder.path());
    c.damage(*this);
    // The bytes are read before the store opens, because opening moves the damaged file away.
    const std::string damaged = read(file());
    const auto asideName = file().string() + ".damaged-1700000000000";
    // An earlier file of that name is never overwritten.
    write(asideName, "earlier");

    SqlitePreferenceStore store(folder.path(), clock);
    ASSERT_TRUE(store.diagnostic());
    EXPECT_NE(store.diagnostic()->find("damaged"), std::string::npos) << *store.diagnostic();
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(read(asideName), "earlier");
    // The plain name is taken, so the damaged file gets "-1" added and keeps its bytes unchanged.
    EXPECT_EQ(read(asideName + "-1"), damaged);
    EXPECT_NE(store.diagnostic()->find(asideName + "-1"), std::string::npos) << *store.diagnostic();

    EXPECT_TRUE(store.save({{"fresh", "yes"}}));
    // The damage is reported once: the next store finds a good file and has no diagnostic.
    SqlitePreferenceStore again(folder.path(), clock);
    EXPECT_FALSE(again.diagnostic());
    EXPECT_EQ(again.value("fresh"), "yes");
  }
}

TEST_F(PreferenceFixture, AFullDiskKeepsTheOldValues) {
  {
    SqlitePreferenceStore store(folder.path(), clock);
    ASSERT_TRUE(store.save({{"name", "ada"}, {"hearts", "5"}}));
  }
  // The limit is the file's present size. Replacing "5" with "7" fits in the space already there,
  // while 64 KiB of new text would make the file grow and has to fail.
  const auto size = static_cast<std::int64_t>(std::filesystem::file_size(file()));
  {
    SqlitePreferenceStore full(folder.path(), clock, {.maxFileBytes = size});
    EXPECT_FALSE(full.diagnostic());
    // All or nothing: the small change travels with the one that does not fit.
    EXPECT_FALSE(full.save({{"hearts", "6"}, {"drawing", std::string(64 * 1024, 'd')}}));
    EXPECT_EQ(full.value("hearts"), "5");
    EXPECT_FALSE(full.value("drawing"));
    EXPECT_EQ(full.value("name"), "ada");
    EXPECT_TRUE(full.save({{"hearts", "7"}})) << "a change that fits still saves";
  }
  SqlitePreferenceStore reopened(folder.path(), clock);
  EXPECT_FALSE(reopened.diagnostic());
  EXPECT_EQ(reopened.value("hearts"), "7");
  EXPECT_FALSE(reopened.value("drawing"));
}

TEST_F(PreferenceFixture, AnUnwritableFolderKeepsValuesInMemoryAndSaysSo) {
  // A file where the folder should be: nothing can be made there.
  write(folder.path() / "blocked", "");
  SqlitePreferenceStore store(folder.path() / "blocked", clock);
  ASSERT_TRUE(store.diagnostic());
  EXPECT_NE(store.diagnostic()->find("this run only"), std::string::npos) << *store.diagnostic();
  EXPECT_FALSE(store.persistent());
  // save() returns true here as well, so its result alone does not mean that a value is on disk;
  // persistent() tells the difference.
  EXPECT_TRUE(store.save({{"sound", "on"}}));
  EXPECT_EQ(store.value("sound"), "on");
  EXPECT_TRUE(store.erase("sound"));
  EXPECT_FALSE(store.value("sound"));
}

}  // namespace
}  // namespace varnolo::platform::desktop
