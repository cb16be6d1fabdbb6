/*
 * Feeds touches, moves and one window pointer event into the engine and checks which display
 * objects hear them, in what order and for how long. Most tests put shapes on the fixture's stage,
 * attach listeners that write to a log or vector, send phases through the touch router and compare
 * what was written. A listener's or interceptor's return value steers the route: true takes the
 * touch, false lets it go on. One test sends nothing and instead counts the storage still held for
 * owners that have ended.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/group.hpp"
#include "engine/display/shapes.hpp"
#include "support/engine_fixture.hpp"

namespace varnolo::engine {
namespace {

class TouchRouterTest : public testing::EngineFixture {
 protected:
  // Boxes are centred on `at`: one placed at x 100 covers 50 to 150. The listener keeps its own
  // copy of the name, and logs at Began alone, so a tap adds at most one entry for each box
  // although Ended is sent too.
  Handle<RectShape> box(const std::string& name, Vec2 at, bool handles) {
    auto b = stage().add<RectShape>(Size{100, 100});
    b->setPosition(at.x, at.y);
    b->setTouchListener([this, name, handles](const TouchEvent& e) {
      if (e.phase == TouchEvent::Phase::Began) log.push_back(name);
      return handles;
    });
    return b;
  }
  void tap(Vec2 at) {
    engine().touches().touch(TouchEvent::Phase::Began, at);
    engine().touches().touch(TouchEvent::Phase::Ended, at);
  }
  std::vector<std::string> log;
};

// The tap at x 130 lies inside all three boxes (50 to 150, 70 to 170, 90 to 190), so only the
// order and the return values decide the log. The box added last is asked first.
TEST_F(TouchRouterTest, TouchGoesFrontToBackUntilOneHandlesIt) {
  box("back", {100, 100}, true);
  box("middle", {120, 100}, false);
  box("front", {140, 100}, false);
  tap({130, 100});
  EXPECT_EQ(log, (std::vector<std::string>{"front", "middle", "back"}));
}

TEST_F(TouchRouterTest, InvisibleObjectsAreMissedUnlessHitTestable) {
  auto hidden = box("hidden", {100, 100}, true);
  hidden->setVisible(false);
  tap({100, 100});
  EXPECT_TRUE(log.empty());
  hidden->setHitTestable(true);
  tap({100, 100});
  EXPECT_EQ(log, (std::vector<std::string>{"hidden"}));
}

TEST_F(TouchRouterTest, FocusSendsEveryPhaseToTheFocusedObject) {
  auto a = box("a", {100, 100}, true);
  std::vector<TouchEvent::Phase> phases;
  // This replaces the listener that `box` installed, so nothing goes to `log` here.
  a->setTouchListener([&](const TouchEvent& e) {
    phases.push_back(e.phase);
    return true;
  });
  engine().touches().touch(TouchEvent::Phase::Began, {100, 100});
  // The focus is set between Began and Moved. Without it the later phases at (900, 900) would lie
  // far outside the box, which ends at 150.
  engine().stage().setFocus(a.lock());
  engine().touches().touch(TouchEvent::Phase::Moved, {900, 900});  // far outside: still delivered
  engine().touches().touch(TouchEvent::Phase::Ended, {900, 900});
  EXPECT_EQ(phases.size(), 3u);
}

TEST_F(TouchRouterTest, TapFiresOnlyWhenTheTouchStaysPut) {
  auto b = stage().add<RectShape>(Size{400, 400});
  b->setPosition(500, 500);
  int taps = 0;
  // The increment makes the result true, so the listener both counts the tap and reports it as
  // handled.
  b->setTapListener([&](const TapEvent&) { return ++taps > 0; });
  tap({500, 500});
  EXPECT_EQ(taps, 1);
  engine().touches().touch(TouchEvent::Phase::Began, {500, 500});
  // The box covers 300 to 700, so this move of 100 units never leaves it, and the touch ends where
  // it began. The travel in between is what rules the tap out.
  engine().touches().touch(TouchEvent::Phase::Moved, {600, 500});
  engine().touches().touch(TouchEvent::Phase::Ended, {500, 500});
  EXPECT_EQ(taps, 1);
}

TEST_F(TouchRouterTest, AfterATakeOverOnlyTheTakersOwnLaterInterceptorsWatchOn) {
  using Phase = TouchEvent::Phase;
  auto outer = stage().add<Group>();
  auto inner = outer->add<Group>();
  auto row = inner->add<RectShape>(Size{100, 100});
  row->setPosition(100, 100);
  std::vector<Phase> rowSaw;
  row->setTouchListener([&](const TouchEvent& e) {
    rowSaw.push_back(e.phase);
    return true;
  });
  std::vector<Phase> outerSaw;
  std::vector<Phase> laterSaw;
  // Builds an interceptor that records and never takes the touch. It holds a reference to the
  // vector, so the vector must live for as long as touches are sent.
  const auto watch = [](std::vector<Phase>& into) {
    return [&into](const TouchEvent& e) {
      into.push_back(e.phase);
      return false;
    };
  };
  auto& touches = engine().touches();
  touches.addInterceptor(outer.lock(), watch(outerSaw));
  // The first of the inner group's interceptors takes the touch at its first move.
  touches.addInterceptor(inner.lock(), [](const TouchEvent& e) { return e.phase == Phase::Moved; });
  touches.addInterceptor(inner.lock(), watch(laterSaw));

  // Began reaches the row and all the interceptors. At the first Moved the taker answers true
  // before the outer group is asked, so the outer group hears no more and the row gets Cancelled.
  // The watcher behind the taker misses that move, then hears the second Moved and Ended.
  touches.touch(Phase::Began, {100, 100});
  touches.touch(Phase::Moved, {100, 150});
  touches.touch(Phase::Moved, {400, 150});
  touches.touch(Phase::Ended, {400, 150});
  EXPECT_EQ(rowSaw, (std::vector<Phase>{Phase::Began, Phase::Cancelled}));
  EXPECT_EQ(laterSaw, (std::vector<Phase>{Phase::Began, Phase::Moved, Phase::Ended}));
  EXPECT_EQ(outerSaw, (std::vector<Phase>{Phase::Began}));
}

// Counts the blocks of the objects it makes that are still held, by the object or by a weak reference to it.
template <class T>
struct CountingAllocator {
  using value_type = T;
  explicit CountingAllocator(int& count) : live(&count) {}
  // `allocate_shared` rebinds the allocator to its own block type, so the counter's address must
  // carry over or the blocks would be counted elsewhere.
  template <class U>
  CountingAllocator(const CountingAllocator<U>& other) : live(other.live) {}  // NOLINT: rebinding
  // Counts blocks and not elements: each call adds one whatever `n` is.
  T* allocate(std::size_t n) {
    ++*live;
    return std::allocator<T>{}.allocate(n);
  }
  void deallocate(T* p, std::size_t n) {
    --*live;
    std::allocator<T>{}.deallocate(p, n);
  }
  bool operator==(const CountingAllocator& other) const { return live == other.live; }
  int* live;
};

// A listener ends with its owner even when no touch or wheel comes after: a round builds scroll views by the
// hundred, and the storage of every one of them stayed held by the router's reference to its owner.
TEST_F(TouchRouterTest, ListenersOfEndedOwnersLetTheirStorageGo) {
  static int live;  // outlives the router, which holds the last owner's block until the fixture ends
  // A static keeps its value when the test is repeated in one process, so the count starts again
  // here.
  live = 0;
  auto& touches = engine().touches();
  for (int i = 0; i < 50; ++i) {
    // Object and control block share one allocation, so a weak reference alone keeps the whole
    // block. The owner itself ends with each turn of the loop; a router that dropped nothing would
    // leave `live` at 50.
    auto owner = std::allocate_shared<Group>(CountingAllocator<Group>(live));
    touches.addInterceptor(owner, [](const TouchEvent&) { return false; });
    touches.addWheelListener(owner, [](Vec2, float) { return false; });
  }
  EXPECT_LE(live, 1) << "blocks of ended owners still held";
}

TEST_F(TouchRouterTest, WindowPixelsMapToContentUnitsThroughTheLetterbox) {
  graphics_.setDrawableSize({960, 540});
  engine().resize({960, 540});
  box("b", {200, 200}, true);
  // The pointer arrives in window pixels. Pixel 100 must map to somewhere in the box's 150 to 250
  // content units; used unmapped, it would miss.
  engine().handle(platform::PointerEvent{platform::PointerEvent::Phase::Began, 100, 100});
  EXPECT_EQ(log, (std::vector<std::string>{"b"}));
}

}  // namespace
}  // namespace varnolo::engine
