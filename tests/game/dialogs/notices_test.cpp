/*
 * Checks the small dialogs that ask a question or give a message, and the spinner that can lie
 * over them. Each test opens one through a PopUp, finds a button by its label among the visible
 * objects and taps it. What counts afterwards is whether the dialog is still open, whether its
 * callback ran once, and what became of the game's backToExit flag and the loaded atlases. A PopUp
 * clears that flag as soon as it is made.
 */
#include "game/dialogs/notices.hpp"

#include <gtest/gtest.h>

#include "game/dialogs/dialog_fixture.hpp"
#include "game/dialogs/sign_in_dialog.hpp"
#include "support/display_search.hpp"

namespace varnolo::game::testing {
namespace {

using ::varnolo::testing::findVisible;

class NoticesTest : public ::testing::Test {
 protected:
  void tapLabel(const PopUp& popUp, std::string_view label) {
    ASSERT_TRUE(popUp.group()) << "no dialog open";
    auto object = findVisible(*popUp.group().get(), label);
    ASSERT_TRUE(object) << label;
    f.tap(*object);
  }
  DialogFixture f;
};

TEST_F(NoticesTest, MakingADialogObjectTurnsTheExitQuestionOff) {
  f.game.game().backToExit = true;
  PopUp popUp(f.context);
  EXPECT_FALSE(f.game.game().backToExit);
  EXPECT_FALSE(popUp.open());
  // Destroying has to be harmless with nothing open, and again when repeated.
  popUp.destroyPopUp();
  popUp.destroyPopUp();
}

TEST_F(NoticesTest, ExitYesOutsideTheMenuStaysAndNoOrCloseCloseIt) {
  // Each way of closing gets a new PopUp, so that the second round loads the atlas afresh and
  // shows that it is freed again.
  for (const std::string_view way : {"noup", "closeup"}) {
    PopUp popUp(f.context);
    popUp.openExit({"back", platform::KeyEvent::Phase::Down});
    EXPECT_TRUE(f.context.textures.isCached(Atlas::Login));
    tapLabel(popUp, "yesup");
    EXPECT_TRUE(popUp.open()) << "not on the main menu";
    EXPECT_EQ(f.game.systemUi_.exits, 0);
    tapLabel(popUp, way);
    EXPECT_FALSE(popUp.open());
    EXPECT_TRUE(f.game.game().backToExit);
    EXPECT_FALSE(f.context.textures.isCached(Atlas::Login)) << "closing frees the atlas";
  }
}

TEST_F(NoticesTest, TheNoVideosNoticeClosesOnlyByOk) {
  PopUp popUp(f.context);
  popUp.openNoAds();
  EXPECT_FALSE(findVisible(*popUp.group().get(), "closeup"));
  // The dimmer takes the touch and closes nothing.
  f.tap(*popUp.group()->children().front());
  EXPECT_TRUE(popUp.open());
  tapLabel(popUp, "okayup");
  EXPECT_FALSE(popUp.open());
  EXPECT_TRUE(f.game.game().backToExit);
}

TEST_F(NoticesTest, UnfriendYesRunsTheRequestOnceAndClosesAtOnce) {
  for (const bool block : {false, true}) {
    PopUp popUp(f.context);
    int yes = 0;
    popUp.openUnfriend(
        std::nullopt, [&] { ++yes; }, block);
    EXPECT_TRUE(findVisible(*popUp.group().get(), std::string(kNoFriendName)));
    EXPECT_TRUE(findVisible(*popUp.group().get(),
                            block ? "Are you sure you want to Block" : "Are you sure you want to unfriend"));
    tapLabel(popUp, "yesup");
    EXPECT_EQ(yes, 1);
    EXPECT_FALSE(popUp.open());
    EXPECT_FALSE(f.game.game().backToExit) << "confirmations leave the exit question as it was";
  }
}

TEST_F(NoticesTest, TheNotEnoughHeartsNoticeRemovesItselfOnOk) {
  PopUp popUp(f.context);
  popUp.openNoAds();
  int okays = 0;
  auto atlas = f.context.textures.getTexture(Atlas::Unfriend);
  createNotEnoughHeartsPopup(f.context, *popUp.group().get(), *atlas, [&] { ++okays; });
  EXPECT_TRUE(findVisible(*popUp.group().get(), "You don't have enough hearts"));
  // Its own dimmer lies over the notice beneath.
  auto notice = std::dynamic_pointer_cast<engine::Group>(popUp.group()->children().back());
  ASSERT_TRUE(notice);
  auto okay = findVisible(*notice, "okayup");
  ASSERT_TRUE(okay);
  f.tap(*okay);
  EXPECT_EQ(okays, 1);
  EXPECT_FALSE(findVisible(*popUp.group().get(), "You don't have enough hearts"));
  EXPECT_TRUE(popUp.open());
}

TEST_F(NoticesTest, TheSpinnerWithoutAParentLiesAboveTheDialogAndGoesWithIt) {
  PopUp popUp(f.context);
  popUp.openNoAds();
  popUp.createSpinnerAnimation();
  // The spinner moves from the stage into the dialog here, so the count taken next includes the
  // dialog but no spinner.
  popUp.createSpinnerAnimation(popUp.group().get());
  auto& stage = f.game.engine().stage();
  const auto before = stage.count();
  popUp.createSpinnerAnimation();
  EXPECT_EQ(stage.count(), before + 1) << "one spinner at a time";
  EXPECT_NE(stage.children().back().get(), popUp.group().get());
  popUp.destroyPopUp();
  // The dialog and the spinner beside it have both left the stage: one above the count while both
  // were there, one below it now.
  EXPECT_EQ(stage.count(), before - 1);
}

}  // namespace
}  // namespace varnolo::game::testing
