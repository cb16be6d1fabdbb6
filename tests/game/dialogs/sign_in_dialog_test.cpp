/*
 * Follows a sign-in from the first button to the stored account, with the sign-in services and the
 * server both faked. The service's login leads to an account check, and its answer chooses the
 * path: a known account with at least as many games as the device loads directly, one with fewer
 * asks which progress to keep, and an unknown one asks for a username. All three end in an auth
 * request, whose reply fills the player store and closes the dialog. The tests also stall, drop or
 * refuse the steps in between, and check that the close button returns and that each callback runs
 * no more than once.
 */
#include "game/dialogs/sign_in_dialog.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/dialogs/dialog_fixture.hpp"
#include "game/dialogs/username_rules.hpp"
#include "game/foundation/popup.hpp"
#include "game/foundation/preferences.hpp"
#include "game/foundation/system_events.hpp"

namespace varnolo::game::testing {
namespace {

using nlohmann::json;

// The guest has played 5 games on this device.
void guestWithFiveGames(DialogFixture& fixture) {
  ProfileRecord guest;
  guest.gamesPlayed = 5;
  guest.hearts = 30;
  fixture.player().setProfile(guest);
  fixture.player().setOwnedFrames(std::vector<std::int64_t>{1});
}

void accountExists(DialogFixture& fixture, std::int64_t games) {
  fixture.client().answer(routes::kIsConnectedUser,
                          {{"isExists", true}, {"data", {{"games_played", games}, {"hearts", 9}}}});
}

// In the progress conflict: replace the account's progress with the device's, confirmed with the word.
void replaceWithDevice(DialogFixture& fixture, const PopUp& popUp) {
  ProgressConflict* conflict = popUp.signInDialog()->conflict();
  ASSERT_NE(conflict, nullptr);
  const auto tapLabelled = [&](const engine::Handle<engine::Group>& group, std::string_view label) {
    for (const auto& child : group->children()) {
      if (child->label() == label) fixture.tap(*child);
    }
  };
  tapLabelled(conflict->conflictGroup(), "loadnewup");
  ASSERT_TRUE(conflict->confirmationGroup());
  conflict->confirmField()->setText("confirm");
  tapLabelled(conflict->confirmationGroup(), "okayrup");
}

// Each test starts with a guest who has 5 games, and calls open() itself so that it can change the
// services or the connection first. The two counters show which callback ran and how often.
class SignInDialogTest : public ::testing::Test {
 protected:
  SignInDialogTest() { guestWithFiveGames(f); }
  void open() {
    popUp = std::make_unique<PopUp>(f.context);
    popUp->openLogin([this] { ++signedIn; }, [this] { ++failed; });
  }
  [[nodiscard]] const SignInDialog::Controls& controls() const { return popUp->signInDialog()->controls(); }
  [[nodiscard]] bool visible(const engine::Handle<engine::Button>& b) const { return b && b->visible(); }
  // The full name is needed because this member hides the free function of the same name.
  void accountExists(std::int64_t games) { ::varnolo::game::testing::accountExists(f, games); }
  void newAccount() { f.client().answer(routes::kIsConnectedUser, {{"isExists", false}}); }
  [[nodiscard]] std::optional<std::string> storedSecret() { return f.game.credentials_.load("SEC_ID"); }

  // Stands before popUp so that the dialog is destroyed while the game and its context still
  // exist.
  DialogFixture f;
  std::unique_ptr<PopUp> popUp;
  int signedIn = 0;
  int failed = 0;
};

TEST_F(SignInDialogTest, AnAccountWithAsManyGamesLoadsWithoutTheConflictAndFillsTheStore) {
  open();
  f.signInWithGoogle(*popUp);
  // The close button is hidden while a sign-in is on its way, so the dialog cannot be left
  // halfway.
  EXPECT_FALSE(visible(controls().close));
  // Five games against the guest's five: an equal count is enough to load the account without a
  // question.
  accountExists(5);
  ASSERT_EQ(f.client().sentOn(routes::kAuth).size(), 1u);
  EXPECT_EQ(f.client().sentOn(routes::kAuth)[0]["replace"], false);

  json profile = {{"hearts", 70}, {"games_played", 5}, {"current_frame", 3}, {"frames", "not json"}};
  f.client().answer(routes::kAuth, authReply("acc-1", profile));
  EXPECT_EQ(signedIn, 1);
  EXPECT_EQ(failed, 0);
  EXPECT_FALSE(popUp->open());
  EXPECT_EQ(f.player().localId(), "acc-1");
  EXPECT_EQ(f.player().userName(), "Painter");
  EXPECT_EQ(f.player().hearts(), 70);
  EXPECT_EQ(f.player().currentFrame(), 3);
  EXPECT_EQ(f.player().giftHeartsLeft(), 4);
  // The reply gives the time of the last gift as 0, so the refill is long due and no seconds
  // remain.
  EXPECT_EQ(f.player().heartRefillSeconds(), 0);
  EXPECT_EQ(f.player().friends(), std::vector<std::string>{"f1"});
  // Frames that are no list keep the old ones.
  EXPECT_EQ(f.player().ownedFrames(), std::vector<std::int64_t>{1});
  // The secret goes to the protected store, never the preferences; the Google login saves no progress.
  EXPECT_EQ(storedSecret(), "secret-acc-1");
  EXPECT_FALSE(f.game.game().preferences().value(preference_keys::kProgress));
  EXPECT_EQ(f.client().sentOn(routes::kGetUserProfilePic).size(), 1u);
  EXPECT_EQ(f.logged("action_google_Login_Success"), 1);
  EXPECT_EQ(f.logged("action_login_Success"), 1);
  EXPECT_EQ(f.logged("logined"), 1);
}

TEST_F(SignInDialogTest, ARefusedLoginStoresNothingAndLeavesOnlyTheCloseButton) {
  open();
  f.signInWithGoogle(*popUp);
  accountExists(8);
  // The code marks the reply as a failure although it also has a uid and details, and none of
  // those may reach the store.
  f.client().answer(routes::kAuth, {{"code", 500}, {"uid", "acc-1"}, {"details", json::object()}});
  EXPECT_EQ(f.player().localId(), std::string(DialogFixture::kGuest));
  EXPECT_FALSE(storedSecret());
  // The guest's own record has to survive the refused login.
  EXPECT_EQ(f.player().profile()->gamesPlayed, 5);
  EXPECT_EQ(f.logged("logined"), 0);
  EXPECT_EQ(signedIn, 0);
  EXPECT_EQ(failed, 1);
  ASSERT_TRUE(popUp->open());
  EXPECT_TRUE(visible(controls().close));
  f.tap(controls().google);
  EXPECT_EQ(f.client().sentOn(routes::kIsConnectedUser).size(), 1u) << "the sign-in buttons stay inert";
  f.tap(controls().close);
  EXPECT_FALSE(popUp->open());
  // The failure was already reported when the refusal came, so closing must not report it again.
  EXPECT_EQ(failed, 1) << "the failure function ran once";
  EXPECT_TRUE(f.game.game().backToExit);
}

TEST_F(SignInDialogTest, ALoginThatNeverAnswersGivesTheCloseButtonBack) {
  open();
  f.signInWithGoogle(*popUp);
  accountExists(8);
  EXPECT_FALSE(visible(controls().close));
  // After this time without an answer the dialog stops holding the player, but the request itself
  // is not withdrawn.
  f.advance(SignInDialog::kAnswerTimeoutMs);
  EXPECT_TRUE(visible(controls().close));
  f.tap(controls().close);
  EXPECT_FALSE(popUp->open());
  // The failure function runs when the player closes the stalled dialog.
  EXPECT_EQ(failed, 1);
  // A reply after the dialog closed still reaches the store, but no caller.
  f.client().answer(routes::kAuth, authReply("acc-2"));
  EXPECT_EQ(f.player().localId(), "acc-2");
  EXPECT_EQ(storedSecret(), "secret-acc-2");
  EXPECT_EQ(signedIn, 0);
}

TEST_F(SignInDialogTest, AnAccountCheckThatNeverAnswersGivesTheCloseButtonBack) {
  open();
  f.signInWithGoogle(*popUp);
  EXPECT_FALSE(visible(controls().close));
  // Here the wait is for the account check, one step before any login has been sent, and it has
  // the same time limit.
  f.advance(SignInDialog::kAnswerTimeoutMs);
  EXPECT_TRUE(visible(controls().close));
  EXPECT_FALSE(popUp->signInDialog()->spinnerShown());
  f.tap(controls().close);
  EXPECT_FALSE(popUp->open());
  EXPECT_EQ(failed, 1);
}

// Once a stalled login or sign-up has given OK and the progress buttons back, pressing them again must not
// send the same record a second time; the first request's late reply still signs the player in.
TEST(SignInDialogStall, APressAfterAStallSendsNoSecondLoginOrSignUp) {
  // The three ways that end in an auth request: loading the account, overwriting it with the
  // device's progress, and signing up under a new name.
  enum class Path { KeepAccount, ReplaceWithDevice, SignUp };
  for (const Path path : {Path::KeepAccount, Path::ReplaceWithDevice, Path::SignUp}) {
    SCOPED_TRACE(static_cast<int>(path));
    DialogFixture f;
    guestWithFiveGames(f);
    int signedIn = 0;
    PopUp popUp(f.context);
    popUp.openLogin([&] { ++signedIn; }, {});
    f.signInWithGoogle(popUp);
    // The dialog belongs to popUp. This reference is last used before the late reply, because that
    // reply closes the dialog.
    const SignInDialog& dialog = *popUp.signInDialog();
    const auto tapLabelled = [&](const engine::Handle<engine::Group>& group, std::string_view label) {
      for (const auto& child : group->children()) {
        if (child->label() == label) f.tap(*child);
      }
    };
    std::function<void()> press;
    if (path == Path::SignUp) {
      f.client().answer(routes::kIsConnectedUser, {{"isExists", false}});
      dialog.controls().usernameField->setText("Quill");
      // The sign-up follows only after the server accepts the name, so one press here covers both
      // OK and the answer to the name check.
      press = [&] {
        f.tap(dialog.controls().okay);
        f.client().answer(routes::kUsernameValidation, {{"valid", true}});
      };
    } else {
      // Two games are fewer than the guest's five, which opens the conflict that both remaining
      // paths need.
      accountExists(f, 2);
      ProgressConflict* conflict = dialog.conflict();
      ASSERT_NE(conflict, nullptr);
      if (path == Path::KeepAccount) {
        // The pointer is captured by value because the variable ends with this block, while press
        // is called after it.
        press = [&, conflict] { tapLabelled(conflict->conflictGroup(), "loadoldup"); };
      } else {
        press = [&, conflict] {
          // Only the first press has to open the confirmation. It is still there after the stall,
          // so later presses go straight to its OK.
          if (!conflict->confirmationGroup()) {
            tapLabelled(conflict->conflictGroup(), "loadnewup");
            conflict->confirmField()->setText("confirm");
          }
          tapLabelled(conflict->confirmationGroup(), "okayrup");
        };
      }
    }
    press();
    ASSERT_EQ(f.client().sentOn(routes::kAuth).size(), 1U);
    f.advance(SignInDialog::kAnswerTimeoutMs);
    ASSERT_TRUE(dialog.controls().close->visible());
    // The first login is still unanswered, so two more presses must leave the count at 1 and must
    // not bring the spinner back.
    press();
    press();
    EXPECT_EQ(f.client().sentOn(routes::kAuth).size(), 1U);
    EXPECT_FALSE(dialog.spinnerShown());
    f.client().answer(routes::kAuth, authReply("acc-6"));
    EXPECT_EQ(f.player().localId(), "acc-6");
    EXPECT_EQ(signedIn, 1);
    EXPECT_FALSE(popUp.open());
  }
}

TEST_F(SignInDialogTest, AnAccountCheckAfterTheDialogClosedLoadsOnlyAnAccountThatNeedsNoChoice) {
  // With 2 games against 5 the player would have to choose, and there is no dialog left to ask in,
  // so nothing is sent. With 8 no choice is needed and the login goes out. That case comes last
  // because its reply replaces the guest with acc-3.
  for (const auto& [games, loads] : {std::pair{2, false}, std::pair{8, true}}) {
    SCOPED_TRACE(games);
    open();
    f.signInWithGoogle(*popUp);
    f.advance(SignInDialog::kAnswerTimeoutMs);
    popUp->destroyPopUp();
    // Earlier requests stay in the list, so each round compares with the count it started from.
    const auto before = f.client().sentOn(routes::kAuth).size();
    accountExists(games);
    EXPECT_EQ(f.client().sentOn(routes::kAuth).size(), before + (loads ? 1 : 0));
    if (loads) f.client().answer(routes::kAuth, authReply("acc-3"));
  }
  EXPECT_EQ(f.player().localId(), "acc-3");
  // The player is signed in, but the callbacks went with the closed dialog.
  EXPECT_EQ(signedIn, 0);
}

TEST_F(SignInDialogTest, FewerAccountGamesAskWhichProgressToKeepAndReplacingNeedsTheWord) {
  open();
  f.signInWithGoogle(*popUp);
  accountExists(2);
  ProgressConflict* conflict = popUp->signInDialog()->conflict();
  ASSERT_NE(conflict, nullptr);
  EXPECT_FALSE(controls().group->visible());
  // Nothing may be sent to the account until the player has chosen.
  EXPECT_TRUE(f.client().sentOn(routes::kAuth).empty());

  // Finds the button once and keeps it in a shared pointer, which is null if no child has the
  // label.
  auto loadNew = [&] {
    for (const auto& child : conflict->conflictGroup()->children()) {
      if (child->label() == "loadnewup") return child;
    }
    return std::shared_ptr<engine::DisplayObject>();
  }();
  ASSERT_TRUE(loadNew);
  f.tap(*loadNew);
  ASSERT_TRUE(conflict->confirmationGroup());
  EXPECT_FALSE(conflict->conflictGroup()->visible());
  const auto pressOkay = [&] {
    for (const auto& child : conflict->confirmationGroup()->children()) {
      if (child->label() == "okayrup") f.tap(*child);
    }
  };
  // The leading space is not trimmed, so this entry is refused; the capitals further down are
  // accepted.
  conflict->confirmField()->setText(" confirm");
  pressOkay();
  EXPECT_TRUE(f.client().sentOn(routes::kAuth).empty());
  conflict->confirmField()->setText("CONFIRM");
  pressOkay();
  ASSERT_EQ(f.client().sentOn(routes::kAuth).size(), 1u);
  // This flag tells the server to overwrite the account with the device's progress; a plain load
  // sends false.
  EXPECT_EQ(f.client().sentOn(routes::kAuth)[0]["replace"], true);
  f.client().answer(routes::kAuth, authReply("acc-4"));
  EXPECT_EQ(signedIn, 1);
  EXPECT_FALSE(popUp->open());
}

// A refill comes 300,000 ms after the last gift. A gift at 9,701,500 is due at 10,001,500, which
// is 1,500 ms after now and rounds to 2 s; one at 9,701,400 leaves 1,400 ms and gives 1 s. A time
// already past gives 0 and not a negative number.
TEST(GiftRefill, CountsRoundedSecondsToTheRefillAndNothingOnceDue) {
  constexpr double kNow = 10'000'000;
  struct Case {
    std::int64_t timeMs;
    std::int64_t seconds;
  };
  for (const auto& c : {Case{0, 0}, Case{9'000'000, 0},  // due long ago
                        Case{9'700'000, 0},              // due right now
                        Case{9'701'500, 2},              // 1.5 s left rounds up
                        Case{9'701'400, 1},              // 1.4 s left rounds down
                        Case{10'000'000, 300}}) {        // just given
    EXPECT_EQ(giftRefillSeconds(c.timeMs, kNow), c.seconds) << c.timeMs;
  }
}

// The social network's login differs from Google's: it fetches the account's picture and stores its login
// type, and only when the account's progress is kept does that progress come down into the preferences.
TEST(SignInDialogSocialNetwork, ALoginFetchesThePictureAndSavesTheProgressOnlyWhenKeepingTheAccount) {
  const json graph = {
      {"id", "fb-9"}, {"first_name", "Ada"}, {"picture", {{"data", {{"url", "https://pics.test/ada.jpg"}}}}}};
  for (const bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "keep the account's progress" : "replace it with the device's");
    DialogFixture f;
    guestWithFiveGames(f);
    int signedIn = 0;
    PopUp popUp(f.context);
    popUp.openLogin([&] { ++signedIn; }, {});
    f.signInWithSocialNetwork(popUp, graph);
    // Five games equal the guest's and load directly, which keeps the account's progress. Two
    // games open the conflict, where the device's progress is then chosen.
    accountExists(f, keep ? 5 : 2);
    if (!keep) replaceWithDevice(f, popUp);
    ASSERT_EQ(f.client().sentOn(routes::kAuth).size(), 1U);
    EXPECT_EQ(f.client().sentOn(routes::kAuth)[0]["replace"], !keep);

    json reply = authReply("acc-7", {{"pic", "https://pics.test/acc-7.jpg"}, {"games_played", 5}});
    reply["details"]["loginType"] = "f";
    f.client().answer(routes::kAuth, reply);
    EXPECT_EQ(signedIn, 1);
    EXPECT_FALSE(popUp.open());
    EXPECT_EQ(f.logged("action_facebook_Login_Success"), 1);
    EXPECT_EQ(f.player().loginType(), "f");
    EXPECT_EQ(f.player().profileLink(), "https://pics.test/acc-7.jpg");
    // Looks the picture up by its address, since other transfers may be in the list as well.
    const auto own = std::find_if(f.network.transfers.begin(), f.network.transfers.end(),
                                  [](const auto& t) { return t.url == "https://pics.test/acc-7.jpg"; });
    ASSERT_NE(own, f.network.transfers.end()) << "the account's picture is fetched";
    ASSERT_TRUE(own->file);
    // The picture is written to a file of this name instead of only being held in memory.
    EXPECT_EQ(own->file->filename(), "pic");
    const auto progress = f.game.game().preferences().value(preference_keys::kProgress);
    // When the device's progress replaces the account's, the progress in the reply is the old one
    // and must not be saved over it.
    EXPECT_EQ(progress.has_value(), keep);
    if (progress) {
      EXPECT_EQ((*progress)["link"], "http://files.test/c.zip");
    }
  }
}

// While the player is away in the social network's own sign-in the game stays connected, and back from it
// the close button returns a second later. Google's sign-in gives no such way out on resume.
TEST(SignInDialogSocialNetwork, OnlyItsFlowBringsTheCloseButtonBackAfterAResume) {
  for (const bool social : {true, false}) {
    SCOPED_TRACE(social ? "social network" : "Google");
    DialogFixture f;
    SystemEvents& events = *f.game.game().systemEvents();
    // The screen's own suspend hook would drop the connection.
    events.setPause([&f] { f.link.facade().justDisconnect(); });
    PopUp popUp(f.context);
    popUp.openLogin({}, {});
    if (social) {
      f.signInWithSocialNetwork(popUp, {{"id", "fb-9"}, {"first_name", "Ada"}});
    } else {
      f.signInWithGoogle(popUp);
    }
    const auto& close = popUp.signInDialog()->controls().close;
    EXPECT_FALSE(close->visible());
    // The hook set above would cut the connection if it ran, so the link staying up shows that a
    // suspend during a sign-in passes it by, for both services.
    events.handle(platform::AppEvent::Suspend);
    EXPECT_TRUE(f.link.facade().isConnected());
    events.handle(platform::AppEvent::Resume);
    // Stops 100 ms before the button is due; the next 200 ms take the clock 100 ms past it.
    f.advance(SignInDialog::kCloseAfterResumeMs - 100);
    EXPECT_FALSE(close->visible());
    f.advance(200);
    // Only the social network's flow has the button back by now; Google's is still waiting for the
    // account check.
    EXPECT_EQ(close->visible(), social);
  }
}

// Only upper and lower case are treated alike. Spaces are not trimmed, and a longer word that
// begins with the right one is refused.
TEST(ConfirmWord, AcceptsTheWordInAnyCaseAndNothingElse) {
  for (const auto& [typed, ok] : std::vector<std::pair<std::string, bool>>{{"confirm", true},
                                                                           {"Confirm", true},
                                                                           {"CONFIRM", true},
                                                                           {" confirm", false},
                                                                           {"confirm ", false},
                                                                           {"", false},
                                                                           {"confirmed", false}}) {
    EXPECT_EQ(isConfirmWord(typed), ok) << "'" << typed << "'";
  }
}

TEST_F(SignInDialogTest, ANewAccountChoosesANameThatTheServerChecksBeforeTheSignUp) {
  open();
  f.signInWithGoogle(*popUp);
  newAccount();
  // A login that finds no account is logged as failed, although the dialog goes on to the sign-up.
  EXPECT_EQ(f.logged("action_google_Login_Failed"), 1);
  auto field = controls().usernameField;
  ASSERT_TRUE(field);
  EXPECT_FALSE(visible(controls().facebook));
  EXPECT_FALSE(visible(controls().close));
  EXPECT_TRUE(visible(controls().okay));

  // Typing past 16 bytes keeps whole characters only.
  f.tap(field);
  // The input is 14 ASCII bytes and two characters of 2 bytes each, 18 in all. The first of the
  // two brings the text to exactly 16 and stays; the second would pass the limit and is left out
  // whole.
  f.game.engine().handle(platform::TextInputEvent{"abcdefghijklmn\xC3\xA9\xC3\xA9"});
  EXPECT_EQ(field->text(), "abcdefghijklmn\xC3\xA9");

  // The space is refused on the device, so no name check is sent, and OK stays hidden until the
  // player goes back to the field.
  field->setText("bad name");
  f.tap(controls().okay);
  EXPECT_EQ(controls().validation->text(), username_rules::kCharsetMessage);
  EXPECT_TRUE(controls().validation->visible());
  EXPECT_FALSE(visible(controls().okay));
  EXPECT_TRUE(f.client().sentOn(routes::kUsernameValidation).empty());

  // Letters outside ASCII pass the field and go in the filter; the rest must still be long enough.
  field->setText("\xC3\xA9t\xC3\xA9");
  // A touch on the dimmer puts the keyboard away; tapping the field again shows OK again.
  f.game.engine().touches().touch(engine::TouchEvent::Phase::Began, {20, 20});
  f.game.engine().touches().touch(engine::TouchEvent::Phase::Ended, {20, 20});
  EXPECT_FALSE(field->focused());
  f.tap(field);
  EXPECT_TRUE(visible(controls().okay));
  // Without the two accented letters only "t" is left, so the complaint is about length and not
  // about the characters used.
  f.tap(controls().okay);
  EXPECT_EQ(controls().validation->text(), username_rules::kLengthMessage);

  field->setText("Quill_");
  // The last character comes as typed input and makes the name Quill_9, with OK visible again
  // after the refusal above.
  f.game.engine().handle(platform::TextInputEvent{"9"});
  EXPECT_TRUE(visible(controls().okay));
  f.tap(controls().okay);
  f.tap(controls().okay);
  ASSERT_EQ(f.client().sentOn(routes::kUsernameValidation).size(), 1u) << "a second OK waits";
  EXPECT_EQ(f.client().sentOn(routes::kUsernameValidation)[0]["username"], "Quill_9");
  // The server's own words are shown, and OK stays visible so that the player can try again at
  // once.
  f.client().answer(routes::kUsernameValidation, {{"valid", false}, {"errorMsg", "Taken"}});
  EXPECT_EQ(controls().validation->text(), "Taken");
  EXPECT_TRUE(visible(controls().okay));

  f.tap(controls().okay);
  f.client().answer(routes::kUsernameValidation, {{"valid", true}});
  ASSERT_EQ(f.client().sentOn(routes::kAuth).size(), 1u);
  EXPECT_EQ(f.client().sentOn(routes::kAuth)[0]["username"], "Quill_9");
  f.client().answer(routes::kAuth, authReply("acc-5", {{"hearts", 12}}));
  EXPECT_EQ(f.player().userName(), "Quill_9") << "the chosen name, not the reply's";
  EXPECT_EQ(f.player().localId(), "acc-5");
  EXPECT_EQ(storedSecret(), "secret-acc-5");
  EXPECT_EQ(f.player().hearts(), 12);
  EXPECT_EQ(f.logged("action_SignUp_Success"), 1);
  EXPECT_EQ(f.logged("action_google_SignUp_Success"), 1);
  EXPECT_EQ(f.logged("registered"), 1);
  EXPECT_EQ(signedIn, 1);
  EXPECT_FALSE(popUp->open());
  // The handle does not keep the field alive, so it turns empty when the dialog is destroyed.
  EXPECT_FALSE(field) << "the name field went with the dialog";
}

TEST_F(SignInDialogTest, ANameCheckThatIsDroppedLeavesOkUsable) {
  open();
  f.signInWithGoogle(*popUp);
  newAccount();
  controls().usernameField->setText("Quill");
  f.client().drop();
  f.tap(controls().okay);
  // The dropped check must clear the busy state at once. If it stayed set, the dialog would be
  // waiting for an answer that cannot come.
  EXPECT_FALSE(popUp->signInDialog()->busy());
  EXPECT_TRUE(visible(controls().close));
}

TEST_F(SignInDialogTest, AFailedSignInShowsTheCloseButtonAndCallsTheFailureOnce) {
  f.services.loginSucceeds = false;
  open();
  f.tap(controls().google);
  // Steps the clock in tenths of a second until the failure is reported, and gives up after 40
  // steps so that a lost callback fails the test instead of hanging it.
  for (int i = 0; i < 40 && failed == 0; ++i) f.advance(100);
  EXPECT_EQ(failed, 1);
  EXPECT_TRUE(visible(controls().close));
  f.tap(controls().close);
  // The close button returns after the failure, but using it must not report the same failure
  // again.
  EXPECT_EQ(failed, 1);
  EXPECT_FALSE(popUp->open());
}

TEST_F(SignInDialogTest, OfflineTheButtonShowsTheDisconnectionMessageAndTheDialogStays) {
  f.client().drop();
  open();
  f.tap(controls().google);
  EXPECT_TRUE(popUp->open());
  EXPECT_TRUE(visible(controls().close));
  EXPECT_TRUE(f.game.game().popup()->isShowing());
  // Pressing the button without a connection is not a failed sign-in: the player gets the message
  // and can try again in the same dialog.
  EXPECT_EQ(failed, 0);
}

}  // namespace
}  // namespace varnolo::game::testing
