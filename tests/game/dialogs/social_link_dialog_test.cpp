/*
 * Drives the sign-in dialog with touches and simulated time, then checks what its owner, the
 * server and the player state learn. The fixture plays the sign-in service: an attempt leaves its
 * two callbacks in signIns_, and the test calls one later to decide the outcome. A usable picture
 * address starts a chain of server message, download, stored address and done hook, which the
 * tests follow or break at different points.
 */
#include "game/dialogs/social_link_dialog.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/shapes.hpp"
#include "game/account/player_state.hpp"
#include "game/foundation/system_events.hpp"
#include "game/network/routes.hpp"
#include "game/round/screen_fixture.hpp"

namespace varnolo::game {
namespace {

using nlohmann::json;
using testing::ScreenFixture;

constexpr std::string_view kAddress = "https://pictures.test/me.png";

class SocialLinkDialogTest : public ::testing::Test {
 protected:
  SocialLinkDialogTest() {
    chooser_ = f_.stage().add<engine::Group>();
    chooser_->setVisible(false);
    open();
  }
  // Replaces any earlier dialog but keeps the chooser, the recorded sign-ins and the hook
  // counters, so a test that calls this again must allow for earlier counts.
  void open() {
    dialog_ = std::make_unique<FacebookLoginClass>(
        *f_.context, [this](AuthHandler::CheckResult result, AuthHandler::Failure failure) {
          // Nothing is answered here, which holds the dialog in its waiting state until the test
          // calls result or failure.
          signIns_.push_back({std::move(result), std::move(failure)});
        });
    SocialLinkHooks hooks;
    hooks.onDone = [this] { ++done_; };
    hooks.onClosed = [this] { ++closed_; };
    hooks.onDownloadFailed = [this] { ++downloadFailed_; };
    dialog_->facebookLoginUI(chooser_, std::move(hooks));
  }
  // Sends a real touch pair to the centre of the button instead of calling its handler, so a
  // disabled or covered button can be seen not to react.
  void press(const engine::Handle<engine::Button>& button) {
    const Rect box = button->contentBounds();
    const Vec2 at{box.x + box.width / 2, box.y + box.height / 2};
    f_.engine().touches().touch(engine::TouchEvent::Phase::Began, at);
    f_.engine().touches().touch(engine::TouchEvent::Phase::Ended, at);
  }
  void connect() { press(dialog_->loginBtn()); }
  // Answers the newest attempt. The assertion leaves only this helper when no attempt exists; the
  // calling test runs on.
  void answer(std::optional<std::string> pic) {
    ASSERT_FALSE(signIns_.empty());
    AccountCheck check;
    check.pic = std::move(pic);
    signIns_.back().result(check);
  }
  // Not the opposite of openAgain: once the close button returns during a long wait, the dialog is
  // still spinning and neither of the two holds.
  [[nodiscard]] bool waiting() const {
    return dialog_->spinning() && !dialog_->loginBtn()->enabled() && !dialog_->closeBtn()->visible();
  }
  [[nodiscard]] bool openAgain() const {
    return !dialog_->spinning() && dialog_->loginBtn()->enabled() && dialog_->closeBtn()->visible();
  }

  struct SignIn {
    AuthHandler::CheckResult result;
    AuthHandler::Failure failure;
  };
  // Declared first and so destroyed last, after the dialog built from its context and the handles
  // into its stage.
  ScreenFixture f_;
  engine::Handle<engine::Group> chooser_;
  std::unique_ptr<FacebookLoginClass> dialog_;
  std::vector<SignIn> signIns_;
  int done_ = 0, closed_ = 0, downloadFailed_ = 0;
};

TEST_F(SocialLinkDialogTest, ConnectWaitsAndASecondTapDoesNothing) {
  connect();
  EXPECT_TRUE(waiting());
  connect();
  // A second tap that got through would have recorded a second pair of callbacks.
  EXPECT_EQ(signIns_.size(), 1U);
}

TEST_F(SocialLinkDialogTest, NothingBeneathTheDialogTakesATouch) {
  int touched = 0;
  auto beneath = f_.stage().add<engine::RectShape>(f_.context->view());
  beneath->setPosition(f_.context->view().width / 2, f_.context->view().height / 2);
  // The listener counts the touch and returns true, since the count is at least one by then.
  beneath->setTouchListener([&](const engine::TouchEvent&) { return ++touched > 0; });
  // The rectangle was added after the dialog, so it has to be moved behind it before the touch can
  // test what the dialog lets through.
  f_.stage().toBack(beneath.get());
  f_.engine().touches().touch(engine::TouchEvent::Phase::Began, {20, 20});
  f_.engine().touches().touch(engine::TouchEvent::Phase::Ended, {20, 20});
  EXPECT_EQ(touched, 0);
}

TEST_F(SocialLinkDialogTest, AFailureOrAnAnswerWithoutAPictureGoesBackToOpen) {
  // All four answers count as having no picture: a missing value, two fixed words matched exactly
  // as spelled here, and an empty string. One dialog serves every pass, which also shows that it
  // can be tried again after each refusal.
  for (const std::optional<std::string>& pic :
       std::vector<std::optional<std::string>>{std::nullopt, "defualt", "pic By String", ""}) {
    connect();
    ASSERT_TRUE(waiting());
    answer(pic);
    EXPECT_TRUE(openAgain()) << pic.value_or("(none)");
    EXPECT_TRUE(dialog_->group()) << "the dialog stays open";
  }
  connect();
  signIns_.back().failure();
  EXPECT_TRUE(openAgain());
  EXPECT_TRUE(f_.client().sentOn(routes::kUpdateFbProfileLink).empty());
  EXPECT_EQ(done_, 0);
}

TEST_F(SocialLinkDialogTest, TheCloseButtonComesBackAfterAResumeOrALongWait) {
  connect();
  SystemEvents& events = *f_.net.game.game().systemEvents();
  // The menu's suspend hook would drop the connection; the dialog's keeps it.
  events.handle(platform::AppEvent::Suspend);
  EXPECT_TRUE(f_.net.facade.isConnected());
  events.handle(platform::AppEvent::Resume);
  // Stops 100 ms short of the limit, and the next step of 200 ms ends 100 ms past it, so the pair
  // brackets the moment the button returns.
  f_.advance(FacebookLoginClass::kCloseAfterResumeMs - 100);
  EXPECT_FALSE(dialog_->closeBtn()->visible());
  f_.advance(200);
  EXPECT_TRUE(dialog_->closeBtn()->visible());

  // A fresh dialog has seen no resume, so here the button can come back only through the long
  // wait.
  open();
  connect();
  f_.advance(FacebookLoginClass::kCloseAfterWaitMs - 100);
  EXPECT_FALSE(dialog_->closeBtn()->visible());
  f_.advance(200);
  EXPECT_TRUE(dialog_->closeBtn()->visible());
  EXPECT_TRUE(dialog_->spinning()) << "still waiting for the account check";
}

TEST_F(SocialLinkDialogTest, ALinkTellsTheServerThenDownloadsThenStoresTheAddress) {
  connect();
  answer(std::string(kAddress));
  EXPECT_FALSE(dialog_->group());
  EXPECT_TRUE(chooser_->visible());
  const auto told = f_.client().sentOn(routes::kUpdateFbProfileLink);
  ASSERT_EQ(told.size(), 1U);
  EXPECT_EQ(told[0]["uid"], "player-1");
  EXPECT_EQ(told[0]["link"], kAddress);
  // The download must be under way before the test can answer it below.
  ASSERT_TRUE(f_.net.network.pending(kAddress));
  EXPECT_EQ(f_.net.state.profileLink(), std::nullopt) << "the store learns it only once the picture is here";
  f_.net.network.answer(kAddress, 200, "png");
  EXPECT_EQ(f_.net.state.profileLink(), std::string(kAddress));
  EXPECT_EQ(done_, 1);
  EXPECT_EQ(downloadFailed_, 0);
}

TEST_F(SocialLinkDialogTest, AFailedDownloadOnlyGivesTheOwnerBack) {
  connect();
  answer(std::string(kAddress));
  // The server was told before the download began, so its one message stands although the address
  // is never stored.
  f_.net.network.answer(kAddress, 404);
  EXPECT_EQ(done_, 0);
  EXPECT_EQ(downloadFailed_, 1);
  EXPECT_EQ(f_.net.state.profileLink(), std::nullopt);
  EXPECT_EQ(f_.client().sentOn(routes::kUpdateFbProfileLink).size(), 1U);
}

TEST_F(SocialLinkDialogTest, ClosingTakesTheChooserAlongAndALateAnswerStillLinks) {
  connect();
  // Closing needs a visible button, and while an attempt is pending that takes the full wait.
  f_.advance(FacebookLoginClass::kCloseAfterWaitMs);
  press(dialog_->closeBtn());
  EXPECT_FALSE(dialog_->group());
  EXPECT_FALSE(chooser_);
  EXPECT_EQ(closed_, 1);

  // The callback kept in signIns_ outlives the closed dialog's nodes and still starts the link.
  answer(std::string(kAddress));
  EXPECT_EQ(f_.client().sentOn(routes::kUpdateFbProfileLink).size(), 1U);
  // Even with the dialog object gone, the picture arrives and the owner hears of it.
  dialog_.reset();
  f_.net.network.answer(kAddress, 200, "png");
  EXPECT_EQ(f_.net.state.profileLink(), std::string(kAddress));
  EXPECT_EQ(done_, 1);
}

TEST_F(SocialLinkDialogTest, WithoutASocialSignInAnAttemptFails) {
  // An empty sign-in function stands for a platform without the service. The attempt must end as a
  // failure instead of leaving the dialog spinning.
  dialog_ = std::make_unique<FacebookLoginClass>(*f_.context, SocialSignIn{});
  dialog_->facebookLoginUI(chooser_, {});
  connect();
  // Gives the failure a few milliseconds to arrive, so it need not come within the tap itself.
  f_.advance(10);
  EXPECT_TRUE(openAgain());
  // After clear the dialog builds nothing.
  dialog_->clear();
  dialog_->facebookLoginUI(chooser_, {});
  EXPECT_FALSE(dialog_->group());
}

}  // namespace
}  // namespace varnolo::game
