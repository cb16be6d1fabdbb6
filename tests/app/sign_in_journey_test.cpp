/*
 * Plays scripted sign-ins on one or more devices against a local server, then checks the account,
 * profile and stored credential each device ends up with. The base fixture brings the devices,
 * restarts and script running, and this one sets the round times, a bot and local sign-in. Scripts
 * work through the screen with waits and taps, while the assertions read the player state behind
 * it. Devices within a test share the server, so a name or account made on one is met by the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "app/local_account_picker.hpp"
#include "engine/engine.hpp"
#include "game/account/player_state.hpp"
#include "game/round/round_scene.hpp"
#include "game/scene_names.hpp"
#include "platform/desktop/desktop_network.hpp"
#include "platform/system_clock.hpp"
#include "server/local_server.hpp"
#include "support/local_server_journey.hpp"

namespace varnolo {
namespace {

// Real seconds: short rounds, so that a guest can play one before signing in.
constexpr double kRoundSeconds = 10;
// With kRoundSeconds this also sets how long the tests wait for a leaderboard: 2 * (10 + 14) + 10
// = 58 seconds. Raising either time lengthens that limit with it.
constexpr double kCountdownSeconds = 14;

// Guests of the local server sign in through its local accounts, over real loopback sockets, with the picker
// a player sees: sign-ups from the menu and from a round, both sides of the progress conflict, a cancel and a
// refusal, the avatar chooser with a linked picture, and the exit question.
class SignInJourney : public testing::LocalServerJourney {
 protected:
  SignInJourney()
      : LocalServerJourney(
            {.folderPrefix = "varnolo-signin",
             .seed = 9,
             .round = {.roundSeconds = kRoundSeconds, .countdownSeconds = kCountdownSeconds, .bots = 1},
             .localSignIn = true}) {}

  // Both pointers are checked because runUntil asks repeatedly, also while the device is outside a
  // round or its round has no leaderboard yet.
  static bool onLeaderboard(Device& who) {
    auto* round = who.round();
    return round != nullptr && round->leaderboard() != nullptr;
  }
};

TEST_F(SignInJourney, AGuestSignsUpFromTheMenuAndIsStillSignedInAfterARestart) {
  Device& a = device();
  // In these tests a device whose script takes a shot has been restarted with true beforehand;
  // keep the two together when adding shots.
  restart(a, true);
  play(a, "wait Playup\n");
  const auto guestId = a.player().localId();
  ASSERT_TRUE(guestId && guestId->rfind("guest", 0) == 0);
  // The first name, "Ad", is too short and leaves the box open with its text. Typing adds to what
  // is there, so "a_Draws" completes it to "Ada_Draws", the name waited for.
  play(a,
       "wait Playup\nsleep 2500\ntap playerframemenu\nwait loginfbup\nshot sign-in.png\ntap loginfbup\n"
       "wait Sign in with a local account\nshot sign-in-picker.png\ntap " +
           std::string(kAda) +
           "\nwait chooseusernametxt\ntap textbox\ntype Ad\ntap okayup\nsleep 300\n"
           "shot sign-in-name-too-short.png\ntap textbox\ntype a_Draws\ntap okayup\nwait Ada_Draws\n"
           "shot sign-in-done.png\n");
  EXPECT_EQ(a.player().userName(), "Ada_Draws");
  ASSERT_TRUE(a.player().localId());
  EXPECT_NE(a.player().localId(), guestId);
  EXPECT_EQ(a.player().loginType(), "f");

  // The second start has no sign-in steps, so the name can come up only if the account was kept.
  restart(a);
  play(a, "wait Playup\nwait Ada_Draws\n");
  EXPECT_EQ(a.player().userName(), "Ada_Draws");
}

// Names are compared without regard to case: "painter_1" is refused because "Painter_1" exists.
// The refused text stays in the box, so typing 2 makes "painter_12", which is accepted.
TEST_F(SignInJourney, ATakenNameIsRefusedAndAnotherIsAccepted) {
  Device& a = device();
  play(a, signInFromBadge(kAda) + chooseName("Painter_1") + "wait Painter_1\n");
  Device& b = device();
  restart(b, true);
  // Nothing on screen is waited for after a refusal, so the pause gives the server's answer time
  // to arrive before the name is checked.
  play(b, signInFromBadge(kBruno) + chooseName("painter_1") + "sleep 1500\nshot sign-in-name-taken.png\n");
  EXPECT_FALSE(b.player().userName());
  play(b, "tap textbox\ntype 2\ntap okayup\nwait painter_12\n");
  EXPECT_EQ(b.player().userName(), "painter_12");
}

TEST_F(SignInJourney, AGuestSignsUpFromTheLeaderboardOfARound) {
  Device& a = device();
  restart(a, true);
  play(a, "wait Playup\nsleep 2500\ntap Playup\nwait timerbase\n");
  ASSERT_TRUE(runUntil([&] { return onLeaderboard(a); }, 2 * (kRoundSeconds + kCountdownSeconds) + 10));
  // Signing in from the leaderboard leaves the round: the script ends by waiting for the menu's
  // Playup, and the scene is checked below. This path uses logingoogleup, which opens the same
  // picker as loginfbup.
  play(a,
       "sleep 6000\nshot round-leaderboard-guest.png\ntap loginsignup\nwait loginfbup\ntap "
       "logingoogleup\nwait Sign in with a local account\n"
       "tap " +
           std::string(kChiara) + "\n" + chooseName("Round_Player") + "wait Playup\nwait Round_Player\n");
  EXPECT_EQ(a.game->engine().scenes().currentName(), game::scene_names::kMainMenu);
  EXPECT_EQ(a.player().userName(), "Round_Player");
}

TEST_F(SignInJourney, AnAccountWithFewerGamesIsKeptOrReplacedAsThePlayerChooses) {
  Device& owner = device();
  play(owner, signInFromBadge(kBruno) + chooseName("Bruno_B") + "wait Bruno_B\n");
  const auto accountId = owner.player().localId();
  // The account is left with a name and no games played, and its first device is stopped before
  // others sign in to it.
  owner.stop();

  // Two guests play a round each, so that their devices have more games than the account; the next start
  // brings the count down from the server.
  Device& keeper = device();
  Device& replacer = device();
  play(keeper, "wait Playup\nsleep 2500\ntap Playup\nwait timerbase\n");
  play(replacer, "wait Playup\nsleep 2500\ntap Playup\nwait timerbase\n");
  ASSERT_TRUE(runUntil([&] { return onLeaderboard(keeper) && onLeaderboard(replacer); },
                       2 * (kRoundSeconds + kCountdownSeconds) + 10));
  play(keeper, "sleep 3000\n");  // the round's end reaches the server
  restart(keeper);
  restart(replacer, true);
  // A profile or count that is absent gives -1, so it cannot be mistaken for the genuine 0
  // expected further down.
  const auto games = [](const Device& d) {
    return d.player().profile().value_or(game::ProfileRecord{}).gamesPlayed.value_or(-1);
  };
  play(keeper, "wait Playup\n");
  play(replacer, "wait Playup\n");
  // The conflict needs a device with more games than the account, here 1 against 0. Without that
  // the choice would not come up, so the test stops.
  ASSERT_EQ(games(keeper), 1);
  ASSERT_EQ(games(replacer), 1);

  // loadoldup takes the account's progress, so the count drops from 1 to 0. The keeper has to go
  // before the replacer, whose choice puts its own game on the same account and would spoil the 0.
  play(keeper, signInFromBadge(kBruno) + "wait loadoldup\ntap loadoldup\nwait Bruno_B\n");
  EXPECT_EQ(keeper.player().localId(), accountId);
  EXPECT_EQ(games(keeper), 0);

  // loadnewup moves the device to the account's id but keeps its count of 1. The replacement needs
  // the exact word CONFIRM: "confirmed" leaves the question open, and cancelup leads back to the
  // choice. The box must start empty when reopened, because typing adds to its text.
  play(replacer, signInFromBadge(kBruno) +
                     "wait loadnewup\nshot sign-in-conflict.png\ntap loadnewup\nwait okayrup\ntap textbox\n"
                     "type confirmed\ntap okayrup\nsleep 500\nshot sign-in-replace-wrong.png\ntap cancelup\n"
                     "wait loadnewup\ntap loadnewup\nwait okayrup\ntap textbox\ntype CONFIRM\n"
                     "shot sign-in-replace.png\ntap okayrup\nwait Bruno_B\n");
  EXPECT_EQ(replacer.player().localId(), accountId);
  EXPECT_EQ(games(replacer), 1);
}

TEST_F(SignInJourney, ACancelOrARefusalLosesNothing) {
  Device& a = device();
  play(a, "wait Playup\nsleep 2500\n");
  // These values are taken before the attempts and must be the same after both; a changed id or
  // credential would cost the guest the progress tied to it.
  const auto guestId = a.player().localId();
  const auto hearts = a.player().hearts();
  const auto secret = a.credentials.load("SEC_ID");

  // Cutting the script at its last "tap " removes the tap that picks the account, leaving the
  // picker open for Cancel. This relies on that tap being the final one in signInFromBadge.
  play(a, signInFromBadge(kAda).substr(0, signInFromBadge(kAda).rfind("tap ")) +
              "tap Cancel\nwait closeup\n" + "tap closeup\nsleep 500\n");
  EXPECT_EQ(a.player().localId(), guestId);
  EXPECT_FALSE(a.player().userName());

  // Makes the next social sign-in fail, so the script below goes straight from loginfbup to
  // closeup without waiting for the picker.
  a.game->localSignIn()->social().failNext();
  play(a,
       "tap playerframemenu\nwait loginfbup\ntap loginfbup\nwait closeup\nsleep 500\ntap closeup\n"
       "sleep 500\n");
  EXPECT_EQ(a.player().localId(), guestId);
  EXPECT_EQ(a.player().hearts(), hearts);
  EXPECT_EQ(a.credentials.load("SEC_ID"), secret);
  EXPECT_FALSE(a.player().userName());
}

TEST_F(SignInJourney, ASignedInPlayerLinksAPictureAndSwitchesAvatars) {
  Device& a = device();
  restart(a, true);
  play(a, signInFromBadge(kChiara, "logingoogleup") + chooseName("Chiara_C") + "wait Chiara_C\nsleep 500\n" +
              "tap playerframemenu\nwait Choose Avatar\nshot chooser-no-picture.png\n");
  // The right slot offers the picture, which a game-services account has not: the social link opens.
  play(a,
       "tap selectavatarup\nwait connectfbup\nshot social-link.png\ntap connectfbup\n"
       "wait Sign in with a local account\ntap " +
           std::string(kAda) + "\nwait Choose Avatar\nsleep 1500\nshot chooser-picture.png\n");
  // Linking Ada's account supplies a picture and makes profile 2 current, but the player remains
  // Chiara_C: a link does not switch accounts. With the picture in place, the next tap on the same
  // button goes back to profile 1 instead of opening the link again.
  EXPECT_EQ(a.player().currentProfile(), 2);
  EXPECT_TRUE(a.player().profileLink());
  EXPECT_EQ(a.player().userName(), "Chiara_C");
  play(a, "tap selectavatarup\nsleep 500\n");
  EXPECT_EQ(a.player().currentProfile(), 1);
  play(a, "tap closewindowup\nsleep 300\nshot badge-letter.png\n");
}

TEST_F(SignInJourney, EscapeOnTheMenuAsksOnceWhetherToExit) {
  Device& a = device();
  restart(a, true);
  play(a,
       "wait Playup\nsleep 2500\nkey back\nwait Are you sure you want to exit the game?\nkey back\n"
       "sleep 300\nshot exit-question.png\n");
  // A driver of its own is needed to catch the dump's text. Its picture callback accepts whatever
  // it is given.
  std::ostringstream dump;
  tools::ScriptDriver driver(
      a.game->engine(), *a.loop, [](const Bitmap&, const std::string&) { return true; }, dump);
  std::istringstream in("dump\n");
  std::ostringstream errors;
  ASSERT_TRUE(driver.runAll(in, "dump", errors));
  const std::string shown = dump.str();
  std::size_t questions = 0;
  // Each search starts one character past the last match, so repeated questions are counted one by
  // one. A count of 0 would mean the second back key closed the question, and 2 that it opened
  // another on top.
  for (auto at = shown.find("Are you sure"); at != std::string::npos;
       at = shown.find("Are you sure", at + 1)) {
    ++questions;
  }
  EXPECT_EQ(questions, 1u);
  play(a,
       "tap noup\nsleep 300\nkey back\nwait Are you sure you want to exit the game?\ntap yesup\nsleep 300\n");
  // One exit in total also proves that the earlier answer through noup did not exit.
  EXPECT_EQ(a.game->systemUi_.exits, 1);
}

}  // namespace
}  // namespace varnolo
