/*
 * Checks the two notices for messages that arrive while the friends panel is closed: a badge with
 * the number of unread ones, and short-lived bubbles beside the tab. The badge is driven by the
 * panel's flags in RoundUiState, which the test sets by hand. The bubbles depend on timers and on
 * their panel group, so those tests advance the fixture's clock and read the group's children.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/display/image.hpp"
#include "engine/text/text.hpp"
#include "game/friends/panel_notices.hpp"
#include "game/round/screen_fixture.hpp"

namespace varnolo::game {
namespace {

using testing::ScreenFixture;

TEST(UnreadBadgeTest, CountsWhileClosedDropsWhileOpenAndTheCloseButtonShowsZeroKeepingTheCount) {
  ScreenFixture screen;
  RoundUiState state;
  UnreadBadge badge(*screen.context, state);
  badge.add();  // no badge yet: counted, nothing shown
  badge.createMainNotification();
  // Making the badge starts the count afresh, so the message from before is no longer in it.
  EXPECT_EQ(badge.count(), 0);
  EXPECT_FALSE(badge.shown());

  badge.add();
  badge.add();
  EXPECT_TRUE(badge.shown());
  EXPECT_EQ(badge.text(), "2");

  badge.hideShowingZero();
  EXPECT_FALSE(badge.shown());
  EXPECT_EQ(badge.text(), "0");
  // Only the text says 0. The two messages are still counted, which is why the next one shows 3.
  EXPECT_EQ(badge.count(), 2);
  badge.add();
  EXPECT_EQ(badge.text(), "3");

  // Open panel: the count goes, the badge keeps its visibility.
  state.openSlideFlag = false;
  state.closeSlideFlag = true;
  badge.add();
  EXPECT_EQ(badge.count(), 0);
  EXPECT_EQ(badge.text(), "");
  EXPECT_TRUE(badge.shown());
  // Opening: neither flag says closed, so it is not counted either.
  state.closeSlideFlag = false;
  badge.add();
  EXPECT_EQ(badge.count(), 0);

  state.openSlideFlag = true;
  badge.add();
  badge.hideMainNotification();
  EXPECT_FALSE(badge.shown());
  EXPECT_EQ(badge.count(), 0);
  EXPECT_EQ(badge.text(), "");

  // After this there is no badge object, and a further message must be harmless.
  badge.remove();
  badge.add();
  EXPECT_FALSE(badge.shown());
}

// The width is 62 plus 15 for each byte kept, without the dots: "Hey" gives 62 + 45 = 107 and ten
// bytes give 212. Dots are added from ten bytes on, even if nothing was cut, as "abcdefghij"
// shows.
TEST(OutsideBubblesTest, TextIsCutAtWholeCharactersWithinTenBytesAndSetsTheWidth) {
  struct Case {
    std::string message;
    std::string shown;
    float width;
  };
  const std::string emoji = "\xF0\x9F\x98\x80";  // four bytes
  const Case cases[] = {
      {"Hey", "Hey", 107},
      {"Hello there!", "Hello ther..", 212},
      {"abcdefghij", "abcdefghij..", 212},
      {"abcdefghi", "abcdefghi", 197},
      // The emoji would end at byte 12: it goes whole, and the cut shows.
      {"abcdefgh" + emoji, "abcdefgh..", 182},
      {"ab" + emoji + emoji, "ab" + emoji + emoji + "..", 212},
      {"", "", 62},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OutsideBubbles::bubbleText(c.message), c.shown) << c.message;
    EXPECT_FLOAT_EQ(OutsideBubbles::bubbleWidth(c.message), c.width) << c.message;
  }
}

// The point given to the bubbles is the right edge, x 1880, and the height, y 100, of the newest
// one.
struct BubbleFixture : ::testing::Test {
  BubbleFixture()
      : panel(screen.stage().add<engine::Group>()), bubbles(*screen.context, panel, {1880, 100}) {}

  // The bubble images of the panel group, oldest first, as (text shown, y).
  [[nodiscard]] std::vector<std::pair<std::string, float>> shown() const {
    std::vector<std::pair<std::string, float>> texts;
    for (const auto& child : panel->children()) {
      // Each bubble has one text in the group, so the texts alone tell which bubbles are left.
      if (const auto* text = dynamic_cast<const engine::Text*>(child.get())) {
        texts.emplace_back(text->text(), text->y());
      }
    }
    return texts;
  }
  [[nodiscard]] std::size_t images() const {
    std::size_t n = 0;
    for (const auto& child : panel->children()) {
      if (child->label() == "chatbubble") ++n;
    }
    return n;
  }

  ScreenFixture screen;
  // Declared before bubbles, which is constructed from it.
  engine::Handle<engine::Group> panel;
  OutsideBubbles bubbles;
};

TEST_F(BubbleFixture, ABubbleStandsBesideTheTabBehindThePanelsContentWithTheSendersLetter) {
  // Added first, yet the bubble is expected at the front of the children, so it must be inserted
  // behind what is there.
  panel->add<engine::Group>();  // the panel's own content
  bubbles.show("Hey", "zoe", "u1", 1);
  ASSERT_EQ(bubbles.count(), 1U);
  const auto& children = panel->children();
  const auto* bubble = dynamic_cast<const engine::Image*>(children.front().get());
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(bubble->label(), "chatbubble");
  EXPECT_FLOAT_EQ(bubble->width(), 107);
  EXPECT_FLOAT_EQ(bubble->contentBounds().x + bubble->contentBounds().width, 1880);
  EXPECT_FLOAT_EQ(bubble->y(), 100);
  bool letter = false;
  // The letter is the sender's first, made a capital: "zoe" gives Z.
  for (const auto& child : children) letter = letter || child->label() == "profilepicZ";
  EXPECT_TRUE(letter);
  EXPECT_EQ(shown(), (std::vector<std::pair<std::string, float>>{{"Hey", 100}}));
}

TEST_F(BubbleFixture, AtMostThreeNewestOnTopAndEachTimerTakesTheOldestLeft) {
  bubbles.show("one", "a", "a", 1);
  screen.advance(1000);
  bubbles.show("two", "b", "b", 1);
  bubbles.show("three", "c", "c", 1);
  bubbles.show("four", "d", "d", 1);  // the first goes at once
  EXPECT_EQ(bubbles.count(), 3U);
  EXPECT_EQ(images(), 3U);
  // The newest stands at y 100 and each older one 100 further down.
  EXPECT_EQ(shown(),
            (std::vector<std::pair<std::string, float>>{{"two", 300}, {"three", 200}, {"four", 100}}));

  // The first bubble's timer takes the oldest remaining one early.
  screen.advance(4000 + 50);
  EXPECT_EQ(shown(), (std::vector<std::pair<std::string, float>>{{"three", 200}, {"four", 100}}));
  // The clock now stands at 6050 ms, and the timers of the three later bubbles, started at 1000,
  // have run. Two bubbles were left for them, so the last timer meets an empty list.
  screen.advance(1000);
  EXPECT_EQ(bubbles.count(), 0U);
  EXPECT_EQ(images(), 0U);
  screen.advance(OutsideBubbles::kLifeMs);  // the fourth timer finds nothing
  EXPECT_EQ(bubbles.count(), 0U);
}

TEST_F(BubbleFixture, NothingOnceThePanelIsGone) {
  bubbles.show("one", "a", "a", 1);
  // The bubble's timer is still pending and runs without its group.
  panel->removeFromParent();
  screen.advance(OutsideBubbles::kLifeMs + 50);
  // The number itself does not matter here, only that a bubble for a missing panel adds nothing.
  const std::size_t before = bubbles.count();
  bubbles.show("two", "b", "b", 1);
  EXPECT_EQ(bubbles.count(), before);
}

}  // namespace
}  // namespace varnolo::game
