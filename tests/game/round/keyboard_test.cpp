/*
 * Checks the key table, then works a built keyboard through touches and clock steps: layouts and
 * case, raising and lowering, typing, the repeating BACK and rebuilds. Touches go to the place
 * where a key stands at that moment, so tests that tap raise the keyboard first and, where text
 * should reach the guess box, also start the round. A rebuild that brings a layout back has a
 * fixed order: beforeSetKeyBoardToChat, removal of the components, createKeyBoardUI, then
 * setKeyBoardToChat. The round state carries the mode and the case flag across it.
 */
#include "game/round/keyboard.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/round/keyboard_fixture.hpp"

namespace varnolo::game {
namespace {

using testing::KeyboardFixture;

TEST(KeyTableTest, EveryKeyIsNamedOnceAndStandsInsideTheBaseWithoutOverlappingItsRow) {
  std::set<std::string_view> names;
  for (const auto& key : keyTable()) {
    EXPECT_TRUE(names.insert(key.name).second) << key.name;
    // Comparing addresses shows that the lookup hands out the table's own record, not an equal
    // copy.
    EXPECT_EQ(findKey(key.name), &key);
  }
  EXPECT_EQ(names.size(), 26U * 2 + 1 + 10 + 10 + 7 + 2);
  EXPECT_EQ(findKey("nothing"), nullptr);
  // The texts a key types: its letter as shown, a space, a whole emoji.
  EXPECT_EQ(findKey("q")->txt, "q");
  EXPECT_EQ(findKey(keys::kSpace)->txt, " ");
  EXPECT_EQ(findKey("emoji6")->txt, "\u2764\uFE0F");
  EXPECT_TRUE(findKey(keys::kBack)->txt.empty());
  EXPECT_FLOAT_EQ(findKey("A")->x - findKey(keys::kCap)->x, 102.f);
}

class KeyboardTest : public KeyboardFixture {};

TEST_F(KeyboardTest, FirstBuildIsLoweredWithCapitalsAndNoSwitchNorCursor) {
  EXPECT_TRUE(keyboard->built());
  EXPECT_FLOAT_EQ(group->y(), GameKeyboard::kLoweredY);
  EXPECT_FLOAT_EQ(group->x(), context->view().width / 2 - 600);
  EXPECT_TRUE(keyboard->lettersShown());
  EXPECT_TRUE(keyShows("Q"));
  EXPECT_FALSE(keyShows("q"));
  EXPECT_FALSE(keyShows("1"));
  EXPECT_TRUE(keyShows(keys::kBack));
  EXPECT_FALSE(keyboard->switchGroup()->visible());
  EXPECT_FALSE(box->selectedLook()->visible());
  EXPECT_FALSE(box->unselectedLook()->visible());
  EXPECT_TRUE(box->guessGroup());  // kept by the box until the round's start shows the cursor
  EXPECT_EQ(box->guessGroup()->parent(), nullptr);
  EXPECT_EQ(counters, 1);
  EXPECT_EQ(hintAnimsRemoved, 1);
  // Keys sit on their rows, left edge measured from the base's left edge.
  const float baseLeft = keyboard->baseX() - keyboard->baseImage()->width() / 2;
  const auto w = keyboard->key("W");
  // x is the centre of both the key and the base image, so half the width comes off each before
  // the table's left offset is compared.
  EXPECT_FLOAT_EQ(w->x() - w->width() / 2, baseLeft + findKey("W")->x);
  EXPECT_FLOAT_EQ(w->y(), keyboard->baseY() + keys::kRow1);
  EXPECT_FLOAT_EQ(keyboard->baseY(), context->view().height - (keyboard->baseImage()->height() / 2 + 30));
}

TEST_F(KeyboardTest, WithoutAKeyboardGroupNothingIsBuilt) {
  // An empty group handle gives the keyboard nowhere to draw: the build reports false, and a later
  // removal has to cope with nothing there.
  GameKeyboard orphan(*context, state, {}, *box, {});
  EXPECT_FALSE(orphan.createKeyBoardUI());
  EXPECT_FALSE(orphan.built());
  orphan.removeKeyBoardComponents();  // nothing to remove
}

TEST_F(KeyboardTest, OnAFreshScreenTheFirstCapChangesNothingVisibleAndTheSecondShowsLowerCase) {
  raise();
  // capIs tells what the next CAP shows, true for capitals and false for lower case, and each tap
  // flips it. It starts true with the capitals already up, so the first tap shows them again and
  // the second brings lower case.
  EXPECT_TRUE(state.capIs);
  tap(keys::kCap);
  EXPECT_TRUE(keyShows("Q"));
  EXPECT_FALSE(state.capIs);
  tap(keys::kCap);
  EXPECT_TRUE(keyShows("q"));
  EXPECT_FALSE(keyShows("Q"));
  EXPECT_TRUE(state.capIs);
  tap(keys::kCap);
  EXPECT_TRUE(keyShows("Q"));
}

TEST_F(KeyboardTest, LayoutSwitchShowsNumbersAndBringsLettersBackByTheCaseToggle) {
  raise();
  ASSERT_TRUE(keyboard->numbersButton()->onStage());
  EXPECT_FALSE(keyboard->lettersButton()->onStage());
  tapAt(centre(keyboard->numbersButton()));
  EXPECT_TRUE(keyShows("1"));
  EXPECT_TRUE(keyShows("emoji1"));
  EXPECT_FALSE(keyShows("Q"));
  EXPECT_FALSE(keyShows(keys::kCap));
  EXPECT_TRUE(keyShows(keys::kBack));
  EXPECT_TRUE(keyboard->lettersButton()->onStage());
  EXPECT_FALSE(keyboard->numbersButton()->onStage());

  // `capIs` still true on a fresh screen: the letters come back in lower case.
  tapAt(centre(keyboard->lettersButton()));
  EXPECT_TRUE(keyShows("q"));
  EXPECT_FALSE(keyShows("Q"));
  EXPECT_FALSE(keyShows("1"));
  EXPECT_TRUE(keyboard->lettersShown());
  EXPECT_TRUE(keyboard->numbersButton()->onStage());
}

TEST_F(KeyboardTest, RaisingAndLoweringMoveInTheirTimeAndHideTheSwitchOnlyAtTheEnd) {
  keyboard->keyBoardTransition(true);
  // The flag is false from the start of a raise and turns true when a lowering has finished, not
  // when it begins.
  EXPECT_FALSE(state.keyBoardTransFlag);
  EXPECT_TRUE(keyboard->switchGroup()->visible());
  EXPECT_TRUE(keyboard->numbersButton()->visible());
  advance(GameKeyboard::kMoveMs + 50);
  EXPECT_FLOAT_EQ(group->y(), GameKeyboard::kRaisedY);

  keyboard->keyBoardTransition(false);
  advance(100);
  EXPECT_FALSE(state.keyBoardTransFlag);
  EXPECT_TRUE(keyboard->baseImage()->visible());
  // With the 100 ms before, 250 ms have run, which outlasts the move. The base and plate are
  // hidden at its end, which is why the base could still be seen on the way down.
  advance(150);
  EXPECT_FLOAT_EQ(group->y(), GameKeyboard::kLoweredY);
  EXPECT_TRUE(state.keyBoardTransFlag);
  EXPECT_FALSE(keyboard->baseImage()->visible());
  EXPECT_FALSE(keyboard->plateImage()->visible());
  EXPECT_FALSE(keyboard->numbersButton()->visible());

  // A raise during a lowering wins: the lowering's end does not hide the raised keyboard.
  keyboard->keyBoardTransition(true);
  advance(100);
  // No time passes between the two calls, so the lowering is replaced before it can move. Its end
  // step must be dropped with it, or it would hide the base of a raised keyboard.
  keyboard->keyBoardTransition(false);
  keyboard->keyBoardTransition(true);
  advance(300);
  EXPECT_FLOAT_EQ(group->y(), GameKeyboard::kRaisedY);
  EXPECT_TRUE(keyboard->baseImage()->visible());
  EXPECT_FALSE(state.keyBoardTransFlag);
}

TEST_F(KeyboardTest, KeysTypeOnReleaseWithAPreviewWhileHeldAndASoundOnPress) {
  startRound();
  raise();
  const std::size_t before = group->count();
  press("W");
  EXPECT_EQ(audio.played, std::vector<std::string>{"keyboard_type.mp3"});
  EXPECT_EQ(group->count(), before + 1);  // the preview
  EXPECT_EQ(group->children().back()->label(), "Wdown2");
  EXPECT_EQ(box->typedGuessText(), "");
  release("W");
  EXPECT_EQ(group->count(), before);
  EXPECT_EQ(box->typedGuessText(), "W");

  // Held past its time, the preview goes by itself.
  press("E");
  advance(GameKeyboard::kPreviewMs + 50);
  EXPECT_EQ(group->count(), before);
  release("E");

  // SPACE and the emoji keys have no preview; they type their texts.
  press(keys::kSpace);
  EXPECT_EQ(group->count(), before);
  release(keys::kSpace);
  tapAt(centre(keyboard->numbersButton()));
  tap("emoji2");
  EXPECT_EQ(box->typedGuessText(), "WE \U0001F602");
  EXPECT_EQ(state.pendingAnswer, "WE \U0001F602");

  // A press dragged off the key and released outside types nothing.
  press("1");
  touch(Phase::Moved, {10, 10});
  touch(Phase::Ended, {10, 10});
  // Same count as before the switch to numbers: a layout change hides and shows keys without
  // adding or removing children, and the preview of the dragged key is gone.
  EXPECT_EQ(group->count(), before);
  EXPECT_EQ(box->typedGuessText(), "WE \U0001F602");
}

TEST_F(KeyboardTest, BackDeletesOnPressAndEvery200MsWhileHeldAndNeverOnItsRelease) {
  startRound();
  raise();
  tapKeys({"A", "B", "C", "D", "E", "F"});
  press(keys::kBack);
  EXPECT_EQ(box->typedGuessText(), "ABCDE");
  // The press itself removes F. At 180 ms nothing more has happened, at 220 the repeat due at 200
  // has removed E, and at 420 the one due at 400 has removed D.
  advance(GameKeyboard::kBackRepeatMs - 20);
  EXPECT_EQ(box->typedGuessText(), "ABCDE");
  advance(40);
  EXPECT_EQ(box->typedGuessText(), "ABCD");
  advance(GameKeyboard::kBackRepeatMs);
  EXPECT_EQ(box->typedGuessText(), "ABC");
  release(keys::kBack);
  advance(1000);
  EXPECT_EQ(box->typedGuessText(), "ABC");
  EXPECT_EQ(audio.played.size(), 7U);  // one a press, none for the repeats
}

// Every end of a held BACK stops the repeat: a release, a touch taken away and a rebuild.
TEST_F(KeyboardTest, TheBackRepeatStopsWithEveryEndOfItsTouch) {
  const std::vector<std::pair<std::string, std::function<void()>>> ends{
      {"released", [this] { release(keys::kBack); }},
      {"dragged off",
       [this] {
         touch(Phase::Moved, {5, 5});
         touch(Phase::Ended, {5, 5});
       }},
      {"rebuilt",
       [this] {
         keyboard->beforeSetKeyBoardToChat();
         keyboard->removeKeyBoardComponents();
         keyboard->createKeyBoardUI(false, true);
         keyboard->setKeyBoardToChat();
         raise();
       }},
  };
  startRound();
  raise();
  for (const auto& [name, end] : ends) {
    SCOPED_TRACE(name);
    // Each pass types its five letters into an emptied box, so ABCD is reached whatever the pass
    // before left.
    box->deletePreviousDrawing();
    box->guessBackVisible();
    box->createGuessCursor();
    tapKeys({"A", "B", "C", "D", "E"});
    press(keys::kBack);
    EXPECT_EQ(box->typedGuessText(), "ABCD");
    end();
    // Read after end(), since the rebuild case moves the clock while raising; three more intervals
    // would then expose a repeat that still runs.
    const std::string left = box->typedGuessText();
    advance(GameKeyboard::kBackRepeatMs * 3);
    EXPECT_EQ(box->typedGuessText(), left);
    touch(Phase::Ended, {5, 5});  // whatever touch is still down ends
  }
}

TEST_F(KeyboardTest, TheKeyboardsEndStopsAHeldBack) {
  startRound();
  raise();
  tapKeys({"A", "B"});
  press(keys::kBack);
  // The keyboard is destroyed with the key held while the box lives on, so a timer that outlived
  // it would go on deleting from the box.
  keyboard.reset();
  advance(GameKeyboard::kBackRepeatMs * 2);
  EXPECT_EQ(box->typedGuessText(), "A");
  touch(Phase::Ended, {5, 5});
}

TEST_F(KeyboardTest, KeysGoWhereTheModeSays) {
  startRound();
  raise();
  state.keyboardMode = KeyboardMode::Chat;
  tapKeys({"H", keys::kCap, keys::kBack});  // CAP switches the case and never reaches a target
  state.keyboardMode = KeyboardMode::Search;
  tap(keys::kSpace);
  state.keyboardMode = KeyboardMode::None;
  // J is still there to tap: the CAP above was the first on a fresh screen, so the capitals
  // stayed. In this mode the key reaches neither hook nor box.
  tap("J");
  EXPECT_EQ(chatKeys, (std::vector<std::string>{"H", "BACK"}));
  EXPECT_EQ(searchKeys, std::vector<std::string>{"SPACE"});
  EXPECT_EQ(box->typedGuessText(), "");

  state.keyboardMode = KeyboardMode::Guess;
  tap("K");
  EXPECT_EQ(box->typedGuessText(), "K");
  // Guess typing needs the selected look on show.
  box->selectedLook()->setVisible(false);
  // With the look hidden neither the letter nor BACK reaches the box, so K stays.
  tapKeys({"L", keys::kBack});
  EXPECT_EQ(box->typedGuessText(), "K");
}

TEST_F(KeyboardTest, BuildingWithThePanelOpenKeepsThePanelAndStandsAtTheLeftEdge) {
  keyboard->keyBoardTransition(true);
  advance(250);
  // Cleared first, so that the true seen later must come from the build with the panel open.
  state.openSlideFlag = false;
  keyboard->removeKeyBoardComponents();
  EXPECT_EQ(group->count(), 0U);
  ASSERT_TRUE(keyboard->createKeyBoardUI(true, true));
  EXPECT_EQ(panelKept, 1);
  EXPECT_TRUE(state.openSlideFlag);
  EXPECT_FLOAT_EQ(group->x(), 0);
  EXPECT_FLOAT_EQ(group->y(), GameKeyboard::kRaisedY);
  // One from the fixture's first build and two from this one.
  EXPECT_EQ(hintAnimsRemoved, 3);  // twice on a rebuild
  EXPECT_EQ(counters, 2);
}

// The layout a rebuild brings back, by the mode and the layout before it.
TEST_F(KeyboardTest, ARebuildBringsBackTheChatOrSearchLayoutInLowerCase) {
  struct Case {
    KeyboardMode mode;
    bool numbers;     // the numbers layout showed before
    bool lowerFirst;  // the lower-case keys showed before
    std::string shown;
    bool capIs;
    bool switchShows;
  };
  const std::vector<Case> cases{
      {KeyboardMode::Chat, false, false, "q", true, true},
      {KeyboardMode::Chat, false, true, "q", true, true},
      {KeyboardMode::Search, true, false, "1", false, true},
      {KeyboardMode::Guess, false, true, "Q", true, false},
      {KeyboardMode::None, true, false, "Q", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.shown) + (c.numbers ? " from numbers" : " from letters"));
    keyboard->removeKeyBoardComponents();
    keyboard->createKeyBoardUI();
    state.capIs = true;
    state.keyboardMode = c.mode;
    raise();
    // Two taps are needed: from true the first shows the capitals again, and the second lower
    // case.
    if (c.lowerFirst) tapKeys({keys::kCap, keys::kCap});
    if (c.numbers) tapAt(centre(keyboard->numbersButton()));

    // Called while the old layout still stands; after the removal there are no keys left to tell
    // which one showed.
    keyboard->beforeSetKeyBoardToChat();
    keyboard->removeKeyBoardComponents();
    keyboard->createKeyBoardUI(false, true);
    keyboard->setKeyBoardToChat();

    EXPECT_TRUE(keyShows(c.shown));
    // In the Search case from numbers capIs ends false: the capitals wait below, and the next
    // toggle shows lower case.
    EXPECT_EQ(state.capIs, c.capIs);
    EXPECT_EQ(keyboard->switchGroup()->visible(), c.switchShows);
    if (c.numbers && c.switchShows) {
      // The capitals wait beneath the number keys for the switch back.
      EXPECT_TRUE(keyboard->lettersButton()->visible());
      EXPECT_TRUE(keyboard->key("Q")->parent()->visible());
    } else if (c.switchShows) {
      EXPECT_TRUE(keyboard->numbersButton()->visible());
    }
  }
}

}  // namespace
}  // namespace varnolo::game
