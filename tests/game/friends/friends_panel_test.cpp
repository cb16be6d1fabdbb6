/*
 * Plays the round's friends panel through a real game fixture: PanelWorld builds the screen, sends
 * touches and moves a virtual clock, and the tests read flags, positions and visibility
 * afterwards. Slides, timers and the invite guard advance only with that clock, so a test must
 * call advance() before it looks at a finished movement. expectOpen and expectClosed describe the
 * two resting states that the slide tests keep returning to. InviteWorld puts a fake social
 * network around a PanelWorld and counts when the round's pause and resume hooks run. The last
 * test writes screenshots instead of checking values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/display/shapes.hpp"
#include "engine/engine.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/text_field.hpp"
#include "game/account/facebook_manager.hpp"
#include "game/foundation/shine_button.hpp"
#include "game/foundation/system_events.hpp"
#include "game/foundation/task_queue.hpp"
#include "game/friends/friend_row.hpp"
#include "game/friends/friend_row_list.hpp"
#include "game/friends/friends_panel.hpp"
#include "game/friends/panel_notices.hpp"
#include "game/game.hpp"
#include "game/round/guess_box.hpp"
#include "game/round/in_game_screen.hpp"
#include "game/round/keyboard.hpp"
#include "game/round/round_effects.hpp"
#include "game/round/screen_fixture.hpp"
#include "script-driver/script_driver.hpp"
#include "support/fake_sign_in.hpp"

namespace varnolo::game {
namespace {

using Phase = engine::TouchEvent::Phase;
using testing::ScreenFixture;
using ::varnolo::testing::FakeSignIn;
using ::varnolo::testing::TestGame;

// kShrinkX and kShrinkY are the shares taken away while the panel is open, so the scale that
// remains is 1 minus each.
constexpr float kShrunkX = 1 - FriendsPanel::kShrinkX;
constexpr float kShrunkY = 1 - FriendsPanel::kShrinkY;
// 40 ms past the nominal slide, so that one advance also covers the end steps that set the resting
// flags.
constexpr double kSlide = FriendsPanel::kSlideMs + 40;

// The round's screen as the round scene builds it at its start: the background, the drawing space with the
// friends tab, the panel's contents (a signed-in player's, or a guest's card) and the keyboard.
struct PanelWorld {
  // Only starts the game. The screen comes with build(), which lets a test change the player's
  // state first, as the one with a friend does.
  explicit PanelWorld(TestGame::Options options = {}) : screen(std::move(options)) {}

  // May be called again on the same world for a next round scene. A guest gets the card with the
  // sign-in callback in place of the chat and search contents; the rest is the same for both.
  void build(bool guest = false) {
    // The former screen goes before its successor is made. Without this, make_unique would build
    // the new one while the old one still held the same state.
    ui.reset();
    // The scene's view lies under the groups that the screen puts on the stage.
    view = screen.stage().add<engine::Group>();
    ui = std::make_unique<InGameScreen>(*screen.context, state);
    ui->createBackGround(*view.get());
    // The slide moves this group, and panelX() reads its x. A later build() replaces the handle
    // with that of a new group.
    panelGroup = screen.stage().add<engine::Group>();
    ui->createUI(*view.get(), panelGroup);
    // Each call of the resume function counts as one restoring of the round's hooks, which the
    // invite tests expect exactly once.
    panel().setResumeFunction([this] { ++hooksRestored; });
    if (guest) {
      panel().createGuessChat([this] { ++signIns; });
    } else {
      panel().createChatAndSearchFrndUI(panelGroup);
    }
    // The keyboard and the cursor complete the screen, since the panel's slides move the keyboard
    // and its chat callback changes the keys and hides or shows the cursor.
    ui->keyboard().createKeyBoardUI();
    ui->guessBox().createGuessCursor();
    ui->guessBox().showForRound();
  }

  // Needs a finished build(), as ui is null before it. A reference kept across a second build()
  // would point into the destroyed screen.
  [[nodiscard]] FriendsPanel& panel() const { return ui->friendsPanel(); }
  [[nodiscard]] const FriendsPanel::Pieces& pieces() const { return panel().pieces(); }
  // The pointer from lock() ends with this statement, so the reference is good only while the
  // display tree still owns the group. The next two work alike.
  [[nodiscard]] engine::Group& drawing() const { return *ui->drawingGrp().lock(); }
  [[nodiscard]] engine::Group& heartBar() const { return *ui->heartBarGroup().lock(); }
  [[nodiscard]] engine::Group& keyboardGroup() const { return *ui->keyBoardGroup().lock(); }
  [[nodiscard]] float panelX() const { return panelGroup->x(); }

  void advance(double ms) { screen.advance(ms); }
  // Touches the middle of the object's bounds through the engine, so a hidden, disabled or covered
  // object reacts as it would for a player. Bounds from x 100 with width 40 are touched at 120. A
  // dead handle ends only this function, not the calling test.
  template <class T>
  void tap(const engine::Handle<T>& handle) {
    ASSERT_TRUE(handle.alive());
    const Rect r = handle->contentBounds();
    tapAt({r.x + r.width / 2, r.y + r.height / 2});
  }
  // Both phases come at the same point with no time between them, which makes a tap and not a
  // drag.
  void tapAt(Vec2 at) {
    auto& touches = screen.engine().touches();
    touches.touch(Phase::Began, at);
    touches.touch(Phase::Ended, at);
  }
  // The round's background, left of everything that lies on it.
  void tapBackground() { tapAt({150, 250}); }
  // Counts events of exactly this name since the game began. Nothing resets the count between
  // steps, so a test with two taps compares totals.
  [[nodiscard]] int logged(std::string_view name) const {
    int n = 0;
    for (const auto& e : screen.net.game.firebase_.events()) n += e.name == name ? 1 : 0;
    return n;
  }
  // Calls the listener without a touch, then lets the slide finish, so the caller starts from a
  // panel at rest.
  void open() {
    panel().openSlideBtnListener();
    advance(kSlide);
  }

  // Members are destroyed from the last to the first: ui goes before the state and the screen it
  // was built on. Keep these two declared above it.
  ScreenFixture screen;
  RoundUiState state;
  std::unique_ptr<InGameScreen> ui;
  engine::Handle<engine::Group> view;
  engine::Handle<engine::Group> panelGroup;
  // The callbacks set in build() capture this to raise the two counters, so a PanelWorld must stay
  // where it was made.
  int hooksRestored = 0;
  int signIns = 0;
};

// The label tells the groups apart in a failure message, since the same two lines check several of
// them.
void expectScale(const engine::DisplayObject& group, float x, float y, const char* what) {
  EXPECT_FLOAT_EQ(group.xScale(), x) << what;
  EXPECT_FLOAT_EQ(group.yScale(), y) << what;
}

// The resting state after an opening. closeSlideFlag says that the panel is fully open and may be
// closed. openSlideFlag is not checked, because a close request during the opening sets it
// although the panel still ends open.
void expectOpen(const PanelWorld& w) {
  EXPECT_TRUE(w.state.closeSlideFlag);
  EXPECT_FLOAT_EQ(w.panelX(), FriendsPanel::kSlideX);
  expectScale(w.drawing(), kShrunkX, kShrunkY, "drawing");
  expectScale(w.heartBar(), kShrunkX, kShrunkY, "heart bar");
  EXPECT_TRUE(w.state.isClosed);
  EXPECT_TRUE(w.pieces().closeButton->visible());
  EXPECT_FALSE(w.pieces().openButton->visible());
  EXPECT_FALSE(w.pieces().chatLabel->visible());
  EXPECT_TRUE(w.pieces().searchTab->visible());
  // Raised, the keyboard stands at x 0; lowered, it stands at its home position, which depends on
  // the view's width.
  EXPECT_FLOAT_EQ(w.keyboardGroup().x(), 0);
}

// The resting state after a closing. The keyboard's place is left to the callers, because it
// starts back only after the panel is in and so needs a longer wait than the panel.
void expectClosed(const PanelWorld& w) {
  EXPECT_FALSE(w.state.closeSlideFlag);
  EXPECT_TRUE(w.state.openSlideFlag);
  EXPECT_FLOAT_EQ(w.panelX(), 0);
  expectScale(w.drawing(), 1, 1, "drawing");
  expectScale(w.heartBar(), 1, 1, "heart bar");
  EXPECT_FALSE(w.state.isClosed);
  EXPECT_TRUE(w.pieces().openButton->visible());
  EXPECT_FALSE(w.pieces().closeButton->visible());
  EXPECT_TRUE(w.pieces().chatLabel->visible());
  EXPECT_FALSE(w.pieces().searchTab->visible());
}

// One full cycle by the real buttons. Flags are read twice, directly after each tap while nothing
// has moved, and again when the slides are over.
TEST(FriendsPanelTest, TheOpenButtonSlidesThePanelInAndTheCloseButtonOutWithEverythingThatMoves) {
  PanelWorld w;
  w.build();
  // The home position follows the view: a width of 1920 gives 960 - 600 = 360.
  const float keyboardHome = w.screen.context->view().width / 2 - 600;
  EXPECT_FLOAT_EQ(w.keyboardGroup().x(), keyboardHome);
  EXPECT_FALSE(w.pieces().searchTab->visible());

  w.tap(w.pieces().openButton);
  EXPECT_EQ(w.logged("button_openSlide"), 1);
  // Opening: neither closed nor open, rows and search tab already shown, the keyboard coming up.
  EXPECT_FALSE(w.state.openSlideFlag);
  // Stays false until the slide ends, so no close can start while the panel is still coming in.
  EXPECT_FALSE(w.state.closeSlideFlag);
  EXPECT_TRUE(w.pieces().searchTab->visible());
  EXPECT_FALSE(w.state.keyBoardTransFlag);
  EXPECT_TRUE(w.state.drawingGrpFlag);
  w.advance(kSlide);
  expectOpen(w);
  EXPECT_FALSE(w.state.openSlideFlag);

  w.tap(w.pieces().closeButton);
  EXPECT_EQ(w.logged("button_closeSlide"), 1);
  // Closing is not symmetrical with opening: the panel may open again from the moment of the tap,
  // not only from the end of the slide. An open request during the closing relies on this.
  EXPECT_TRUE(w.state.openSlideFlag);
  EXPECT_FALSE(w.state.closeSlideFlag);
  EXPECT_FALSE(w.state.drawingGrpFlag);
  EXPECT_TRUE(w.state.keyBoardTransFlag);
  // The keyboard starts back only once the panel is in: it is home 400 ms after the close.
  w.advance(FriendsPanel::kSlideMs - 20);
  EXPECT_FLOAT_EQ(w.keyboardGroup().x(), 0);
  // With the step before, 2 * kSlideMs + 40 ms have passed since the tap: one slide for the panel,
  // one for the keyboard and 40 ms of margin.
  w.advance(FriendsPanel::kSlideMs + 60);
  expectClosed(w);
  EXPECT_FLOAT_EQ(w.keyboardGroup().x(), keyboardHome);
}

// Both slides animate the same groups. If an interrupted one still ran its end steps, it would
// leave its own scale or flags on top of those of the later slide.
TEST(FriendsPanelTest, OverlappingSlidesEndAtTheSizesOfTheLastOne) {
  PanelWorld w;
  w.build();
  w.open();

  // An open request during the closing slide (the leaderboard's chat button) ends open.
  w.panel().closeSlideBtnListener();
  // Stops in the middle of the closing, so the new slide starts from sizes that are neither full
  // nor shrunk.
  w.advance(100);
  w.panel().frndListFunction();
  w.advance(kSlide);
  expectOpen(w);

  // A close request during the opening only marks that the panel may open again; the opening ends open.
  w.panel().closeSlideBtnListener();
  w.advance(60);
  // Reopens 60 ms into the closing. The close request that follows another 60 ms later therefore
  // meets an opening that is still under way.
  w.panel().frndRequestFunction();
  w.advance(60);
  w.panel().closeSlideBtnListener();
  w.advance(kSlide);
  expectOpen(w);

  w.panel().closeSlideBtnListener();
  // Twice the slide, since the keyboard's way back begins only after the panel's.
  w.advance(2 * kSlide);
  expectClosed(w);
}

// No time is advanced here at all, so whatever holds after each call was done inside the call.
TEST(FriendsPanelTest, AnInstantDrawingTransitionScalesAtOnceAndRunsItsEndSteps) {
  PanelWorld w;
  w.build();
  // The second argument chooses shrinking or growing back, the third leaves out the animation.
  w.panel().drawingTransition(w.drawing(), true, true);
  expectScale(w.drawing(), kShrunkX, kShrunkY, "drawing");
  // Only the drawing is passed in, yet the bonus and the not-guessed groups must take the same
  // scale.
  expectScale(*w.ui->bonusGroup().lock(), kShrunkX, kShrunkY, "bonus");
  expectScale(*w.ui->wordnotguessedMainGrp().lock(), kShrunkX, kShrunkY, "not guessed");
  // The flags are those that an animated opening leaves at its end. bonusGroupFlag and wngFlag
  // turn false with the shrinking and true with the way back.
  EXPECT_TRUE(w.state.closeSlideFlag);
  EXPECT_FALSE(w.state.openSlideFlag);
  EXPECT_FALSE(w.state.bonusGroupFlag);
  EXPECT_FALSE(w.state.wngFlag);

  w.panel().drawingTransition(w.drawing(), false, true);
  expectScale(w.drawing(), 1, 1, "drawing");
  EXPECT_TRUE(w.state.openSlideFlag);
  EXPECT_TRUE(w.state.bonusGroupFlag);
  EXPECT_TRUE(w.state.wngFlag);
}

TEST(FriendsPanelTest, BetweenRoundsTheLeaderboardAndTheBarShrinkInstead) {
  PanelWorld w;
  w.build();
  // An empty group is enough as leaderboard, since only its scale is read.
  auto leaderboard = w.view->add<engine::Group>();
  // These have to be set before open(), because the slide looks at them to choose what it shrinks.
  w.state.isLeaderBoard = true;
  w.state.isLeaderBoardHeartFlag = true;
  w.state.leaderBoardGroup = leaderboard;
  w.open();
  expectScale(*leaderboard.get(), kShrunkX, kShrunkY, "leaderboard");
  expectScale(w.drawing(), 1, 1, "drawing");
  // Between rounds the heart bar is checked by its place: x -830 with the panel open and -1274
  // with it closed, 444 apart.
  EXPECT_FLOAT_EQ(w.heartBar().x(), -830);
  EXPECT_TRUE(w.heartBar().visible());
  w.panel().closeSlideBtnListener();
  w.advance(kSlide);
  expectScale(*leaderboard.get(), 1, 1, "leaderboard");
  EXPECT_FLOAT_EQ(w.heartBar().x(), -1274);
}

// A tap beside everything else does two separate things, closing an open panel and lowering a
// raised keyboard. The second case shows that the keyboard goes down even without an open panel.
TEST(FriendsPanelTest, TheBackgroundClosesTheOpenPanelAndLowersTheKeyboardUnlessRefusedOrBetweenRounds) {
  struct Case {
    const char* what;
    bool disable;
    bool betweenRounds;
    // How the world is prepared: with the panel open, or closed with only the keyboard raised.
    bool panelOpen;
    bool closes;
    bool lowersKeyboard;
  };
  const Case cases[] = {
      {"open panel", false, false, true, true, true},
      {"closed panel, raised keyboard", false, false, false, false, true},
      {"input refused", true, false, true, false, false},
      {"between rounds", false, true, true, false, false},
  };
  // Each case gets a world of its own, so no flag, badge or logged event carries over.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PanelWorld w;
    w.build();
    if (c.panelOpen) {
      w.open();
    } else {
      // Raises the keyboard alone, which the open slide would otherwise do along with the panel.
      w.ui->keyboard().keyBoardTransition(true);
      w.advance(kSlide);
    }
    w.panel().badge()->add();
    // Read instead of assumed: a message is counted only while the panel is closed, so the value
    // differs between the cases.
    const bool badgeShown = w.panel().badge()->shown();
    // Set after the preparation so that they bear on the tap alone. An earlier isLeaderBoard would
    // have changed the open slide itself.
    w.state.disableFlag = c.disable;
    w.state.isLeaderBoard = c.betweenRounds;
    w.tapBackground();
    // The flag is true once the keyboard is on its way down, and the preparation left it false. It
    // changes with the tap, before any time passes.
    EXPECT_EQ(w.state.keyBoardTransFlag, c.lowersKeyboard);
    w.advance(2 * kSlide);
    // Only a panel that was open and was not closed keeps its place. For "input refused" that is
    // true && !false, so kSlideX is expected; a closed panel stays at 0.
    EXPECT_FLOAT_EQ(w.panelX(), c.panelOpen && !c.closes ? FriendsPanel::kSlideX : 0);
    EXPECT_EQ(w.state.closeSlideFlag, c.panelOpen && !c.closes);
    EXPECT_EQ(w.panel().badge()->shown(), badgeShown);
    // Closing by the background is not reported as a press of the close button.
    EXPECT_EQ(w.logged("button_closeSlide"), 0);
  }
}

TEST(FriendsPanelTest, TheButtonsAndTheBadge) {
  PanelWorld w;
  w.build();
  // The badge belongs to the panel, so this reference lasts as long as the screen built above.
  UnreadBadge& badge = *w.panel().badge();
  badge.add();
  ASSERT_TRUE(badge.shown());

  // Input refused: the open button does nothing at all.
  w.state.disableFlag = true;
  w.tap(w.pieces().openButton);
  w.advance(kSlide);
  EXPECT_FLOAT_EQ(w.panelX(), 0);
  EXPECT_TRUE(badge.shown());

  // The leaderboard's request icon opens without touching the badge.
  w.state.disableFlag = false;
  // Opens by the function and not by the button: the badge is cleared by the press, not by the
  // slide.
  w.panel().frndRequestFunction();
  w.advance(kSlide);
  EXPECT_TRUE(badge.shown());
  EXPECT_EQ(badge.text(), "1");

  // The close button hides the badge even while input is refused, and then leaves the panel open.
  w.state.disableFlag = true;
  w.tap(w.pieces().closeButton);
  w.advance(kSlide);
  EXPECT_FALSE(badge.shown());
  EXPECT_EQ(badge.text(), "0");
  EXPECT_TRUE(w.state.closeSlideFlag);
  EXPECT_EQ(w.logged("button_closeSlide"), 0);

  w.state.disableFlag = false;
  // With input accepted again the same button closes the panel, which the next message needs,
  // since an open panel does not count it.
  w.tap(w.pieces().closeButton);
  w.advance(kSlide);
  badge.add();
  ASSERT_TRUE(badge.shown());
  // The open button clears it.
  w.tap(w.pieces().openButton);
  EXPECT_FALSE(badge.shown());
  // Opening also sets the count back, so the next message after a closing starts again from 1.
  EXPECT_EQ(badge.count(), 0);
}

TEST(FriendsPanelTest, TheNoFriendTextIsMadeOncePerScreenAndOnlyWithoutFriends) {
  constexpr std::string_view kText = "Search and add friends to start chatting.";
  PanelWorld w;
  w.build();
  // The handle watches the text without keeping it alive, which lets the later checks see whether
  // it was destroyed.
  auto text = w.panel().noFriendText();
  ASSERT_TRUE(text.alive());
  EXPECT_EQ(text->text(), kText);
  EXPECT_TRUE(text->visible());
  EXPECT_FALSE(w.ui->effects().friendsSpinnerGroup().alive());

  w.panel().hideNoFriendText();
  EXPECT_FALSE(text->visible());
  w.panel().createNoFriendText();
  w.panel().showNoFriendText();
  EXPECT_TRUE(text->visible());
  // Same address, so the second createNoFriendText() kept the existing object. The walk below
  // rules out an extra copy beside it.
  EXPECT_EQ(w.panel().noFriendText().get(), text.get());
  int made = 0;
  for (const auto& child : w.pieces().searchGroup->children()) {
    const auto* t = dynamic_cast<const engine::Text*>(child.get());
    // The group also holds children that are not texts; for those the cast gives null and nothing
    // is added.
    made += t != nullptr && t->text() == kText ? 1 : 0;
  }
  EXPECT_EQ(made, 1);

  // The next round scene makes its own.
  w.ui->clearForScene();
  EXPECT_FALSE(text.alive());
  w.build();
  EXPECT_TRUE(w.panel().noFriendText().alive());

  // With friends the spinner turns while their rows are looked up, and there is no text.
  PanelWorld withFriends;
  // Must come before build(), because the choice between text and spinner is made while the
  // contents are created.
  withFriends.screen.net.state.setFriends(std::vector<std::string>{"f1"});
  withFriends.build();
  EXPECT_FALSE(withFriends.panel().noFriendText().alive());
  EXPECT_TRUE(withFriends.ui->effects().friendsSpinnerGroup().alive());
}

// Opening the search and emptying the typed text are separate effects: the first happens only
// while the search is closed, the second with each tap.
TEST(FriendsPanelTest, TheSearchTabOpensTheSearchOnceAndAlwaysEmptiesTheChatText) {
  PanelWorld w;
  w.build();
  w.open();
  w.state.typedChatMsg = "draft";
  w.tap(w.pieces().searchTab);
  EXPECT_FALSE(w.state.searchClosedFlag);
  EXPECT_TRUE(w.pieces().searchField->visible());
  EXPECT_TRUE(w.state.typedChatMsg.empty());
  EXPECT_EQ(w.state.keyboardMode, KeyboardMode::Search);

  w.state.typedChatMsg = "again";
  w.tap(w.pieces().searchTab);
  EXPECT_TRUE(w.state.typedChatMsg.empty());
  // Still 1 after two taps, since the second one found the search already open.
  EXPECT_EQ(w.logged("action_searchFriend"), 1);

  // Closing the search gives the keys back to the guess box and shows the no-friend text again.
  w.panel().hideNoFriendText();
  w.tap(w.pieces().closeSearchButton);
  EXPECT_EQ(w.state.keyboardMode, KeyboardMode::Guess);
  EXPECT_TRUE(w.state.searchClosedFlag);
  EXPECT_TRUE(w.panel().noFriendText()->visible());
}

TEST(FriendsPanelTest, TouchingTheSearchFieldTakesTheKeyboardForTheSearch) {
  PanelWorld w;
  w.build();
  w.open();
  w.tap(w.pieces().searchTab);
  // Takes the keys away from the search while its field stays open, so that the touch has
  // something to change back.
  w.state.keyboardMode = KeyboardMode::Guess;
  w.state.typedChatMsg = "draft";
  w.tap(w.pieces().searchField);
  // The field gives up the focus at once, since the game's own keys do the typing.
  EXPECT_FALSE(w.pieces().searchField->focused());
  EXPECT_FALSE(w.pieces().placeholder->visible());
  EXPECT_EQ(w.state.keyboardMode, KeyboardMode::Search);
  // The guess box has to give up its selected look with the keys, or two fields would seem to take
  // the typing.
  EXPECT_FALSE(w.state.guessBoxSelectedFlag);
  EXPECT_TRUE(w.ui->guessBox().unselectedLook()->visible());
  EXPECT_FALSE(w.ui->guessBox().selectedLook()->visible());
  EXPECT_TRUE(w.state.typedChatMsg.empty());
  // The search starts with the small letters.
  EXPECT_TRUE(w.ui->keyboard().key("q")->onStage());
}

TEST(FriendsPanelTest, TheChatCallbackMovesTheKeyboardBetweenTheGuessBoxAndTheChat) {
  PanelWorld w;
  w.build();
  GuessBox& box = w.ui->guessBox();
  GameKeyboard& keys = w.ui->keyboard();

  // No row for f1 exists here, so only the keyboard's side of the callback is tested.
  w.panel().typeMessageFun("f1", ChatKeyboardAction::Open);
  EXPECT_EQ(w.state.keyboardMode, KeyboardMode::Chat);
  EXPECT_TRUE(box.unselectedLook()->visible());
  EXPECT_FALSE(box.selectedLook()->visible());
  EXPECT_FALSE(box.cursor()->visible());
  // The chat brings the small letters and the guess box the capitals; only one of the two sets is
  // on the stage at a time.
  EXPECT_TRUE(keys.key("q")->onStage());
  EXPECT_FALSE(keys.key("Q")->onStage());
  EXPECT_TRUE(w.state.capIs);  // the player's next caps press gives capitals

  w.state.typedChatMsg = "typed";
  w.panel().typeMessageFun("f1", ChatKeyboardAction::Clear);
  EXPECT_TRUE(w.state.typedChatMsg.empty());

  w.panel().typeMessageFun("f1", ChatKeyboardAction::Close);
  EXPECT_EQ(w.state.keyboardMode, KeyboardMode::Guess);
  EXPECT_TRUE(box.selectedLook()->visible());
  EXPECT_FALSE(box.unselectedLook()->visible());
  EXPECT_TRUE(box.cursor()->visible());
  EXPECT_TRUE(keys.key("Q")->onStage());
  EXPECT_FALSE(w.state.capIs);

  // Once the word is guessed, closing a chat leaves the keys where they were.
  w.state.guessedFlag = true;
  w.panel().typeMessageFun("f1", ChatKeyboardAction::Open);
  // With the word guessed, the guess box keeps its look even when a chat takes the keys.
  EXPECT_TRUE(box.selectedLook()->visible());
  w.panel().typeMessageFun("f1", ChatKeyboardAction::Close);
  EXPECT_EQ(w.state.keyboardMode, KeyboardMode::Chat);
  EXPECT_TRUE(box.selectedLook()->visible());

  // Keys with no open chat go nowhere.
  w.panel().chatKey(*findKey("a"));
  // The key found no open row, so not even the shared typed text may change.
  EXPECT_TRUE(w.state.typedChatMsg.empty());
}

// Three places hold the typed text: the field, typedChatMsg and the row's draft. They must agree
// after each key, or a reopened chat would bring back something else than what was shown.
TEST(FriendsPanelTest, ChatTypingGoesIntoTheOpenChatAndBackRemovesWholeCharacters) {
  PanelWorld w;
  w.build();
  w.open();
  // The row is wired by hand so that its requests for the keyboard reach typeMessageFun.
  auto row =
      FriendRow::make(*w.screen.context, FriendEntry{.uid = "f1", .username = "Fay"},
                      FriendRowCallbacks{.keyboard = [&w](const std::string& uid, ChatKeyboardAction action) {
                        w.panel().typeMessageFun(uid, action);
                      }});
  ASSERT_NE(row, nullptr);
  // Set before the chat opens, so that opening restores it as a draft and typing goes on behind
  // it.
  row->setPreviousMsg("abc");
  w.panel().rowList()->insert(row, false, false);
  row->tapTab();
  // Gives the row's opening time to finish before the field is looked up.
  w.advance(1000);
  auto field = row->chatTextBox();
  ASSERT_TRUE(field.alive());
  ASSERT_EQ(w.panel().chatRowObject(), row.get());
  EXPECT_EQ(w.state.keyboardMode, KeyboardMode::Chat);
  EXPECT_EQ(w.state.typedChatMsg, field->text());  // the restored draft goes on

  const std::string emoji = "\U0001F600";
  // Two presses give "abcq" and the emoji, five characters but eight bytes.
  for (const char* key : {"q", "emoji1"}) w.panel().chatKey(*findKey(key));
  EXPECT_EQ(field->text(), "abcq" + emoji);
  EXPECT_EQ(w.state.typedChatMsg, field->text());
  EXPECT_EQ(row->previousMsg(), field->text());

  // One press takes all four bytes of the emoji. Removing a single byte would leave broken UTF-8
  // in the field.
  w.panel().chatKey(*findKey(keys::kBack));
  EXPECT_EQ(field->text(), "abcq");
  EXPECT_EQ(row->previousMsg(), "abcq");
  // Four letters are left for five presses; the last one meets an empty text and must change
  // nothing.
  for (int i = 0; i < 5; ++i) w.panel().chatKey(*findKey(keys::kBack));
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(w.state.typedChatMsg.empty());

  // The open chat holds the task queue; leaving the round ends the hold with the row.
  TaskQueue& tasks = *w.screen.net.game.game().tasks();
  bool ran = false;
  // The task calls done() to tell the queue that it has finished.
  tasks.execute([&ran](const TaskQueue::Done& done) {
    ran = true;
    done();
  });
  w.advance(100);
  EXPECT_FALSE(ran);
  w.ui->clearForScene();
  w.advance(100);
  EXPECT_TRUE(ran);
  // The test still holds the row, so null here means that the panel itself let go of it.
  EXPECT_EQ(w.panel().chatRowObject(), nullptr);
  w.panel().chatKey(*findKey("q"));  // goes nowhere
}

TEST(FriendsPanelTest, AGuestSeesThePerksCardWithThePanelAndItsButtonSignsIn) {
  PanelWorld w;
  w.build(true);
  auto card = w.pieces().guestGroup;
  ASSERT_TRUE(card.alive());
  EXPECT_FALSE(card->visible());
  // For a guest the search group is never made, so nothing may use its handle without a check.
  EXPECT_FALSE(w.pieces().searchGroup.alive());
  std::vector<std::string> texts;
  // Children come in the order they were added, so the comparison also fixes the order of the
  // lines.
  for (const auto& child : card->children()) {
    if (const auto* t = dynamic_cast<const engine::Text*>(child.get())) texts.push_back(t->text());
  }
  EXPECT_EQ(texts,
            (std::vector<std::string>{"Add friends & chat with them", "Help each other to guess the words",
                                      "Send hearts & unlock cool stuffs", "All your stats & progress saved",
                                      "Invite friends to play along"}));

  w.open();
  EXPECT_TRUE(card->visible());
  EXPECT_FLOAT_EQ(w.panelX(), FriendsPanel::kSlideX);
  w.panelGroup->setVisible(false);
  ASSERT_NE(w.panel().guestLoginButton(), nullptr);
  w.panelGroup->setVisible(true);
  // A real touch on the button, which needs the panel group visible again.
  w.tap(w.panel().guestLoginButton()->button());
  EXPECT_EQ(w.logged("button_Ingame_Login"), 1);
  EXPECT_EQ(w.signIns, 1);

  w.panel().closeSlideBtnListener();
  w.advance(kSlide);
  EXPECT_FALSE(card->visible());
}

// The card lies in the panel, which slides in by a fixed width: on a wide view it must still stand inside
// the screen, and its longest line must end inside the card.
TEST(FriendsPanelTest, TheGuestsCardAndItsLinesStayOnScreenAtEveryShape) {
  // One shape as wide as the design and one wider, where a card placed for the narrow view would
  // stand wrong.
  for (const Size screen : {Size{1920, 1080}, Size{2400, 1080}}) {
    PanelWorld w(TestGame::Options{.screen = screen});
    w.build(true);
    w.open();
    const Size v = w.screen.context->view();
    const auto cardGroup = w.pieces().guestGroup.lock();
    ASSERT_NE(cardGroup, nullptr);
    const auto& card = *cardGroup;
    const engine::RectShape* base = nullptr;
    // The first rectangle among the children is the card's base; the lines are measured against
    // it.
    for (const auto& child : card.children()) {
      if (base == nullptr) base = dynamic_cast<const engine::RectShape*>(child.get());
    }
    ASSERT_NE(base, nullptr);
    const Rect box = base->contentBounds();
    // At the same height the view grows with the screen: 1920 for the first shape and 2400 for the
    // second, within 5.
    EXPECT_NEAR(v.width, std::max(1920.0F, screen.width), 5);
    // kSlideX is negative, so this sum is where the opened strip begins. The card has to lie
    // between it and the view's right edge.
    EXPECT_GE(box.x, v.width + FriendsPanel::kSlideX) << v.width;
    EXPECT_LE(box.right(), v.width) << v.width;
    EXPECT_LE(w.panel().guestLoginButton()->button()->contentBounds().right(), v.width) << v.width;
    for (const auto& child : card.children()) {
      const auto* line = dynamic_cast<const engine::Text*>(child.get());
      if (line == nullptr) continue;
      const Rect r = line->contentBounds();
      EXPECT_GT(r.x, box.x) << line->text();
      EXPECT_LT(r.right(), box.right() - 16) << v.width << " " << line->text();
    }
  }
}

// The invite button over a scripted social network.
struct InviteWorld {
  // Without a network the game is given empty sign-in services. With one but without a token, the
  // player must sign in to the network before the dialog can come.
  explicit InviteWorld(bool withNetwork = true, bool signedInToNetwork = true)
      : world(TestGame::Options{.signIn = withNetwork ? sdks.services() : platform::SignInServices{}}) {
    world.build();
    // The manager starts the network only after this delay, so the ready report is sent after it.
    world.advance(FacebookManager::kStartDelayMs);
    sdks.social.ready();
    if (signedInToNetwork) sdks.social.token = "social-token";
    // These stand for the round's own hooks, which the invite has to keep from running while its
    // dialog is up.
    events().setPause([this] { ++roundPauses; });
    events().setResume([this] { ++roundResumes; });
    world.open();
  }
  [[nodiscard]] SystemEvents& events() const { return *world.screen.net.game.game().systemEvents(); }
  void tapInvite() { world.tap(world.pieces().inviteButton); }

  // Declared before world, whose initializer takes its services from here; the other order would
  // use an object not yet constructed.
  FakeSignIn sdks;
  PanelWorld world;
  int roundPauses = 0;
  int roundResumes = 0;
};

TEST(FriendsPanelInviteTest, TheDialogAsksForRequestsWithTheStoreLinkAndASecondTapWithinTheGuardDoesNothing) {
  InviteWorld w;
  w.tapInvite();
  EXPECT_EQ(w.world.logged("button_inviteFacebookFriends"), 1);
  ASSERT_EQ(w.sdks.social.dialogs.size(), 1U);
  EXPECT_EQ(w.sdks.social.dialogs[0].action, "requests");
  EXPECT_EQ(w.sdks.social.dialogs[0].options.at("message"),
            w.world.screen.net.game.game().settings().storeUrlAndroid);
  EXPECT_FALSE(w.world.pieces().inviteButton->enabled());

  // While the dialog is up, a suspend and a resume run none of the round's hooks.
  w.events().handle(platform::AppEvent::Suspend);
  w.events().handle(platform::AppEvent::Resume);
  w.world.advance(100);
  EXPECT_EQ(w.roundPauses, 0);
  EXPECT_EQ(w.roundResumes, 0);

  w.tapInvite();
  // 100 ms have already passed, so this reaches 100 ms before the guard's end, and the 200 below
  // go 100 ms beyond it.
  w.world.advance(FriendsPanel::kInviteGuardMs - 200);
  EXPECT_EQ(w.sdks.social.dialogs.size(), 1U);
  EXPECT_EQ(w.world.logged("button_inviteFacebookFriends"), 1);
  w.world.advance(200);
  EXPECT_TRUE(w.world.pieces().inviteButton->enabled());
}

// Two ways lead back to the hooks, the dialog's report and the end of the guard. Whichever comes
// first does the work, and the other must then do nothing.
TEST(FriendsPanelInviteTest, EveryEndingOfTheDialogPutsTheRoundsHooksBackOnce) {
  struct Case {
    const char* what;
    bool network;
    bool signedIn;
    std::function<void(FakeSignIn&)> end;  // none: the dialog never reports back
    bool atOnce;                           // restored before the guard ends
  };
  const Case cases[] = {
      {"sent", true, true, [](FakeSignIn& s) { s.social.answerDialog(); }, true},
      {"dialog failed", true, true, [](FakeSignIn& s) { s.social.fail(); }, true},
      {"sign-in cancelled", true, false, [](FakeSignIn& s) { s.social.cancelLogin(); }, true},
      {"no social network", false, false, {}, true},
      {"never reports back", true, true, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InviteWorld w(c.network, c.signedIn);
    w.tapInvite();
    // An empty function tests false, so the silent case is left to the guard alone.
    if (c.end) c.end(w.sdks);
    w.world.advance(100);
    EXPECT_EQ(w.world.hooksRestored, c.atOnce ? 1 : 0);
    // The guard has now run out in each case: the silent one is restored by it, and the others
    // must not be restored again.
    w.world.advance(FriendsPanel::kInviteGuardMs);
    EXPECT_EQ(w.world.hooksRestored, 1);
    // A late report of the same dialog changes nothing.
    if (!c.atOnce && w.sdks.social.waiting()) w.sdks.social.answerDialog();
    w.world.advance(100);
    EXPECT_EQ(w.world.hooksRestored, 1);
  }
}

TEST(FriendsPanelInviteTest, UnderASuspendTheHooksComeBackAfterTheResume) {
  InviteWorld w;
  w.tapInvite();
  w.events().handle(platform::AppEvent::Suspend);
  // The guard ends while the game is suspended, so the restoring has to wait.
  w.world.advance(FriendsPanel::kInviteGuardMs + 100);
  EXPECT_EQ(w.world.hooksRestored, 0);
  w.events().handle(platform::AppEvent::Resume);
  EXPECT_EQ(w.world.hooksRestored, 0);  // not from inside the resume hook, which would lose them
  w.world.advance(50);
  EXPECT_EQ(w.world.hooksRestored, 1);
  // The resume that ended the suspend still ran without the round's own hook.
  EXPECT_EQ(w.roundResumes, 0);
}

// The panel's states as the player sees them, one screenshot each in the build's shots folder.
TEST(FriendsPanelLook, ClosedOpenAndTheGuestsCard) {
  // Does nothing when the folder is already there.
  std::filesystem::create_directories(VARNOLO_SHOTS_DIR);
  // Runs a script of one line, "shot" and the file name, through the script driver on a virtual
  // loop. Script errors are collected and appear only when the run fails.
  const auto shoot = [](PanelWorld& w, const std::string& file) {
    TestGame::VirtualLoop loop(w.screen.net.game);
    std::ostringstream out;
    tools::ScriptDriver driver(
        w.screen.engine(), loop,
        [&w](const Bitmap& shot, const std::string& name) {
          return w.screen.net.game.images().writePng(shot, std::filesystem::path(VARNOLO_SHOTS_DIR) / name);
        },
        out);
    std::istringstream in("shot " + file + "\n");
    std::ostringstream errors;
    EXPECT_TRUE(driver.runAll(in, "look", errors)) << errors.str();
  };
  // Pictures need real drawing, which has to be asked for when the game is made.
  PanelWorld w(TestGame::Options{.draws = true});
  w.build();
  // Two messages on a closed panel, so the badge in the picture reads 2.
  w.panel().badge()->add();
  w.panel().badge()->add();
  w.panel().bubbles()->show("Hi there, friend!", "zoe", "z1", 1);
  shoot(w, "panel-closed.png");
  w.open();
  shoot(w, "panel-open-no-friends.png");

  PanelWorld guest(TestGame::Options{.draws = true});
  guest.build(true);
  guest.open();
  shoot(guest, "panel-guest-card.png");
}

}  // namespace
}  // namespace varnolo::game
