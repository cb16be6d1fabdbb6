#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/time/scheduler.hpp"
#include "engine/time/scope.hpp"
#include "engine/time/transitions.hpp"
#include "faults/long_run.hpp"
#include "game/account/player_state.hpp"
#include "game/foundation/preferences.hpp"
#include "platform/desktop/credential_store.hpp"
#include "platform/desktop/sqlite_preference_store.hpp"
#include "platform/system_clock.hpp"

namespace varnolo {
namespace {

// The secret's name in the credential store, as the game keeps the player's secret.
constexpr const char* kSecretName = "SEC_ID";
constexpr const char* kFriend = "friend-7";
constexpr int kShortKills = 20;
constexpr int kLongKills = 200;
// The saves a child has finished before it may be killed: at most this many.
constexpr int kMostSavesBeforeKill = 12;
// A kill lands up to this long after the chosen save, so that it also falls inside the next one.
constexpr std::chrono::microseconds kMostExtraWait{4000};

int kills() {
  return testing::longRun() ? kLongKills : kShortKills;
}

// What the child writes in its `n`th round: the identity and a chat history whose length and texts both tell
// the round, so a history that mixes two rounds or lost its tail is seen.
std::string uidOf(int n) {
  return "player-" + std::to_string(n);
}
std::string secretOf(int n) {
  return "secret-" + std::to_string(n) + std::string(200 + n % 50, 'x');
}
std::vector<game::ChatMessage> historyOf(int n) {
  std::vector<game::ChatMessage> history;
  const int length = 1 + n % static_cast<int>(game::PlayerState::kChatHistoryLimit);
  for (int i = 0; i < length; ++i) {
    const std::string text = "round " + std::to_string(n) + " line " + std::to_string(i);
    history.push_back(i % 2 == 0 ? game::ChatMessage::sent(kFriend, text)
                                 : game::ChatMessage::received(kFriend, text));
  }
  return history;
}

// The game's stores over one folder, as the desktop game opens them.
struct Stores {
  explicit Stores(const std::filesystem::path& folder)
      : preferenceFile(folder, clock),
        preferences(preferenceFile),
        player(preferences, std::make_unique<engine::Scope>(scheduler, transitions), nullptr),
        credentials(folder) {}

  platform::SystemClock clock;
  engine::Scheduler scheduler{[](const std::exception_ptr&) {}};
  engine::Transitions transitions{scheduler};
  platform::desktop::SqlitePreferenceStore preferenceFile;
  game::Preferences preferences;
  game::PlayerState player;
  platform::desktop::SealedFileCredentialStore credentials;
};

// Saves the identity and the chat history round after round, telling the parent of each finished round
// with one byte, until it is killed.
[[noreturn]] void saveForEver(const std::filesystem::path& folder, int progress) {
  try {
    Stores stores(folder);
    for (int n = 0;; ++n) {
      const bool saved = stores.preferences.save(game::preference_keys::kAppUid, uidOf(n)) &&
                         stores.credentials.store(kSecretName, secretOf(n));
      stores.player.saveChatHistory(kFriend, historyOf(n));
      const char tick = saved ? 1 : 0;
      if (::write(progress, &tick, 1) != 1 || !saved) ::_exit(2);
    }
  } catch (...) {
    ::_exit(3);
  }
}

// Which round `value` came from, when it is one that `of` makes for some round up to `last`.
template <class T, class Of>
std::optional<int> roundOf(const T& value, int last, Of of) {
  for (int n = last; n >= 0; --n) {
    if (of(n) == value) return n;
  }
  return std::nullopt;
}

struct Folder {
  Folder() {
    std::string name = (std::filesystem::temp_directory_path() / "varnolo-kill-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot make a folder");
    path = name;
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

// A process killed at a random moment while it saves leaves its identity and chat history whole: each reads
// back as exactly one of the values written, the last finished one or the one being written.
TEST(KillWhileSaving, IdentityAndChatHistoryAreAlwaysWhole) {
  std::mt19937 random(20240611);  // NOLINT(cert-msc32-c,cert-msc51-cpp): fixed, so a failure repeats
  std::uniform_int_distribution<int> savesBeforeKill(1, kMostSavesBeforeKill);
  std::uniform_int_distribution<std::int64_t> extraWait(0, kMostExtraWait.count());
  const int runs = kills();
  int killedInsideASave = 0;
  for (int run = 0; run < runs; ++run) {
    SCOPED_TRACE("kill " + std::to_string(run));
    Folder folder;
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipe[0]);
      saveForEver(folder.path, pipe[1]);
    }
    ::close(pipe[1]);
    const int wanted = savesBeforeKill(random);
    int finished = 0;
    char tick = 0;
    while (finished < wanted && ::read(pipe[0], &tick, 1) == 1 && tick == 1) ++finished;
    // Busy, not asleep: the moment is real time in the child's save, not the test's clock.
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(extraWait(random));
    while (std::chrono::steady_clock::now() < until) {
    }
    ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The rounds that finished after the reads above still count as written.
    while (::read(pipe[0], &tick, 1) == 1) ++finished;
    ::close(pipe[0]);
    ASSERT_GE(finished, wanted) << "the child stopped saving on its own, status " << status;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    Stores stores(folder.path);
    EXPECT_EQ(stores.preferenceFile.diagnostic().value_or(""), "") << "the preferences did not open cleanly";
    // A kill during round `finished` may leave that round's value or the one before.
    const auto uid = stores.preferences.text(game::preference_keys::kAppUid);
    ASSERT_TRUE(uid.has_value());
    const auto uidRound = roundOf(*uid, finished, uidOf);
    ASSERT_TRUE(uidRound.has_value()) << *uid;
    EXPECT_GE(*uidRound, finished - 1);

    const auto secret = stores.credentials.load(kSecretName);
    ASSERT_TRUE(secret.has_value()) << "the secret does not open";
    const auto secretRound = roundOf(*secret, finished, secretOf);
    ASSERT_TRUE(secretRound.has_value()) << secret->substr(0, 20);
    EXPECT_GE(*secretRound, finished - 1);

    const auto history = stores.player.chatHistory(kFriend);
    const auto historyRound = roundOf(history, finished, historyOf);
    ASSERT_TRUE(historyRound.has_value()) << history.size() << " messages, not one round's";
    EXPECT_GE(*historyRound, finished - 1);
    if (*uidRound == finished || *secretRound == finished || *historyRound == finished) ++killedInsideASave;
  }
  // The kills are worth little if none of them fell while a round was being saved.
  if (runs >= kLongKills) {
    EXPECT_GT(killedInsideASave, 0);
  }
  std::printf("%d kills, %d of them after a round had begun to reach the files\n", runs, killedInsideASave);
}

}  // namespace
}  // namespace varnolo
