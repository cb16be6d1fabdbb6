#include <gtest/gtest.h>

#include <vector>

#include "engine/display/shapes.hpp"
#include "engine/widgets/scroll_view.hpp"
#include "widget_touches.hpp"

namespace varnolo::engine {
namespace {

constexpr int kRows = 10;
constexpr float kRowHeight = 100;

// A 400 by 400 list centred at (500, 500), so its viewport spans 300..700 both ways, with ten rows 100 high:
// it scrolls 600 at most.
class ScrollViewTest : public testing::WidgetFixture {
 protected:
  ScrollViewTest() {
    list = stage().insert(ScrollView::make(engine(), {.size = {400, 400}}));
    list->setPosition(500, 500);
    for (int i = 0; i < kRows; ++i) {
      auto row = list->content().add<RectShape>(Size{400, kRowHeight});
      row->setPosition(200, kRowHeight / 2 + kRowHeight * static_cast<float>(i));
      row->setTapListener([this, i](const TapEvent&) {
        tappedRows.push_back(i);
        return true;
      });
    }
    list->setScrollListener([this](const ScrollEvent& e) { phases.push_back(e.phase); });
  }
  [[nodiscard]] float scrolled() const { return list->contentPosition().y; }
  [[nodiscard]] int endings() const {
    return static_cast<int>(std::count(phases.begin(), phases.end(), ScrollPhase::Ended));
  }

  Handle<ScrollView> list;
  std::vector<int> tappedRows;
  std::vector<ScrollPhase> phases;
};

TEST_F(ScrollViewTest, TheContentFollowsTheFingerOnceItHasMovedPastTheThreshold) {
  press({500, 600}, {500, 595}, 1);
  EXPECT_EQ(scrolled(), 0);  // within the threshold
  touch(Phase::Moved, {500, 585});
  touch(Phase::Moved, {500, 485});
  EXPECT_FLOAT_EQ(scrolled(), -100);
  EXPECT_FLOAT_EQ(list->contentPosition().x, 0);  // vertical only
  advance(500);                                   // the finger rests, then lets go: no flick
  touch(Phase::Ended, {500, 485});
  EXPECT_FLOAT_EQ(scrolled(), -100);
  EXPECT_EQ(phases.front(), ScrollPhase::Began);
  EXPECT_EQ(phases.back(), ScrollPhase::Ended);
  EXPECT_TRUE(tappedRows.empty());
}

TEST_F(ScrollViewTest, AFlickGlidesOnAfterTheReleaseAndComesToRest) {
  drag({500, 650}, {500, 450}, 5);  // 200 units in five frames
  const float released = scrolled();
  EXPECT_TRUE(list->moving());
  advance(200);
  EXPECT_LT(scrolled(), released);
  advance(5000);
  EXPECT_FALSE(list->moving());
  const float rest = scrolled();
  EXPECT_GE(rest, -600);
  advance(1000);
  EXPECT_EQ(scrolled(), rest);
  EXPECT_EQ(endings(), 1);
  EXPECT_FALSE(engine().scheduler().hasFrameListeners());
}

TEST_F(ScrollViewTest, AFlickStopsAtTheEdge) {
  list->scrollTo({0, -550});
  phases.clear();
  drag({500, 650}, {500, 350}, 3);
  advance(3000);
  EXPECT_FLOAT_EQ(scrolled(), -600);
  EXPECT_EQ(endings(), 1);
}

TEST_F(ScrollViewTest, ContentDraggedPastAnEdgeEasesBack) {
  press({500, 400}, {500, 600}, 4);
  EXPECT_GT(scrolled(), 0);    // stretched
  EXPECT_LT(scrolled(), 190);  // but less than the finger went
  advance(300);
  touch(Phase::Ended, {500, 600});
  advance(400);
  EXPECT_FLOAT_EQ(scrolled(), 0);
  EXPECT_FALSE(list->moving());
}

TEST_F(ScrollViewTest, WithoutBounceTheContentStopsAtTheEdge) {
  auto stiff = stage().insert(ScrollView::make(engine(), {.size = {400, 400}, .bounce = false}));
  stiff->setPosition(1400, 500);
  stiff->content().add<RectShape>(Size{400, 800})->setPosition(200, 400);
  press({1400, 400}, {1400, 600}, 4);
  EXPECT_FLOAT_EQ(stiff->contentPosition().y, 0);
}

TEST_F(ScrollViewTest, TheWheelScrollsWithinTheLimits) {
  engine().touches().wheel({500, 500}, 1);  // towards the top, already there
  EXPECT_EQ(scrolled(), 0);
  engine().touches().wheel({500, 500}, -1);
  EXPECT_FLOAT_EQ(scrolled(), -ScrollView::kWheelStep);
  for (int i = 0; i < 10; ++i) engine().touches().wheel({500, 500}, -1);
  EXPECT_FLOAT_EQ(scrolled(), -600);
  engine().touches().wheel({1500, 500}, 1);  // not over the view
  EXPECT_FLOAT_EQ(scrolled(), -600);
}

TEST_F(ScrollViewTest, ScrollToGlidesToTheTargetInTheGivenTime) {
  list->scrollTo({0, -300}, 500);
  advance(250);
  EXPECT_LT(scrolled(), 0);
  EXPECT_GT(scrolled(), -300);
  advance(250 + Engine::kFrameMs);  // the frame at or after the end
  EXPECT_FLOAT_EQ(scrolled(), -300);
  EXPECT_FALSE(list->moving());
  EXPECT_EQ(endings(), 1);

  list->scrollTo({0, -5000}, 0);  // beyond the end: to the end
  EXPECT_FLOAT_EQ(scrolled(), -600);
  list->scrollToEdge(ScrollEdge::Top, 300);
  advance(300 + Engine::kFrameMs);
  EXPECT_FLOAT_EQ(scrolled(), 0);
}

TEST_F(ScrollViewTest, ARowIsTappedOnlyByATouchThatStaysPut) {
  tap({500, 460});  // the second row
  EXPECT_EQ(tappedRows, (std::vector<int>{1}));
  drag({500, 460}, {500, 445}, 2);  // past the axis threshold, within the tap slop
  EXPECT_EQ(tappedRows, (std::vector<int>{1}));
}

TEST_F(ScrollViewTest, RowsOutsideTheViewportAreNotHit) {
  list->scrollTo({0, -200});
  tap({500, 250});  // above the viewport, where the first rows now lie
  tap({500, 750});  // below it, where rows 6 and 7 lie before they scroll in
  EXPECT_TRUE(tappedRows.empty());
  tap({500, 350});
  EXPECT_EQ(tappedRows, (std::vector<int>{2}));
}

TEST_F(ScrollViewTest, RowsWhollyOutsideTheViewportAreNotDrawn) {
  const auto trianglesDrawn = [this] {
    engine().render(true);
    return graphics_.stats().triangles;
  };
  // Rows 0 to 4 touch the viewport (row 4 only at its lower edge); the other five lie below it.
  const int allRows = trianglesDrawn();
  std::vector<std::shared_ptr<DisplayObject>> below(list->content().children().begin() + 5,
                                                    list->content().children().end());
  for (const auto& row : below) row->setVisible(false);
  const int visibleRows = trianglesDrawn();
  EXPECT_GT(visibleRows, 0);
  EXPECT_EQ(allRows, visibleRows);
  // Scrolled to the end, rows 5 to 9 show (row 5 only at its upper edge) and the first five are left out.
  for (const auto& row : below) row->setVisible(true);
  list->scrollTo({0, -600});
  EXPECT_EQ(trianglesDrawn(), visibleRows);
}

TEST_F(ScrollViewTest, ANewSizeMovesTheViewportAndItsClip) {
  list->setSize({400, 200});  // the viewport now spans 400..600 down
  EXPECT_EQ(list->contentBounds(), (Rect{300, 400, 400, 200}));
  tap({500, 350});
  tap({500, 650});
  EXPECT_TRUE(tappedRows.empty());
  tap({500, 450});
  EXPECT_EQ(tappedRows, (std::vector<int>{0}));
  EXPECT_FLOAT_EQ(list->scrollLimit().y, -800);
}

TEST_F(ScrollViewTest, ADragTakesTheTouchFromAButtonInTheContent) {
  auto heart = list->content().insert(button("heart"));
  heart->setPosition(200, 250);
  std::vector<ButtonPhase> pressed;
  heart->setOnEvent([&](ButtonPhase p) { pressed.push_back(p); });

  press({500, 550}, {500, 500}, 3);
  EXPECT_EQ(pressed, (std::vector{ButtonPhase::Pressed, ButtonPhase::Cancelled}));
  EXPECT_LT(scrolled(), 0);
  EXPECT_EQ(engine().stage().focus().get(), list.get());
  touch(Phase::Ended, {500, 500});
  EXPECT_EQ(pressed.size(), 2u);

  // Across the list's axis the drag stays the button's.
  advance(5000);
  pressed.clear();
  heart->setPosition(200, -scrolled() + 250);
  drag({500, 550}, {560, 550}, 3);
  EXPECT_EQ(pressed, (std::vector{ButtonPhase::Pressed, ButtonPhase::Released}));
}

TEST_F(ScrollViewTest, AFingerCatchesAFlickWithoutPressingTheRowsButton) {
  auto heart = list->content().insert(button("heart"));
  heart->setPosition(200, 650);
  int presses = 0;
  heart->setOnPress([&] { ++presses; });
  drag({500, 690}, {500, 400}, 3);
  advance(Engine::kFrameMs * 2);
  ASSERT_TRUE(list->moving());
  const Rect at = heart->contentBounds();
  ASSERT_GT(at.bottom(), 300);  // still in the viewport
  const Vec2 onHeart{at.x + at.width / 2, std::max(at.y, 300.f) + 5};
  touch(Phase::Began, onHeart);
  EXPECT_FALSE(list->moving());
  EXPECT_EQ(presses, 1);  // pressed and at once cancelled
  const float caught = scrolled();
  advance(500);
  EXPECT_EQ(scrolled(), caught);
  touch(Phase::Ended, onHeart);
  EXPECT_FALSE(heart->pressed());
}

TEST_F(ScrollViewTest, ANestedViewPassesADragOnTheOtherAxisToTheViewAroundIt) {
  // The first row holds a strip that scrolls sideways over 1200 units.
  auto strip = list->content().insert(
      ScrollView::make(engine(), {.size = {400, 100}, .horizontal = true, .vertical = false}));
  strip->setPosition(200, 50);
  for (int i = 0; i < 6; ++i) {
    auto tile = strip->content().add<RectShape>(Size{200, 100});
    tile->setPosition(100 + 200 * static_cast<float>(i), 50);
  }

  drag({500, 350}, {500, 250}, 4);  // up, starting on the strip
  advance(3000);
  EXPECT_LT(scrolled(), -50);
  EXPECT_EQ(strip->contentPosition().x, 0);

  list->scrollTo({0, 0});
  drag({600, 350}, {400, 350}, 4);  // sideways on the strip
  advance(3000);
  EXPECT_LT(strip->contentPosition().x, -150);
  EXPECT_EQ(scrolled(), 0);
}

TEST_F(ScrollViewTest, RemovingTheViewFromItsOwnScrollListenerIsSafe) {
  list->setScrollListener([this](const ScrollEvent& e) {
    if (e.phase == ScrollPhase::Moved) list->removeFromParent();
  });
  drag({500, 650}, {500, 450}, 3);
  advance(1000);
  EXPECT_FALSE(list.alive());

  auto other = stage().insert(ScrollView::make(engine(), {.size = {400, 400}}));
  other->setPosition(500, 500);
  other->content().add<RectShape>(Size{400, 2000})->setPosition(200, 1000);
  other->setScrollListener([other](const ScrollEvent& e) {
    if (e.phase == ScrollPhase::Ended) other->removeFromParent();
  });
  drag({500, 650}, {500, 450}, 3);  // removed when its flick ends, from a frame listener
  advance(5000);
  EXPECT_FALSE(other.alive());
}

}  // namespace
}  // namespace varnolo::engine
