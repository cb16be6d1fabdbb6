#include "game/dialogs/sign_in_dialog.hpp"

#include <gtest/gtest.h>

#include "game/dialogs/dialog_fixture.hpp"
#include "game/dialogs/username_rules.hpp"
#include "game/foundation/popup.hpp"
#include "game/foundation/preferences.hpp"

namespace varnolo::game::testing {
namespace {

using nlohmann::json;

class SignInDialogTest : public ::testing::Test {
 protected:
  SignInDialogTest() {
    // The guest has played 5 games on this device.
    ProfileRecord guest;
    guest.gamesPlayed = 5;
    guest.hearts = 30;
    f.player().setProfile(guest);
    f.player().setOwnedFrames(std::vector<std::int64_t>{1});
  }
  void open() {
    popUp = std::make_unique<PopUp>(f.context);
    popUp->openLogin([this] { ++signedIn; }, [this] { ++failed; });
  }
  [[nodiscard]] const SignInDialog::Controls& controls() const { return popUp->signInDialog()->controls(); }
  [[nodiscard]] bool visible(const engine::Handle<engine::Button>& b) const { return b && b->visible(); }
  void accountExists(std::int64_t games) {
    f.client().answer(routes::kIsConnectedUser,
                      {{"isExists", true}, {"data", {{"games_played", games}, {"hearts", 9}}}});
  }
  void newAccount() { f.client().answer(routes::kIsConnectedUser, {{"isExists", false}}); }
  [[nodiscard]] std::optional<std::string> storedSecret() { return f.game.credentials_.load("SEC_ID"); }

  DialogFixture f;
  std::unique_ptr<PopUp> popUp;
  int signedIn = 0;
  int failed = 0;
};

TEST_F(SignInDialogTest, AnAccountWithAsManyGamesLoadsWithoutTheConflictAndFillsTheStore) {
  open();
  f.signInWithGoogle(*popUp);
  EXPECT_FALSE(visible(controls().close));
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
  f.client().answer(routes::kAuth, {{"code", 500}, {"uid", "acc-1"}, {"details", json::object()}});
  EXPECT_EQ(f.player().localId(), std::string(DialogFixture::kGuest));
  EXPECT_FALSE(storedSecret());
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
  EXPECT_EQ(failed, 1) << "the failure function ran once";
  EXPECT_TRUE(f.game.game().backToExit);
}

TEST_F(SignInDialogTest, ALoginThatNeverAnswersGivesTheCloseButtonBack) {
  open();
  f.signInWithGoogle(*popUp);
  accountExists(8);
  EXPECT_FALSE(visible(controls().close));
  f.advance(SignInDialog::kAnswerTimeoutMs);
  EXPECT_TRUE(visible(controls().close));
  f.tap(controls().close);
  EXPECT_FALSE(popUp->open());
  EXPECT_EQ(failed, 1);
  // A reply after the dialog closed still reaches the store, but no caller.
  f.client().answer(routes::kAuth, authReply("acc-2"));
  EXPECT_EQ(f.player().localId(), "acc-2");
  EXPECT_EQ(storedSecret(), "secret-acc-2");
  EXPECT_EQ(signedIn, 0);
}

TEST_F(SignInDialogTest, AnAccountCheckAfterTheDialogClosedLoadsOnlyAnAccountThatNeedsNoChoice) {
  for (const auto& [games, loads] : {std::pair{2, false}, std::pair{8, true}}) {
    SCOPED_TRACE(games);
    open();
    f.signInWithGoogle(*popUp);
    f.advance(SignInDialog::kAnswerTimeoutMs);
    popUp->destroyPopUp();
    const auto before = f.client().sentOn(routes::kAuth).size();
    accountExists(games);
    EXPECT_EQ(f.client().sentOn(routes::kAuth).size(), before + (loads ? 1 : 0));
    if (loads) f.client().answer(routes::kAuth, authReply("acc-3"));
  }
  EXPECT_EQ(f.player().localId(), "acc-3");
  EXPECT_EQ(signedIn, 0);
}

TEST_F(SignInDialogTest, FewerAccountGamesAskWhichProgressToKeepAndReplacingNeedsTheWord) {
  open();
  f.signInWithGoogle(*popUp);
  accountExists(2);
  ProgressConflict* conflict = popUp->signInDialog()->conflict();
  ASSERT_NE(conflict, nullptr);
  EXPECT_FALSE(controls().group->visible());
  EXPECT_TRUE(f.client().sentOn(routes::kAuth).empty());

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
  conflict->confirmField()->setText(" confirm");
  pressOkay();
  EXPECT_TRUE(f.client().sentOn(routes::kAuth).empty());
  conflict->confirmField()->setText("CONFIRM");
  pressOkay();
  ASSERT_EQ(f.client().sentOn(routes::kAuth).size(), 1u);
  EXPECT_EQ(f.client().sentOn(routes::kAuth)[0]["replace"], true);
  f.client().answer(routes::kAuth, authReply("acc-4"));
  EXPECT_EQ(signedIn, 1);
  EXPECT_FALSE(popUp->open());
}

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
  EXPECT_EQ(f.logged("action_google_Login_Failed"), 1);
  auto field = controls().usernameField;
  ASSERT_TRUE(field);
  EXPECT_FALSE(visible(controls().facebook));
  EXPECT_FALSE(visible(controls().close));
  EXPECT_TRUE(visible(controls().okay));

  // Typing past 16 bytes keeps whole characters only.
  f.tap(field);
  f.game.engine().handle(platform::TextInputEvent{"abcdefghijklmn\xC3\xA9\xC3\xA9"});
  EXPECT_EQ(field->text(), "abcdefghijklmn\xC3\xA9");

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
  f.tap(controls().okay);
  EXPECT_EQ(controls().validation->text(), username_rules::kLengthMessage);

  field->setText("Quill_");
  f.game.engine().handle(platform::TextInputEvent{"9"});
  EXPECT_TRUE(visible(controls().okay));
  f.tap(controls().okay);
  f.tap(controls().okay);
  ASSERT_EQ(f.client().sentOn(routes::kUsernameValidation).size(), 1u) << "a second OK waits";
  EXPECT_EQ(f.client().sentOn(routes::kUsernameValidation)[0]["username"], "Quill_9");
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
  EXPECT_FALSE(field) << "the name field went with the dialog";
}

TEST_F(SignInDialogTest, ANameCheckThatIsDroppedLeavesOkUsable) {
  open();
  f.signInWithGoogle(*popUp);
  newAccount();
  controls().usernameField->setText("Quill");
  f.client().drop();
  f.tap(controls().okay);
  EXPECT_FALSE(popUp->signInDialog()->busy());
  EXPECT_TRUE(visible(controls().close));
}

TEST_F(SignInDialogTest, AFailedSignInShowsTheCloseButtonAndCallsTheFailureOnce) {
  f.services.loginSucceeds = false;
  open();
  f.tap(controls().google);
  for (int i = 0; i < 40 && failed == 0; ++i) f.advance(100);
  EXPECT_EQ(failed, 1);
  EXPECT_TRUE(visible(controls().close));
  f.tap(controls().close);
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
  EXPECT_EQ(failed, 0);
}

}  // namespace
}  // namespace varnolo::game::testing
