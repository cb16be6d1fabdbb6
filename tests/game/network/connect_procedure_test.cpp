/*
 * Takes the connect procedure through its stages against a fake network, a fake client and a clock
 * moved by hand. A run probes the file store, reads the status file, probes again before it opens
 * the socket, waits for the entry reply, and then fetches the challenge archive, if needed, and
 * the leaderboard. Each stage starts from the answer to the one before, so the tests must answer
 * in that order. Outcomes are read from the player state, the popup and a counter raised by the
 * callback that ends a run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/foundation/popup.hpp"
#include "game/game.hpp"
#include "game/network/connect_procedure.hpp"
#include "game/network/network_fakes.hpp"

namespace varnolo::game::testing {
namespace {

struct ProcedureFixture : NetworkFixture {
  using NetworkFixture::NetworkFixture;
  void start() {
    // Counts the calls instead of setting a flag, so a run that ended twice would show.
    procedure.connect([this] { ++done; });
  }
  // The file store answers the probe and the status file.
  void status(int code, const std::string& body = {}, bool transportError = false) {
    // The request for the status file goes out once the probe has succeeded, so the probe has to
    // be answered first.
    ASSERT_TRUE(network.answerProbes(true));
    network.answer(ConnectProcedure::kStatusPath, code, body, transportError);
  }
  // The probe before an attempt succeeds; true when the attempt connected.
  bool attempt() {
    const int before = client().connects;
    // False both when no probe was waiting and when the count of connections did not rise by
    // exactly one, so the blocking rows can expect false.
    return network.answerProbes(true) && client().connects == before + 1;
  }
  [[nodiscard]] std::filesystem::path temporary(const std::string& name) const {
    return game.directories_.temporary / name;
  }
  [[nodiscard]] bool popupShowing() const { return game.game().popup()->isShowing(); }

  // Built on the base fixture's facade and state, and as a member of the derived struct it is
  // destroyed before them.
  ConnectProcedure procedure{facade, state};
  int done = 0;
};

TEST(ConnectProcedureTest, TheStatusFileDecidesBetweenMaintenanceUpdatesAndConnecting) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    bool transportError;
    bool popup;
    bool connects;
  };
  // One above the running build is the smallest number that counts as an update; the running
  // build's own number does not.
  const std::string next = std::to_string(kAppVersionCode + 1);
  const std::string same = std::to_string(kAppVersionCode);
  // A status that cannot be read puts nothing in the way: a wrong type, a number no integer can
  // hold, text that is not JSON, a server error and silence all lead on to connecting. An optional
  // update shows its popup and connects as well, while a mandatory one stops the run even when
  // both are given.
  const Case cases[] = {
      {"maintenance", 200, R"({"test":true})", false, true, false},
      {"mandatory", 200, R"({"build":)" + next + "}", false, true, false},
      {"current build", 200, R"({"build":)" + same + "}", false, false, true},
      {"optional", 200, R"({"oBuild":)" + next + "}", false, true, true},
      {"mandatory wins", 200, R"({"build":)" + next + R"(,"oBuild":)" + next + "}", false, true, false},
      {"test of the wrong type", 200, R"({"test":"yes"})", false, false, true},
      {"builds past any whole number", 200, R"({"build":1e300,"oBuild":-1e300})", false, false, true},
      {"not json", 200, "<html>", false, false, true},
      {"not a record", 200, "[1]", false, false, true},
      {"server error", 500, R"({"test":true})", false, false, true},
      {"no answer", 0, "", true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProcedureFixture f;
    f.start();
    f.status(c.status, c.body, c.transportError);
    // The maintenance popup comes after a delay, so it must be absent first. The view is needed
    // because == on two char pointers would compare addresses.
    if (std::string_view(c.name) == "maintenance") {
      EXPECT_FALSE(f.popupShowing());
      f.advance(ConnectProcedure::kMaintenanceDelayMs + 10);
    }
    EXPECT_EQ(f.popupShowing(), c.popup);
    EXPECT_EQ(f.attempt(), c.connects);
    // A connection is not yet the end of a run; that takes the entry reply and the fetches after
    // it.
    EXPECT_EQ(f.done, 0);
  }
}

TEST(ConnectProcedureTest, NoNetworkIsProbedEverySecondUntilTheFileStoreAnswers) {
  ProcedureFixture f;
  f.start();
  for (int i = 0; i < 3; ++i) {
    // Also proves the round before: without a new probe after the delay there would be nothing to
    // answer.
    ASSERT_TRUE(f.network.answerProbes(false));
    f.advance(ConnectProcedure::kProbeRetryMs + 10);
  }
  f.status(200, "{}");
  EXPECT_TRUE(f.attempt());
}

// `frames` and `pending_friends` are lists written as text inside a string, while `friends` is a
// plain list, so the reader has to accept both forms.
const json kDetails = {{"uid", "u1"},
                       {"username", "Ann"},
                       {"exists", true},
                       {"framePrice", {0, 10, 20}},
                       {"profile", {{"hearts", 5}, {"frames", "[1,2]"}, {"hearts_received", 3}}},
                       {"friends", {{"friends", {"f1"}}, {"pending_friends", "[\"f2\"]"}}},
                       {"progress", {{"link", "https://files.example.com/c.zip"}, {"currentChallenge", 7}}}};

TEST(ConnectProcedureTest, AJoinFillsThePlayerStateFetchesTheFilesAndEndsOnce) {
  ProcedureFixture f;
  const double now = f.game.clock_.wallMs();
  json details = kDetails;
  // The reward was given 100 seconds ago on the game's own clock. The 1700 seconds expected below
  // are what remains of 1800.
  details["gift_heart"] = {{"heart_count", 2}, {"time", 0}, {"reward_given", now - 100000}};
  f.start();
  // A missing status file lets the run go on.
  f.status(404);
  ASSERT_TRUE(f.attempt());
  f.client().join({{"uid", "u1"}, {"details", details}});

  EXPECT_EQ(f.state.userName(), "Ann");
  EXPECT_EQ(f.state.hearts(), 5);
  EXPECT_EQ(f.state.ownedFrames(), (std::vector<std::int64_t>{1, 2}));
  EXPECT_EQ(f.state.heartsReceived(), 3);
  EXPECT_EQ(f.state.giftHeartsLeft(), 2);
  EXPECT_EQ(f.state.heartRefillSeconds(), 0);
  // Ends the test here if the optional is empty, because the next line reads through it.
  ASSERT_TRUE(f.state.rewardVideoSeconds());
  EXPECT_NEAR(*f.state.rewardVideoSeconds(), 1700, 1e-6);
  EXPECT_EQ(f.state.friends(), (std::vector<std::string>{"f1"}));
  EXPECT_EQ(f.state.pendingFriends(), (std::vector<std::string>{"f2"}));
  ASSERT_TRUE(f.procedure.details());
  EXPECT_EQ(f.procedure.details()->username, "Ann");

  // The backlog of a signed-in player, in order.
  ASSERT_EQ(f.client().sentOn(routes::kGetChat).size(), 1u);
  EXPECT_EQ(f.client().sentOn(routes::kGetChat)[0]["uid"], "u1");
  // Each entry starts with the sender's id and the rest are messages, so s1 has two unread and s2
  // has one.
  f.client().answer(routes::kGetChat, {{"chat", {{"s1", "hi", "yo"}, {"s2", "hey"}}}});
  EXPECT_EQ(f.state.unreadCount("s1"), 2);
  EXPECT_EQ(f.state.unreadCount("s2"), 1);
  EXPECT_EQ(f.state.chatHistory("s1"),
            (std::vector<ChatMessage>{ChatMessage::received("s1", "hi"), ChatMessage::received("s1", "yo")}));

  // A failed archive goes on to the leaderboard, which ends the run.
  f.network.answer("c.zip", 404);
  // The failed archive must not end the run by itself, since the leaderboard is still out.
  EXPECT_EQ(f.done, 0);
  f.network.answer(ConnectProcedure::kLeaderboardPath, 200, R"([{"user_id":"p","username":"P","g":3}])");
  EXPECT_EQ(f.done, 1);
  ASSERT_EQ(f.state.topGuessers().size(), 1u);
  EXPECT_EQ(f.state.topGuessers()[0].userId, "p");

  // From now on only private messages are heard, and only those meant for this player.
  f.client().emit(std::string(routes::kChatPush),
                  {{"sendMessage", true}, {"sndID", "s3"}, {"msg", "m"}, {"uid", "u1"}});
  f.client().emit(std::string(routes::kChatPush),
                  {{"sendMessage", true}, {"sndID", "s3"}, {"msg", "not mine"}, {"uid", "u2"}});
  EXPECT_EQ(f.state.chatHistory("s3"), (std::vector<ChatMessage>{ChatMessage::received("s3", "m")}));
  // A lost connection after the end, even past the reconnect timeout, must not call the callback a
  // second time.
  f.client().drop();
  f.advance(NetworkFacade::kReconnectTimeoutMs + 1000);
  EXPECT_EQ(f.done, 1);
}

TEST(ConnectProcedureTest, HostileSenderIdsNeverTouchTheGamesOwnKeys) {
  ProcedureFixture f;
  auto& prefs = f.game.game().preferences();
  prefs.save(preference_keys::kMyToken, "token");
  prefs.save(preference_keys::kAppUid, "u1");
  // The listeners are installed directly, without a run, so the messages below need no earlier
  // stage.
  f.facade.setCallbacks(f.procedure.privateMessageListeners());
  // Ids that read like setting names, in more than one case, or that carry path parts. Each must
  // still get its own chat history under the id as it was sent.
  for (const char* id : {"myToken", "MYTOKEN", "app.UID", "../x", "a/b"}) {
    f.client().emit(std::string(routes::kChatPush), {{"sendMessage", true}, {"sndID", id}, {"msg", "x"}});
    EXPECT_EQ(f.state.chatHistory(id).size(), 1u) << id;
  }
  EXPECT_EQ(prefs.text(preference_keys::kMyToken), "token");
  EXPECT_EQ(prefs.text(preference_keys::kAppUid), "u1");
  // This is where "../x" would lead if the id were used as a file name in the temporary directory.
  EXPECT_FALSE(std::filesystem::exists(f.game.directories_.temporary.parent_path() / "x"));
}

TEST(ConnectProcedureTest, AGuestHasNoBacklogAndMissingOptionalMembersChangeNothing) {
  ProcedureFixture f;
  // A value set beforehand shows that a profile without hearts leaves the old number alone and
  // does not reset it to zero.
  f.state.setHearts(9);
  f.start();
  f.status(500);
  ASSERT_TRUE(f.attempt());
  // These details have no `exists`, which marks the player as a guest, and no `progress`, so there
  // is no archive to fetch. The unreadable `frames` text leaves the owned frames unset.
  f.client().join({{"uid", "g1"}, {"details", {{"uid", "g1"}, {"profile", {{"frames", "not json"}}}}}});
  EXPECT_TRUE(f.client().sentOn(routes::kGetChat).empty());
  EXPECT_EQ(f.state.hearts(), 9);
  EXPECT_FALSE(f.state.ownedFrames());
  EXPECT_FALSE(f.state.rewardVideoSeconds());
  // Even a leaderboard that gets no answer ends the run.
  f.network.answer(ConnectProcedure::kLeaderboardPath, 0, {}, true);
  EXPECT_EQ(f.done, 1);
}

TEST(ConnectProcedureTest, RefusedOrEmptyEntriesAreRetriedAndAnOldWatchdogLeavesTheNewAttemptAlone) {
  ProcedureFixture f;
  f.start();
  f.status(500);
  ASSERT_TRUE(f.attempt());  // attempt 1 at t = 0
  f.advance(1000);
  f.client().join({{"error", "busy"}});
  EXPECT_EQ(f.client().disconnects, 1);
  ASSERT_TRUE(f.attempt());  // attempt 2 at t = 1000
  // Attempt 1's watchdog is due at 5000: it must not end attempt 2.
  f.advance(ConnectProcedure::kWatchdogMs - 500);
  EXPECT_EQ(f.client().disconnects, 1);
  // Attempt 2's own watchdog, at 6000, gives it up.
  f.advance(1000);
  EXPECT_EQ(f.client().disconnects, 2);
  // Giving up starts over with a new probe, which is already waiting.
  EXPECT_FALSE(f.network.probes.empty());

  // Details without a profile count as none: disconnect and try again.
  f.network.answerProbes(true);
  f.client().join({{"uid", "u1"}, {"details", {{"uid", "u1"}}}});
  EXPECT_EQ(f.client().disconnects, 3);
  EXPECT_EQ(f.done, 0);
}

// Two refused entries within one probe window start one chain of probes, not two: the file store is asked
// as often as after a single refusal, and once it answers there is one connection attempt.
TEST(ConnectProcedureTest, TwoFailuresWithinOneProbeWindowKeepOneChainOfProbes) {
  // What one run looked like from outside: the probes waiting at the start of each round, and the
  // connections made once a probe succeeds.
  struct Seen {
    std::vector<std::size_t> probes;
    int connects = 0;
  };
  const auto run = [](int refusals) {
    ProcedureFixture f;
    f.start();
    f.status(500);
    EXPECT_TRUE(f.attempt());
    // Two entry requests are out; the second refusal comes while the first one's probe is pending.
    f.client().opened();
    f.client().opened();
    // Each answer takes one of the two waiting entry requests, so with two refusals both fail
    // before any time has passed.
    for (int i = 0; i < refusals; ++i) f.client().answer(routes::kEntry, {{"error", "busy"}});
    Seen seen;
    for (int round = 0; round < 4; ++round) {
      // Recorded before the probes are answered. A second chain would add its own probe to every
      // round and raise these counts.
      seen.probes.push_back(f.network.probes.size());
      f.network.answerProbes(false);
      f.advance(ConnectProcedure::kProbeRetryMs + 10);
    }
    const int before = f.client().connects;
    f.network.answerProbes(true);
    seen.connects = f.client().connects - before;
    return seen;
  };
  const Seen once = run(1);
  const Seen twice = run(2);
  // Compared with a run of one refusal, so the test holds whatever the number of probes in a round
  // is.
  EXPECT_EQ(twice.probes, once.probes);
  EXPECT_EQ(twice.connects, once.connects);
}

TEST(ConnectProcedureTest, TheChallengeArchiveIsFetchedOnlyWhenItsTilesAreNotTheCurrentOnes) {
  // `stored` is the progress record kept from an earlier visit, and `tile` says whether a first
  // tile lies in the temporary directory.
  struct Case {
    const char* name;
    std::optional<json> stored;
    bool tile;
    bool fetches;
  };
  const json& current = kDetails["progress"];
  const json older = {{"link", "https://files.example.com/old.zip"}, {"currentChallenge", 6}};
  const Case cases[] = {
      {"same challenge, extracted", current, true, false},
      {"same challenge, not extracted", current, false, true},
      {"new challenge", older, true, true},
      {"nothing stored", std::nullopt, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProcedureFixture f;
    if (c.stored) f.state.saveProgress(*ProgressRecord::read(*c.stored));
    // The file's presence stands for an unpacked archive. In the rows with an older or no record
    // it is a leftover of another challenge.
    if (c.tile) std::ofstream(f.temporary(std::string(ConnectProcedure::kChallengeFirstTile))) << "png";
    f.start();
    f.status(500);
    ASSERT_TRUE(f.attempt());
    f.client().join({{"uid", "u1"}, {"details", kDetails}});
    EXPECT_EQ(f.network.pending("c.zip"), c.fetches);
    if (c.fetches) {
      f.network.answer("c.zip", 0, {}, true);
      // A failed fetch leaves no tile that would pass for the new challenge's.
      EXPECT_FALSE(std::filesystem::exists(f.temporary(std::string(ConnectProcedure::kChallengeFirstTile))));
    }
    // The leaderboard is asked for in every row, straight away or after the failed archive, so the
    // archive cannot hold up the run.
    EXPECT_TRUE(f.network.pending(ConnectProcedure::kLeaderboardPath));
    // A failed fetch must not mark the new challenge as present: the stored record stays, 6 in the
    // "new challenge" row. With nothing stored, the one from the join is kept, and its number 7 is
    // read as the text "7".
    EXPECT_EQ(f.state.savedProgress()->currentChallenge,
              c.stored ? ProgressRecord::read(*c.stored)->currentChallenge : std::optional<std::string>("7"));
  }
}

TEST(ConnectProcedureTest, ASecondRunTakesOverTheFirstAndBothCallersHearTheEnd) {
  ProcedureFixture f;
  int first = 0;
  f.procedure.connect([&] { ++first; });
  // The first run has its status answer and now waits for the probe before its attempt.
  f.status(500);
  f.start();  // the first run's pending attempt probe is dropped
  // The second run begins from the start, with its own probe and its own status file.
  f.status(500);
  ASSERT_TRUE(f.attempt());
  f.client().join(
      {{"uid", "u1"}, {"details", {{"uid", "u1"}, {"username", "Ann"}, {"profile", json::object()}}}});
  f.network.answer(ConnectProcedure::kLeaderboardPath, 200, "[]");
  // Both callbacks wait for the surviving run, and each is called exactly once.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(f.done, 1);
}

}  // namespace
}  // namespace varnolo::game::testing
