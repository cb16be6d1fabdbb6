/*
 * Checks the bar of gift hearts: its icons, the gift box that shakes, and the countdown that
 * refills it. A test stores a heart count and a refill time in the player state, builds the bar
 * from them and advances the clock. It then compares what is displayed with what has been written
 * back to the player state. The bar has to be cleared before it can be built a second time.
 */
#include "game/hearts/heart_bar.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "game/account/player_state.hpp"
#include "game/round/screen_fixture.hpp"

namespace varnolo::game::testing {
namespace {

class HeartBarTest : public ::testing::Test {
 protected:
  // The stage owns the parent group and the raw pointer just refers to it, so the screen must be
  // declared before both the pointer and the bar.
  HeartBarTest() : parent_(screen_.stage().add<engine::Group>().get()), bar_(*screen_.context) {}

  [[nodiscard]] PlayerState& player() { return screen_.net.state; }
  // The player state is filled in before the bar is created, because the bar takes its hearts and
  // its time from there.
  void build(std::optional<std::int64_t> count, std::optional<std::int64_t> refill) {
    player().setGiftHeartsLeft(count);
    player().setHeartRefillSeconds(refill);
    ASSERT_TRUE(bar_.createHeartBar(*parent_, kX, kY));
  }
  // Valid only while a bar is built: the table is null once the bar has been cleared.
  [[nodiscard]] const HeartBar::Record& record() const { return *bar_.heartBarTableUI(); }
  [[nodiscard]] std::size_t iconsShown() const {
    std::size_t shown = 0;
    // The list may still hold handles of removed icons, so its size is not the number on screen.
    for (const auto& heart : record().hearts) shown += heart.alive() ? 1 : 0;
    return shown;
  }
  [[nodiscard]] engine::Text& text() const { return *record().noHeartsText.lock(); }

  static constexpr float kX = 700;
  static constexpr float kY = 60;
  ScreenFixture screen_;
  engine::Group* parent_;
  HeartBar bar_;
};

TEST_F(HeartBarTest, AFullBarShowsTenOverlappingHeartsAndAWigglingGiftBox) {
  build(10, std::nullopt);
  ASSERT_EQ(record().hearts.size(), 10U);
  const auto& hearts = record().hearts;
  // Icons start 40 to the right of the bar, here at 740, and each later one overlaps its neighbour
  // by 3.
  EXPECT_FLOAT_EQ(hearts[0]->x(), kX + 40);
  for (std::size_t i = 1; i < hearts.size(); ++i) {
    EXPECT_FLOAT_EQ(hearts[i]->x(), hearts[i - 1]->x() + hearts[i - 1]->width() - 3) << i;
  }
  EXPECT_TRUE(record().heartBox->visible());
  EXPECT_FALSE(text().visible());
  EXPECT_FALSE(bar_.counting());
  EXPECT_EQ(bar_.group()->parent(), parent_);
  // A second build on the same object builds nothing.
  EXPECT_FALSE(bar_.createHeartBar(*parent_, 0, 0));
  EXPECT_EQ(record().hearts.size(), 10U);

  // Each period the box tilts five times within its first 800 ms and is straight again for the rest.
  int tilts = 0;
  bool tilted = false;
  // One period plus a second is long enough to see one complete shake, but not a second one.
  for (double t = 0; t < HeartBar::kShakePeriodMs + 1000; t += engine::Engine::kFrameMs) {
    screen_.advance(engine::Engine::kFrameMs);
    const bool now = record().heartBox->rotation() == 10;
    // Counts the frames where a tilt begins, so a tilt held over several frames counts once.
    tilts += now && !tilted ? 1 : 0;
    tilted = now;
  }
  EXPECT_EQ(tilts, 5);
  EXPECT_FLOAT_EQ(record().heartBox->rotation(), 0);
}

// The server's count is shown only as far as the bar has room: a full allowance.
TEST_F(HeartBarTest, MoreGiftHeartsThanAFullAllowanceShowTenIcons) {
  // 11 is the first count over the limit; 2^40 does not fit in 32 bits, so a narrowed count would
  // show up here.
  for (const std::int64_t count : {std::int64_t{11}, std::int64_t{1} << 40}) {
    SCOPED_TRACE(count);
    bar_.clear();
    build(count, std::nullopt);
    EXPECT_EQ(record().hearts.size(), static_cast<std::size_t>(HeartBar::kFullHearts));
  }
}

TEST_F(HeartBarTest, ABarWithNoHeartLeftCountsDownAndADueRefillComesAfterOneSecond) {
  build(-1, 0);
  EXPECT_TRUE(record().hearts.empty());
  EXPECT_FALSE(record().heartBox->visible());
  EXPECT_TRUE(text().visible());
  EXPECT_TRUE(bar_.counting());
  // Hidden before the refill, to see that rebuilding the icons does not bring the group back.
  bar_.group()->setVisible(false);

  screen_.advance(HeartBar::kTickMs + 10);
  EXPECT_EQ(player().giftHeartsLeft(), 10);
  EXPECT_EQ(player().heartRefillSeconds(), 0);
  EXPECT_EQ(iconsShown(), 10U);
  EXPECT_FALSE(text().visible());
  EXPECT_FALSE(bar_.getTheRemainTime());
  EXPECT_FALSE(bar_.counting());
  // The rebuilt bar stays in the same, still hidden, group.
  EXPECT_FALSE(bar_.group()->visible());
  EXPECT_EQ(bar_.group()->parent(), parent_);
}

TEST_F(HeartBarTest, TheCountdownStartsFromTheStoredTimeWithinItsLimits) {
  struct Case {
    std::optional<std::int64_t> stored;
    std::string firstTick;
    std::int64_t storedAfterTick;
  };
  // Times up to 1000 s are taken as stored, while an unset or larger one starts from 300 s. The
  // text shows the time after the first tick: 1000 becomes 999, which is 16 * 60 + 39.
  const Case cases[] = {
      {std::nullopt, "Refreshes in 4m 59s", 299},
      {1001, "Refreshes in 4m 59s", 299},
      {1000, "Refreshes in 16m 39s", 999},
      {8, "Refreshes in 0m 07s", 7},
  };
  build(-1, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstTick);
    player().setHeartRefillSeconds(c.stored);
    // Stops the countdown of the build or of the previous case, which would otherwise go on
    // ticking during this one.
    bar_.clearTimer();
    EXPECT_FALSE(bar_.getTheRemainTime());
    bar_.startTimerForNoHearts();
    // An unset time is stored as the full wait at once.
    if (!c.stored) {
      EXPECT_EQ(player().heartRefillSeconds(), 300);
    }
    screen_.advance(HeartBar::kTickMs);
    EXPECT_EQ(text().text(), c.firstTick);
    EXPECT_EQ(player().heartRefillSeconds(), c.storedAfterTick);
    EXPECT_EQ(bar_.getTheRemainTime(), c.storedAfterTick);
  }
}

TEST_F(HeartBarTest, ACountdownStartedWithHeartsLeftRunsUnseenAndStillRefills) {
  // Two seconds take two ticks: the first shows 1 s left, the second refills the bar and runs the
  // callback.
  build(3, 2);
  bool refilled = false;
  bar_.startTimerForNoHearts([&] { refilled = true; });
  screen_.advance(HeartBar::kTickMs + 10);
  EXPECT_FALSE(text().visible());
  EXPECT_EQ(text().text(), "Refreshes in 0m 01s");
  EXPECT_FALSE(refilled);
  screen_.advance(HeartBar::kTickMs);
  EXPECT_TRUE(refilled);
  EXPECT_EQ(iconsShown(), 10U);
  EXPECT_EQ(player().giftHeartsLeft(), 10);
}

TEST_F(HeartBarTest, ClearRemovesTheBarButKeepsItsGroupAndStopsTheCountdown) {
  build(-1, 100);
  const auto group = bar_.group();
  bar_.clear();
  EXPECT_EQ(bar_.heartBarTableUI(), nullptr);
  EXPECT_EQ(group->count(), 0U);
  EXPECT_FALSE(bar_.counting());
  // A countdown still running would have lowered the stored 100 to 97.
  screen_.advance(3 * HeartBar::kTickMs);
  EXPECT_EQ(player().heartRefillSeconds(), 100);
  // Once cleared it can be built again, in the same group.
  EXPECT_TRUE(bar_.createHeartBar(*parent_, kX, kY));
  EXPECT_EQ(bar_.group(), group);
}

TEST_F(HeartBarTest, ABlinkFadesFiveTimesAndEndsDimmed) {
  build(0, 100);
  auto blinking = record().heartBarBlinking.lock();
  bar_.counter = 0;
  bar_.fadeInOut(blinking, 100);
  // Five fades out and four back in: 900 ms, and a frame's wait at the end of each.
  bool cameBack = false;
  for (int frame = 0; frame < 45; ++frame) {
    screen_.advance(engine::Engine::kFrameMs);
    // Alpha is sampled once a frame, so the peak of a fade may fall between two samples; hence 0.9
    // and not 1.
    cameBack = cameBack || blinking->alpha() > 0.9f;
  }
  EXPECT_TRUE(cameBack);
  EXPECT_FLOAT_EQ(blinking->alpha(), HeartBar::kDimmedAlpha);
  // The counter has gone up once for each of the four fades back in.
  EXPECT_EQ(bar_.counter, 4);
  // Another second, to show that the blinking has really ended.
  screen_.advance(1000);
  EXPECT_FLOAT_EQ(blinking->alpha(), HeartBar::kDimmedAlpha);
}

}  // namespace
}  // namespace varnolo::game::testing
