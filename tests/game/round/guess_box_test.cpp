/*
 * Checks the guess box from its text rules up to its behaviour on screen. The first tests call
 * GuessTyping, eraseLastCharacter and layoutDashes directly; the rest drive a GuessBox through key
 * taps and advanced time on the keyboard fixture. Typed keys end up both as drawings in the guess
 * group and as text in state.pendingAnswer, and the guess button sends that text on the user
 * answer route. Results are read back from the display tree, the shared state, logged events,
 * played sounds and sent bodies. Clearing and blinking depend on time, so checks on them follow an
 * advance().
 */
#include "game/round/guess_box.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/display/shapes.hpp"
#include "game/round/guess_typing.hpp"
#include "game/round/keyboard_fixture.hpp"

namespace varnolo::game {
namespace {

using nlohmann::json;
using testing::KeyboardFixture;

// Capacity is fifteen keys, not bytes: fourteen letters and the heart fill it although the text is
// then 20 bytes long. A refused key returns false and leaves the text as it was, and back()
// returns false when there is nothing to remove.
TEST(GuessTypingTest, SlotsCountKeysAndBackTakesAWholeKey) {
  GuessTyping typing;
  EXPECT_FALSE(typing.back());
  for (int i = 0; i < 14; ++i) EXPECT_TRUE(typing.type("A"));
  EXPECT_TRUE(typing.type("\u2764\uFE0F"));  // six bytes, one slot
  EXPECT_TRUE(typing.full());
  EXPECT_FALSE(typing.type("B"));
  EXPECT_EQ(typing.text(), std::string(14, 'A') + "\u2764\uFE0F");
  EXPECT_TRUE(typing.back());
  EXPECT_EQ(typing.text(), std::string(14, 'A'));
  typing.clear();
  EXPECT_TRUE(typing.empty());
  EXPECT_EQ(typing.text(), "");
}

// One call removes what a reader sees as one character, whatever its length. The joined pair of
// emoji loses 4 + 3 + 4 = 11 bytes at once, since stopping at the joiner would leave half a
// picture. Empty text stays empty.
TEST(GuessTypingTest, EraseLastCharacterNeverCutsInsideACharacter) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"", ""},
      {"ab", "a"},
      {"a\u00e9", "a"},                      // two bytes
      {"hi\U0001F600", "hi"},                // four bytes
      {"x\u2764\uFE0F", "x"},                // a heart with its emoji selector
      {"x\U0001F468\u200D\U0001F3A8", "x"},  // two emoji joined into one
      {std::string("ok\x80\x80"), "o"},      // stray continuation bytes go with what they follow
  };
  for (const auto& [before, after] : cases) {
    std::string text = before;
    eraseLastCharacter(text);
    EXPECT_EQ(text, after) << before;
  }
}

// Dashes are 45 apart and the last needs no 15 gap, so n characters, the space included, take 45n
// - 15. The margin is half of what is left of 746: CAT takes 120, which gives (746 - 120) / 2 =
// 313. An answer too wide for that starts at a fixed 50. The first space is dropped from the
// answer and becomes the extra 53, so ICE CREAM steps from 268 to 268 + 45 + 53 = 366.
TEST(GuessTypingTest, DashesSpreadOverTheBoxWithAGapBeforeTheSecondWord) {
  struct Case {
    std::string answer;
    std::string withoutSpace;
    float margin;
    std::vector<float> offsets;
  };
  const std::vector<Case> cases{
      // n = 9: total 390, margin 178; the fourth dash, the first of the second word, sits 53 further.
      {"ICE CREAM", "ICECREAM", 178, {178, 223, 268, 366, 411, 456, 501, 546}},
      {"CAT", "CAT", 313, {313, 358, 403}},
      // 200.5 rounds up; the second space keeps a dash of its own.
      {"AB CD EF", "ABCD EF", 201, {201, 246, 344, 389, 434, 479, 524}},
      {"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOPQ", 50, {50, 95}},  // 750 wide: from 50 in
      // A megabyte from the server: the answer stays whole, the dashes stop past the widest screen.
      {std::string(1 << 20, 'W'), std::string(1 << 20, 'W'), 50, {50, 95}},
  };
  for (const auto& c : cases) {
    // Cut to twenty characters so that a failure in the megabyte case does not print the whole
    // answer.
    SCOPED_TRACE(c.answer.substr(0, 20));
    const DashLayout layout = layoutDashes(c.answer);
    EXPECT_EQ(layout.answerWithoutSpace, c.withoutSpace);
    EXPECT_FLOAT_EQ(layout.margin, c.margin);
    // Fatal on purpose: the loop below indexes the offsets and must not run on a list that is too
    // short.
    ASSERT_EQ(layout.offsets.size(), std::min(c.withoutSpace.size(), DashLayout::kMaxDashes));
    // Runs over the expected offsets, so the long answers need list just their first two dashes.
    for (std::size_t i = 0; i < c.offsets.size(); ++i) EXPECT_FLOAT_EQ(layout.offsets[i], c.offsets[i]) << i;
  }
}

class GuessBoxTest : public KeyboardFixture {
 protected:
  // Tests begin with a round running and the keyboard up; one that needs it lowered does that
  // itself.
  GuessBoxTest() {
    startRound();
    raise();
  }

  // The cursor and the dashes are the guess group's bars, told apart by their width.
  [[nodiscard]] std::vector<engine::RectShape*> bars(float width) const {
    // Hidden bars are included, so callers can check visibility. The pointers are borrowed from
    // the group: fetch them again after a call that removes bars.
    std::vector<engine::RectShape*> out;
    for (const auto& child : box->guessGroup()->children()) {
      auto* bar = dynamic_cast<engine::RectShape*>(child.get());
      if (bar != nullptr && bar->width() == width) out.push_back(bar);
    }
    return out;
  }
  [[nodiscard]] engine::RectShape& cursor() const {
    const auto found = bars(35);
    // A fatal assertion cannot be used in a function that returns a value, so this one records the
    // failure and at(0) throws if no cursor exists. Call it only while the group holds a cursor.
    EXPECT_EQ(found.size(), 1U);
    return *found.at(0);
  }
  [[nodiscard]] std::vector<engine::Text*> texts() const {
    // Keeps the order of the group's children, so the latest text drawn while typing comes last.
    std::vector<engine::Text*> out;
    for (const auto& child : box->guessGroup()->children()) {
      if (auto* text = dynamic_cast<engine::Text*>(child.get())) out.push_back(text);
    }
    return out;
  }
  [[nodiscard]] engine::DisplayObject& inKeyboard(std::string_view label) const {
    for (const auto& child : group->children()) {
      if (child->label() == label) return *child;
    }
    // Records the failure and still has to return a reference, so it falls back to the first
    // child.
    ADD_FAILURE() << "no " << label;
    return *group->children().front();
  }
  void guess() { tapAt(centre(inKeyboard("guessup"))); }
  [[nodiscard]] long guessEvents() const {
    const auto names = events();
    return std::count(names.begin(), names.end(), "button_GuessBtn");
  }
  [[nodiscard]] std::vector<json> sent() const { return screen.client().sentOn(routes::kUserAnswer); }
  [[nodiscard]] float home() const {
    const auto look = box->selectedLook();
    // The x of an empty box's cursor: 100 left of the middle of the selected look. Typed text is
    // placed at this same x.
    return look->x() + look->width() / 2 - 100;
  }
};

// Typing adds one text object per key, holding the whole guess so far, and hides the one before.
// Back can then drop the last object and show its predecessor again. The cursor stands half the
// visible text's width plus 10 from home.
TEST_F(GuessBoxTest, EachKeyShowsTheWholeGuessWithTheCursorAfterItAndBackStepsBack) {
  EXPECT_TRUE(box->selectedLookShown());
  EXPECT_FLOAT_EQ(cursor().x(), home());
  tap("Q");
  tap("W");
  const auto shown = texts();
  ASSERT_EQ(shown.size(), 2U);
  EXPECT_EQ(shown[0]->text(), "Q");
  EXPECT_FALSE(shown[0]->visible());
  EXPECT_EQ(shown[1]->text(), "QW");
  EXPECT_TRUE(shown[1]->visible());
  EXPECT_FLOAT_EQ(shown[1]->x(), home());
  EXPECT_GT(shown[1]->width(), 0);
  EXPECT_FLOAT_EQ(cursor().x(), home() + shown[1]->width() / 2 + 10);

  tap(keys::kBack);
  ASSERT_EQ(texts().size(), 1U);
  EXPECT_TRUE(texts()[0]->visible());
  EXPECT_FLOAT_EQ(cursor().x(), home() + texts()[0]->width() / 2 + 10);
  EXPECT_EQ(state.pendingAnswer, "Q");
  tap(keys::kBack);
  tap(keys::kBack);  // nothing left: nothing happens
  EXPECT_TRUE(texts().empty());
  EXPECT_FLOAT_EQ(cursor().x(), home());
  EXPECT_EQ(state.pendingAnswer, "");
}

// The fifteenth key hides the cursor, and taking a key back does not return it: at fourteen keys
// it is still hidden. It comes back, at home, when the box clears after a guess.
TEST_F(GuessBoxTest, FifteenKeysHideTheCursorUntilTheBoxIsCleared) {
  for (int i = 0; i < 15; ++i) tap(i % 2 == 0 ? "A" : "B");
  EXPECT_FALSE(cursor().visible());
  tap("C");  // a sixteenth key: ignored
  EXPECT_EQ(box->typedGuessText().size(), 15U);
  tap(keys::kBack);
  EXPECT_EQ(box->typedGuessText().size(), 14U);
  EXPECT_FALSE(cursor().visible());
  guess();
  advance(GuessBox::kClearAfterGuessMs + 10);
  EXPECT_TRUE(cursor().visible());
  EXPECT_FLOAT_EQ(cursor().x(), home());
  EXPECT_TRUE(texts().empty());
}

TEST_F(GuessBoxTest, TheGuessButtonWithNothingTypedSendsLogsAndPlaysNothing) {
  // Drops sounds recorded before the tap, so the check below sees just those of the guess button.
  audio.played.clear();
  guess();
  advance(GuessBox::kClearAfterGuessMs + 10);
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(guessEvents(), 0);
  EXPECT_TRUE(audio.played.empty());
  EXPECT_EQ(box->typedGuessText(), "");
}

// The guess goes as typed, with the player's id and name; a guest, who has no name, goes by the id.
TEST_F(GuessBoxTest, TheGuessGoesAsTypedAndTheBoxClears50MsLater) {
  // A guest first: the name, once given, is never taken away.
  for (const std::optional<std::string>& name :
       {std::optional<std::string>(), std::optional<std::string>("Painter")}) {
    SCOPED_TRACE(name.value_or("guest"));
    if (name) screen.net.state.setUserName(name);
    // While this flag is false the keys type capitals, so "I" comes out large and the cap key
    // makes the following "c" small.
    state.capIs = false;
    tapKeys({"I", keys::kSpace, keys::kCap, "c"});
    guess();
    ASSERT_FALSE(sent().empty());
    // The loop sends twice in one fixture, so the newest body is the one for this name.
    const json body = sent().back();
    EXPECT_EQ(body.at("userAnswer"), "I c");
    EXPECT_EQ(body.at("username"), "player-1");
    EXPECT_EQ(body.at("user"), name.value_or("player-1"));
    EXPECT_EQ(body.size(), 5U);  // and the facade's version and platform
    // With a delay of 50 this stops at 30 ms, before the clear; the next 30 bring it to 60, just
    // past it.
    advance(GuessBox::kClearAfterGuessMs - 20);
    EXPECT_EQ(box->typedGuessText(), "I c");
    advance(30);
    EXPECT_EQ(box->typedGuessText(), "");
    EXPECT_EQ(state.pendingAnswer, "");
    EXPECT_TRUE(texts().empty());
    tap(keys::kCap);  // back to capitals
  }
  EXPECT_EQ(guessEvents(), 2);
  EXPECT_EQ(audio.times("chatsend.mp3"), 2);
}

// The tap is still logged as an event and the box still clears on its timer; only the sending is
// held back.
TEST_F(GuessBoxTest, AfterARightGuessKeysStillTypeButTheButtonSendsNothing) {
  state.guessedFlag = true;
  tapKeys({"O", "K"});
  EXPECT_EQ(box->typedGuessText(), "OK");
  guess();
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(guessEvents(), 1);
  advance(GuessBox::kClearAfterGuessMs + 10);
  EXPECT_EQ(box->typedGuessText(), "");
}

TEST_F(GuessBoxTest, AReplyNeverReopensGuessingAfterTheRightGuessWasReported) {
  tapKeys({"N", "O"});
  guess();
  // Lets the delayed clear pass first, so that it cannot wipe what is typed next.
  advance(100);
  state.guessedFlag = true;  // the round reports the right guess before the reply comes
  screen.client().answer(routes::kUserAnswer, {{"ans", "Wrong"}});
  EXPECT_TRUE(state.guessedFlag);

  // A "guessed" verdict empties what waits to be sent; any other leaves it.
  state.guessedFlag = false;
  tap("Y");
  guess();
  advance(100);
  tap("S");
  // A verdict that is not a string must be tolerated and treated like any other that is not
  // "guessed".
  screen.client().answer(routes::kUserAnswer, {{"ans", 3}});
  EXPECT_EQ(state.pendingAnswer, "S");
  tapKeys({"N", "O"});
  guess();
  advance(100);
  tap("T");
  screen.client().answer(routes::kUserAnswer, {{"ans", "guessed"}});
  EXPECT_EQ(state.pendingAnswer, "");
  // The drawn guess and the pending answer are separate: the verdict empties the second and leaves
  // the typed "T" in the box. It does not set guessedFlag either, which stays with the round.
  EXPECT_EQ(box->typedGuessText(), "T");
  EXPECT_FALSE(state.guessedFlag);
}

// The clear runs from the button tap, not from a reply, so a lost connection cannot leave old text
// in the box.
TEST_F(GuessBoxTest, OfflineTheGuessIsDroppedAndTheBoxStillClears) {
  screen.client().drop();
  tap("Z");
  guess();
  EXPECT_TRUE(sent().empty());
  advance(GuessBox::kClearAfterGuessMs + 10);
  EXPECT_EQ(box->typedGuessText(), "");
}

TEST_F(GuessBoxTest, AnEmojiKeyIsTypedAndDeletedWhole) {
  // The emoji and digit keys are on the other key page, so it has to be opened before they can be
  // tapped.
  tapAt(centre(keyboard->numbersButton()));
  tapKeys({"emoji6", "1", "emoji1"});
  EXPECT_EQ(box->typedGuessText(),
            "\u2764\uFE0F"
            "1"
            "\U0001F600");
  tapKeys({keys::kBack, keys::kBack});
  EXPECT_EQ(box->typedGuessText(), "\u2764\uFE0F");
  tap(keys::kBack);
  EXPECT_EQ(box->typedGuessText(), "");
}

TEST_F(GuessBoxTest, TheFirstHintEmptiesTheBoxAndLaysOutOneDashALetterWithAGapBetweenTheWords) {
  state.answerString = "ICE CREAM";
  tapKeys({"I", "C", "E"});
  // Besides emptying the box this rewrites state.answerString without its space and returns the
  // middle of the strip.
  const Vec2 middle = box->clearForHint();
  EXPECT_TRUE(texts().empty());
  EXPECT_EQ(state.pendingAnswer, "");
  EXPECT_TRUE(cursor().visible());
  guess();
  EXPECT_TRUE(sent().empty());  // what was typed is never sent

  EXPECT_EQ(state.answerString, "ICECREAM");
  // Dash positions are compared relative to the look's left edge, which makes them the offsets
  // from the layout test: 178, 268, then 366 after the word gap.
  const float left = box->selectedLook()->x();
  EXPECT_FLOAT_EQ(middle.x, left + box->selectedLook()->width() / 2);
  const auto dashes = bars(30);
  ASSERT_EQ(dashes.size(), 8U);
  EXPECT_FLOAT_EQ(dashes[0]->x() - left, 178);
  EXPECT_FLOAT_EQ(dashes[2]->x() - left, 268);
  EXPECT_FLOAT_EQ(dashes[3]->x() - left, 366);
  EXPECT_FLOAT_EQ(dashes[0]->y(), keyboard->baseY() - 265);

  // The third hint's letter stands on its dash; W and M a little further left.
  const auto at = box->revealLetter("R", 5);
  ASSERT_TRUE(at);
  EXPECT_FALSE(dashes[4]->visible());
  EXPECT_FLOAT_EQ(at->x, dashes[4]->x());
  EXPECT_EQ(texts().front()->text(), "R");
  EXPECT_FLOAT_EQ(box->revealLetter("M", 6)->x, dashes[5]->x() - 15);
  EXPECT_EQ(texts().size(), 1U);  // the new letter replaces the old
  EXPECT_FALSE(box->revealLetter("Q", 9));
  EXPECT_FALSE(box->revealLetter("Q", 0));

  // The player's right guess: the banner rises over the strip in place of the dashes.
  auto& banner = inKeyboard("wordguessedtxt");
  const float bannerY = banner.y();
  // Set to another mode so that the return to guessing below is a real change.
  state.keyboardMode = KeyboardMode::Chat;
  box->invisibleGuessingBox();
  EXPECT_TRUE(box->bannerShown());
  EXPECT_FLOAT_EQ(banner.y(), bannerY - 50);
  EXPECT_TRUE(bars(30).empty());
  EXPECT_TRUE(texts().empty());
  EXPECT_EQ(state.keyboardMode, KeyboardMode::Guess);
  // The rise is relative to where the banner stands, so a second call lifts it another 50.
  box->invisibleGuessingBox();
  EXPECT_FLOAT_EQ(banner.y(), bannerY - 100);
}

TEST_F(GuessBoxTest, TappingTheUnselectedLookTakesTheKeyboardBackToGuessingInCapitals) {
  state.keyboardMode = KeyboardMode::Chat;
  state.searchClosedFlag = false;
  box->createGuessCursor();
  EXPECT_FALSE(box->selectedLookShown());
  EXPECT_TRUE(box->unselectedLook()->visible());
  EXPECT_FALSE(cursor().visible());
  tapKeys({keys::kCap, keys::kCap});  // lower case, as a chat leaves it
  EXPECT_TRUE(keyShows("q"));

  tapAt(centre(box->unselectedLook()));
  EXPECT_TRUE(box->selectedLookShown());
  EXPECT_FALSE(box->unselectedLook()->visible());
  EXPECT_EQ(state.keyboardMode, KeyboardMode::Guess);
  EXPECT_TRUE(keyShows("Q"));
  EXPECT_FALSE(state.capIs);
  EXPECT_TRUE(state.searchClosedFlag);
  EXPECT_TRUE(cursor().visible());
  // The keyboard was already up, so nothing had to be shortened; the next test lowers it first and
  // counts one.
  EXPECT_EQ(shortened, 0);
}

TEST_F(GuessBoxTest, TappingTheSelectedLookRaisesTheKeyboardUnlessInputIsOff) {
  // Lowers the keyboard and waits for the move to end. keyBoardTransFlag is true while it is down
  // and turns false once the tap raises it.
  keyboard->keyBoardTransition(false);
  advance(250);
  state.keyboardMode = KeyboardMode::Search;
  state.disableFlag = true;
  tapAt(centre(box->selectedLook()));
  EXPECT_EQ(state.keyboardMode, KeyboardMode::Search);
  EXPECT_TRUE(state.keyBoardTransFlag);

  state.disableFlag = false;
  tapAt(centre(box->selectedLook()));
  EXPECT_EQ(state.keyboardMode, KeyboardMode::Guess);
  EXPECT_EQ(shortened, 1);
  EXPECT_FALSE(state.keyBoardTransFlag);
  EXPECT_TRUE(keyboard->switchGroup()->visible());
  EXPECT_TRUE(keyboard->plateImage()->visible());
}

TEST_F(GuessBoxTest, TheCursorBlinksUntilStoppedAndThenTurnsWhite) {
  auto& bar = cursor();
  advance(GuessBox::kBlinkMs * 1.5);  // towards 1, where it starts, then down
  const float low = bar.alpha();
  EXPECT_LT(low, 0.9f);
  box->changeTheCursorMotionAndColor(true);
  advance(GuessBox::kBlinkMs);
  // Stopping freezes the alpha where the blink had it instead of restoring full opacity.
  EXPECT_FLOAT_EQ(bar.alpha(), low);
  EXPECT_EQ(bar.style().fill, (Color{1, 1, 1, 1}));

  // Without a visible cursor the first dash blinks.
  state.answerString = "AB";
  box->clearForHint();
  // The reference was taken before clearForHint(), so this relies on that call keeping the same
  // cursor object.
  bar.setVisible(false);
  box->changeTheCursorMotionAndColor();
  const auto dashes = bars(30);
  ASSERT_EQ(dashes.size(), 2U);
  EXPECT_NE(dashes[0]->style().fill, (Color{1, 1, 1, 1}));
  advance(GuessBox::kBlinkMs * 1.5);
  EXPECT_LT(dashes[0]->alpha(), 0.9f);
  EXPECT_FLOAT_EQ(dashes[1]->alpha(), 1);
}

TEST_F(GuessBoxTest, TheRoundResetGivesAFreshGroupAndTheRebuildAfterItMakesNoCursor) {
  tapKeys({"A", "B"});
  const auto old = box->guessGroup();
  // The round's end: the keyboard is rebuilt first, and the guess group goes with its children.
  keyboard->removeKeyBoardComponents();
  keyboard->createKeyBoardUI(false, true);
  // The handle does not keep the group alive: it reads as empty once the rebuild has destroyed the
  // children. Code that holds one across a rebuild must test it or ask the box again.
  EXPECT_FALSE(old);
  box->deletePreviousDrawing();
  box->guessBackVisible();
  EXPECT_TRUE(box->guessGroup());
  // An empty group means no cursor yet, so cursor() must not be called until createGuessCursor()
  // has run.
  EXPECT_EQ(box->guessGroup()->count(), 0U);
  EXPECT_EQ(box->typedGuessText(), "");
  EXPECT_EQ(state.pendingAnswer, "");
  EXPECT_FALSE(box->selectedLook()->visible());
  EXPECT_FALSE(state.guessedFlag);

  // The next round's start.
  box->createGuessCursor();
  EXPECT_TRUE(box->selectedLookShown());
  // The fresh group has to hang under the rebuilt keyboard group, or its cursor and letters would
  // not be drawn with it.
  EXPECT_EQ(box->guessGroup()->parent(), group.get());
  box->showForRound();
  EXPECT_TRUE(inKeyboard("guessup").visible());
  box->hideButtonsForLeaderboard();
  EXPECT_FALSE(inKeyboard("guessup").visible());
}

}  // namespace
}  // namespace varnolo::game
