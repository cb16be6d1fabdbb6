#include "game/round/drawing_replayer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "game/round/stroke_painter.hpp"
#include "platform/desktop/sdl_image_codec.hpp"
#include "platform/desktop/sdl_window.hpp"
#include "support/engine_fixture.hpp"

namespace varnolo::game {
namespace {

using Kind = DrawingPoint::Kind;

constexpr Size kView{1920, 1080};

// Plain dots along a row: point i lies at x = i, so what was played says which point it was.
std::vector<DrawingPoint> row(std::int64_t n) {
  std::vector<DrawingPoint> points;
  points.reserve(static_cast<std::size_t>(n));
  for (std::int64_t i = 1; i <= n; ++i)
    points.push_back(DrawingPoint::parse(std::to_string(i) + ",500,0,0,0,4"));
  return points;
}

std::vector<DrawingPoint> parsed(const std::vector<std::string>& texts) {
  std::vector<DrawingPoint> points;
  points.reserve(texts.size());
  for (const auto& t : texts) points.push_back(DrawingPoint::parse(t));
  return points;
}

template <class T>
int countOf(const engine::Group& group) {
  int n = 0;
  for (const auto& child : group.children()) n += dynamic_cast<const T*>(child.get()) != nullptr ? 1 : 0;
  return n;
}

TEST(DrawingPointTest, ReadsDotsMarkersAndRefusesWhatCannotBeDrawn) {
  struct Case {
    const char* text;
    Kind kind;
  };
  const Case cases[] = {
      {"100,200.5,0.25,0.5,1,6", Kind::Dot},
      {" 100 , 200 ,0,0,0,+6", Kind::Dot},
      {"1,2,0,0,0,3,later,fields,ignored", Kind::Dot},
      {"s", Kind::Marker},
      {"e,12,40", Kind::Marker},
      {"1,2,0,0,0", Kind::Invalid},  // too few fields
      {"", Kind::Invalid},
      {"1,2,0,0,0,nan", Kind::Invalid},  // not finite
      {"1,inf,0,0,0,3", Kind::Invalid},
      {"1e39,2,0,0,0,3", Kind::Invalid},  // finite, but beyond what a position holds
      {"1,x,0,0,0,3", Kind::Invalid},
      {"1,2,0,0,0,3px", Kind::Invalid},
      {"1,s,0,0,0,3", Kind::Invalid},  // a marker only counts as the first field
  };
  for (const auto& c : cases) EXPECT_EQ(DrawingPoint::parse(c.text).kind, c.kind) << c.text;

  const auto dot = DrawingPoint::parse("100,200.5,0.25,0.5,1,6");
  EXPECT_EQ(dot.position, (Vec2{100, 200.5f}));
  EXPECT_EQ(dot.color, (Color{0.25f, 0.5f, 1, 1}));
  EXPECT_EQ(dot.size, 6);
}

TEST(DrawingPointTest, ReadsAnArrayElementByElement) {
  const auto points = DrawingPoint::readAll(nlohmann::json::parse(R"(["1,2,0,0,0,3", 7, null, "s"])"));
  ASSERT_TRUE(points);
  ASSERT_EQ(points->size(), 4U);
  EXPECT_EQ((*points)[0].kind, Kind::Dot);
  EXPECT_EQ((*points)[1].kind, Kind::Invalid);
  EXPECT_EQ((*points)[2].kind, Kind::Invalid);
  EXPECT_EQ((*points)[3].kind, Kind::Marker);
  EXPECT_FALSE(DrawingPoint::readAll(nlohmann::json::parse(R"({"0":"1,2,0,0,0,3"})")));
}

TEST(LiveRadiusTest, ShrinksByStepsUntilTheDotClearsTheMargin) {
  struct Case {
    Vec2 centre;
    float size;
    std::optional<float> radius;
  };
  const Case cases[] = {
      {{500, 500}, 15, 15},          // clear of the margin
      {{40, 500}, 15, 9},            // 15, 13, 11, 9
      {{41, 500}, 15, 11},           // exactly at the room left
      {{1880, 500}, 15, 9},          // the right edge
      {{500, 1045}, 6, 4},           // the bottom edge
      {{20, 500}, 5, std::nullopt},  // in the margin: passed over
      {{500, 1051}, 5, std::nullopt},
      {{31, 500}, 15, 1},
      {{30.5f, 500}, 15, -1},  // less than a step inside: nothing is left of it
      {{500, 500}, -3, -3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(liveRadius(c.centre, c.size, kView), c.radius)
        << c.centre.x << "," << c.centre.y << " " << c.size;
  }
  // A huge size is computed, not walked down: it lands within a step under the room.
  const auto huge = liveRadius({100, 500}, 1e30f, kView);
  ASSERT_TRUE(huge);
  EXPECT_GT(*huge, 68);
  EXPECT_LE(*huge, 70);
}

// Drawings are made on the design region: a view of 20:9 or 4:3 shows it in its middle, and the live margin
// is kept where a point stands on the screen.
TEST(StrokePainterTest, DrawingsStandInTheMiddleOfWiderAndTallerViews) {
  struct Case {
    Size view;
    Vec2 centre;       // where the design region's centre is drawn
    bool nearTheEdge;  // whether a point 20 units from the region's left edge is drawn
  };
  const Case cases[] = {
      {{1920, 1080}, {960, 540}, false},
      {{2400, 1080}, {1200, 540}, true},
      {{1920, 1440}, {960, 720}, false},
  };
  const auto previous = DrawingPoint::parse("960,540,0,0,0,5");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view.width);
    for (const bool live : {false, true}) {
      const StrokeScreen screen{.counterExists = [] { return true; }, .raiseOverlays = {}, .view = c.view};
      const auto painter = live ? drawStrokeLive(screen) : drawStrokeInstant(screen);
      engine::Group drawn;
      painter(DrawingPoint::parse("960,540,0,0,0,5"), &previous, drawn);
      const auto* dot = dynamic_cast<const engine::Circle*>(drawn.children().at(0).get());
      ASSERT_NE(dot, nullptr);
      EXPECT_EQ((Vec2{dot->x(), dot->y()}), c.centre);
      const auto* line = dynamic_cast<const engine::Line*>(drawn.children().at(1).get());
      ASSERT_NE(line, nullptr);
      EXPECT_EQ(line->points().front(), c.centre);
    }
    engine::Group edge;
    const StrokeScreen screen{.counterExists = [] { return true; }, .raiseOverlays = {}, .view = c.view};
    drawStrokeLive(screen)(DrawingPoint::parse("20,540,0,0,0,5"), &previous, edge);
    EXPECT_EQ(edge.count() > 0, c.nearTheEdge);
  }
}

class DrawingReplayerTest : public testing::EngineFixture {
 protected:
  DrawingReplayerTest() {
    stage().insert(replayer.getGroup());
    replayer.setDrawAlgo([this](const DrawingPoint& point, const DrawingPoint* previous, engine::Group&) {
      played.push_back(point.position.x);
      previousOf.push_back(previous != nullptr ? previous->position.x : -1);
    });
  }

  // The whole drawing released as one task through the last-range flag, and the chain started.
  void start() {
    replayer.addToStack(1, true);
    replayer.startStop();
    ASSERT_TRUE(replayer.drawIt());
  }

  // Draws with a painter and keeps the groups it drew into.
  void paintWith(DrawingReplayer::PointCallback painter) {
    replayer.setDrawAlgo([this, painter = std::move(painter)](const DrawingPoint& p, const DrawingPoint* prev,
                                                              engine::Group& chunk) {
      painter(p, prev, chunk);
      if (chunks.empty() || chunks.back().get() != &chunk) {
        chunks.push_back(std::static_pointer_cast<engine::Group>(chunk.shared_from_this()));
      }
    });
  }

  [[nodiscard]] engine::Group& canvas() const { return *replayer.getGroup(); }
  [[nodiscard]] int drawnShapes() const {
    int n = 0;
    for (const auto& chunk : chunks) n += countOf<engine::Circle>(*chunk) + countOf<engine::Line>(*chunk);
    return n;
  }

  DrawingReplayer replayer{engine()};
  std::vector<float> played;
  std::vector<float> previousOf;
  std::vector<std::shared_ptr<engine::Group>> chunks;
};

TEST_F(DrawingReplayerTest, PaceGrowsWithTheDrawingAndTheRoundType) {
  struct Case {
    std::int64_t total;
    const char* roundType;
    std::int64_t perTick;
  };
  const Case cases[] = {
      {879, "", 1},     {880, "", 3},     {2639, "", 3},     {2640, "", 4},     {100000, "", 114},
      {549, "fast", 1}, {550, "fast", 3}, {1320, "slow", 3}, {3960, "slow", 4}, {3959, "other", 5},
  };
  for (const auto& c : cases) {
    replayer.reset();
    stage().insert(replayer.getGroup());
    replayer.setRoundType(c.roundType);
    replayer.setData(row(c.total));
    start();
    EXPECT_EQ(replayer.pointsPerTick(), c.perTick) << c.total << " " << c.roundType;
    advance(DrawingReplayer::kTickMs);
    EXPECT_EQ(replayer.playbackPosition(), c.perTick) << c.total << " " << c.roundType;
    advance(DrawingReplayer::kTickMs);
    EXPECT_EQ(replayer.playbackPosition(), 2 * c.perTick) << c.total << " " << c.roundType;
  }
  replayer.setRoundType("slow");
  replayer.reset();
  EXPECT_EQ(replayer.paceDivisor(), DrawingReplayer::kDefaultDivisor);
}

TEST_F(DrawingReplayerTest, ReleasedRangesQueueTasksByCount) {
  replayer.setData(row(360));
  replayer.addRange(101, 299, false);
  EXPECT_EQ(replayer.queuedTasks(), 0U);
  replayer.addRange(300, 350, false);  // the 200th pending index queues a task; 50 stay pending
  EXPECT_EQ(replayer.queuedTasks(), 1U);
  // The flagged push: the 50 pending with 351..360, then 352..360, 353..360 and so on.
  replayer.addRange(351, 360, true);
  EXPECT_EQ(replayer.queuedTasks(), 10U);

  replayer.startStop();
  ASSERT_TRUE(replayer.drawIt());
  advance(20000);
  // 200 + 60 + (9 + 8 + ... + 2): what the tasks hold, not which indices.
  EXPECT_EQ(replayer.playbackPosition(), 304);
  EXPECT_EQ(replayer.queuedTasks(), 0U);
  // Every finished task was baked into the background.
  ASSERT_EQ(canvas().count(), 1U);
  EXPECT_NE(dynamic_cast<const engine::Image*>(canvas().children()[0].get()), nullptr);
}

TEST_F(DrawingReplayerTest, TheLastFlagAtTheTotalQueuesOnlyWhatIsPending) {
  replayer.reset();
  replayer.setData(row(50));
  EXPECT_TRUE(replayer.addToStack(50, true));
  EXPECT_EQ(replayer.queuedTasks(), 0U);
  EXPECT_FALSE(canvas().visible());  // a flagged index does not show the canvas

  replayer.addRange(1, 3, false);
  EXPECT_TRUE(canvas().visible());
  EXPECT_TRUE(replayer.addToStack(50, true));
  EXPECT_EQ(replayer.queuedTasks(), 1U);
  stage().insert(replayer.getGroup());
  replayer.startStop();
  replayer.drawIt();
  advance(1000);
  EXPECT_EQ(replayer.playbackPosition(), 3);  // the task held the three pending indices
}

TEST_F(DrawingReplayerTest, CatchUpBakesEveryFiveHundredPointsAndAtTheEnd) {
  paintWith(drawStrokeInstant({}));
  replayer.setData(row(2000));
  replayer.addRange(1, 600, false);  // three tasks; each step of the catch-up drops one
  replayer.draw(1200);
  EXPECT_EQ(replayer.playbackPosition(), 1200);
  EXPECT_EQ(replayer.queuedTasks(), 0U);
  // Points 2..500, 501..1000 and 1001..1200 went into three groups, all baked and gone.
  ASSERT_EQ(chunks.size(), 3U);
  EXPECT_EQ(countOf<engine::Circle>(*chunks[0]), 499);
  EXPECT_EQ(countOf<engine::Circle>(*chunks[1]), 500);
  EXPECT_EQ(countOf<engine::Circle>(*chunks[2]), 200);
  for (const auto& chunk : chunks) EXPECT_EQ(chunk->parent(), nullptr);
  ASSERT_EQ(canvas().count(), 1U);
  const auto* picture = dynamic_cast<const engine::Image*>(canvas().children()[0].get());
  ASSERT_NE(picture, nullptr);
  const Size view = engine().content();
  EXPECT_NEAR(picture->width(), view.width, 1);
  EXPECT_NEAR(picture->height(), view.height, 1);
  EXPECT_NEAR(picture->x(), view.width / 2, 1);
  EXPECT_NEAR(picture->y(), view.height / 2, 1);
}

TEST_F(DrawingReplayerTest, CatchUpBeyondTheTotalStopsThereUnbaked) {
  paintWith(drawStrokeInstant({}));
  replayer.setData(row(300));
  replayer.draw(1000);
  EXPECT_EQ(replayer.playbackPosition(), 300);
  // The background is still the paper, and the strokes stay as they are.
  ASSERT_EQ(canvas().count(), 2U);
  EXPECT_NE(dynamic_cast<const engine::RectShape*>(canvas().children()[0].get()), nullptr);
  ASSERT_EQ(chunks.size(), 1U);
  EXPECT_EQ(chunks[0]->parent(), &canvas());
  EXPECT_EQ(countOf<engine::Circle>(*chunks[0]), 299);
}

TEST_F(DrawingReplayerTest, StrokesAreJoinedOnlyBetweenDrawablePoints) {
  struct Case {
    std::vector<std::string> points;
    int dots;
    int lines;
  };
  const Case cases[] = {
      // The first point has no predecessor: nothing is drawn for it.
      {{"10,10,0,0,0,3", "20,10,0,0,0,3", "30,10,0,0,0,3"}, 2, 2},
      // A marker breaks the stroke: the dot after it stands alone.
      {{"10,10,0,0,0,3", "20,10,0,0,0,3", "s", "30,10,0,0,0,3", "40,10,0,0,0,3"}, 3, 2},
      // So does a point that cannot be read: it is skipped, and not joined to.
      {{"10,10,0,0,0,3", "20,10,0,0,0,3", "30,10", "40,10,0,0,0,3", "50,10,0,0,nan,3"}, 2, 1},
      // A dot of no size draws neither dot nor line.
      {{"10,10,0,0,0,3", "20,10,0,0,0,0", "30,10,0,0,0,3"}, 1, 1},
  };
  for (const auto& c : cases) {
    replayer.reset();
    chunks.clear();
    paintWith(drawStrokeInstant({}));
    replayer.setData(parsed(c.points));
    replayer.startStop();
    replayer.draw(static_cast<std::int64_t>(c.points.size()));
    ASSERT_FALSE(chunks.empty());
    int dots = 0, lines = 0;
    for (const auto& chunk : chunks) {
      dots += countOf<engine::Circle>(*chunk);
      lines += countOf<engine::Line>(*chunk);
    }
    EXPECT_EQ(dots, c.dots) << c.points.size();
    EXPECT_EQ(lines, c.lines) << c.points.size();
  }
}

TEST_F(DrawingReplayerTest, LiveStrokesKeepOutOfTheMargin) {
  bool counter = true;
  int raised = 0;
  paintWith(drawStrokeLive({[&counter] { return counter; }, [&raised] { ++raised; }, kView}));
  // At x = 20 the point is passed over, yet the next line starts there; at x = 40 size 15 draws radius 9.
  replayer.setData(parsed({"500,500,0,0,0,5", "20,500,0,0,0,5", "100,500,1,0,0,5", "40,600,0,0,0,15"}));
  start();
  advance(200);
  ASSERT_EQ(replayer.playbackPosition(), 4);
  ASSERT_EQ(chunks.size(), 1U);
  const auto& drawn = chunks[0]->children();
  ASSERT_EQ(drawn.size(), 4U);  // point 3: dot and line; point 4: dot and line
  const auto* line = dynamic_cast<const engine::Line*>(drawn[1].get());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->points().front(), (Vec2{20, 500}));
  EXPECT_EQ(line->points().back(), (Vec2{100, 500}));
  const auto* dot = dynamic_cast<const engine::Circle*>(drawn[2].get());
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot->radius(), 9);
  EXPECT_EQ(raised, 2);  // not for the first point, nor for the one passed over

  // Without the counter text the replay still advances but draws nothing.
  counter = false;
  replayer.reset();
  chunks.clear();
  stage().insert(replayer.getGroup());
  replayer.setData(row(10));
  start();
  advance(1000);
  EXPECT_EQ(replayer.playbackPosition(), 10);
  EXPECT_EQ(drawnShapes(), 0);
}

TEST_F(DrawingReplayerTest, APausedTaskThatRunsOutIsRestartedByTheWatchdog) {
  replayer.setData(row(600));
  replayer.addToStack(551, true);  // one task of 50: 1.5 s at a point a tick
  replayer.startStop();
  ASSERT_TRUE(replayer.drawIt());
  replayer.isDrawing();
  advance(300);
  EXPECT_EQ(replayer.playbackPosition(), 10);
  replayer.pause();
  advance(1000);
  EXPECT_EQ(replayer.playbackPosition(), 10);
  replayer.play();
  advance(700);
  // The task's firings are spent 17 points in; the chain stays on it, even stopped.
  EXPECT_EQ(replayer.playbackPosition(), 17);
  EXPECT_EQ(replayer.queuedTasks(), 1U);
  replayer.stop();
  EXPECT_FALSE(replayer.drawIt());
  advance(1900);  // 3.9 s: silent for more than 2 s, but the watchdog's next look is at 4 s
  EXPECT_EQ(replayer.playbackPosition(), 17);
  advance(200);
  EXPECT_FALSE(replayer.stopped());
  EXPECT_GT(replayer.playbackPosition(), 17);
  advance(2000);
  // A new chain counted the task afresh, from the position it found.
  EXPECT_EQ(replayer.playbackPosition(), 67);
  EXPECT_EQ(replayer.queuedTasks(), 0U);
}

TEST_F(DrawingReplayerTest, ALongTaskPlaysOnOneChainIntoTheCanvas) {
  paintWith(drawStrokeInstant({}));
  replayer.setData(row(600));
  replayer.addRange(1, 200, false);  // 6 s at a point a tick
  replayer.startStop();
  ASSERT_TRUE(replayer.drawIt());
  advance(100);
  replayer.isDrawing();  // looks every 2 s while the task plays on
  advance(2000);
  const auto before = replayer.playbackPosition();
  EXPECT_EQ(before, 70);
  advance(300);
  EXPECT_EQ(replayer.playbackPosition() - before, 10);
  // Every stroke so far stands in one group of the canvas.
  ASSERT_EQ(chunks.size(), 1U);
  EXPECT_EQ(chunks[0]->parent(), &canvas());
  advance(3700);
  EXPECT_EQ(replayer.playbackPosition(), 200);
  EXPECT_EQ(replayer.queuedTasks(), 0U);
  EXPECT_EQ(drawnShapes(), 2 * 199);        // a dot and a line each; the first point has no predecessor
  EXPECT_EQ(chunks[0]->parent(), nullptr);  // baked
  EXPECT_EQ(canvas().count(), 1U);
}

// Graphics whose render targets can be refused, as a device out of memory refuses them.
class RefusingTargets final : public platform::Graphics {
 public:
  bool refuse = false;

  platform::TextureId createTexture(const Bitmap& bitmap) override { return inner_.createTexture(bitmap); }
  platform::TextureId createRenderTarget(int width, int height) override {
    return refuse ? platform::TextureId{} : inner_.createRenderTarget(width, height);
  }
  void destroyTexture(platform::TextureId id) override { inner_.destroyTexture(id); }
  [[nodiscard]] Size textureSize(platform::TextureId id) const override { return inner_.textureSize(id); }
  void begin(platform::TextureId target, Color clear) override { inner_.begin(target, clear); }
  void beginOver(platform::TextureId target) override { inner_.beginOver(target); }
  void draw(const platform::DrawBatch& batch) override { inner_.draw(batch); }
  void end() override { inner_.end(); }
  [[nodiscard]] Bitmap readPixels(platform::TextureId target) override { return inner_.readPixels(target); }
  [[nodiscard]] platform::FrameStats stats() const override { return inner_.stats(); }
  [[nodiscard]] Size drawableSize() const override { return inner_.drawableSize(); }

 private:
  platform::NullGraphics inner_;
};

TEST(DrawingReplayerBakingTest, StrokesThatCannotBeBakedStayUntilTheyCan) {
  platform::ManualClock clock;
  RefusingTargets graphics;
  testing::NoImages images;
  platform::DiskFileSystem files;
  engine::Engine engine(engine::EngineDevices{clock, graphics, images, files, {}, nullptr});
  DrawingReplayer replayer(engine);
  engine.stage().insert(replayer.getGroup());
  replayer.setDrawAlgo(drawStrokeInstant({}));
  engine::Group& canvas = *replayer.getGroup();
  replayer.setData(row(20));
  replayer.startStop();

  graphics.refuse = true;
  replayer.draw(10);
  // The paper, and the strokes that could not be baked, still shown.
  ASSERT_EQ(canvas.count(), 2U);
  const auto& strokes = *canvas.children()[1];
  EXPECT_TRUE(strokes.visible());
  EXPECT_EQ(dynamic_cast<const engine::Group&>(strokes).count(), 2U * 9);

  graphics.refuse = false;
  replayer.addToStack(11, true);
  ASSERT_TRUE(replayer.drawIt());
  engine.advance(1000, clock);
  EXPECT_EQ(replayer.playbackPosition(), 20);
  // Both groups went into the picture at the task's end.
  ASSERT_EQ(canvas.count(), 1U);
  EXPECT_NE(dynamic_cast<const engine::Image*>(canvas.children()[0].get()), nullptr);
}

TEST_F(DrawingReplayerTest, FlatteningWhileShrunkKeepsTheFullSizeAndWhatIsOffScreen) {
  const Size view = engine().content();
  const float ppu = engine().viewport().pixelsPerUnit;
  replayer.setData(row(10));
  replayer.startStop();
  replayer.shrink();
  EXPECT_TRUE(replayer.shrunk());
  EXPECT_TRUE(replayer.paused());
  advance(DrawingReplayer::kPlayAfterShrinkMs);
  EXPECT_FALSE(replayer.paused());
  EXPECT_FLOAT_EQ(canvas().xScale(), DrawingReplayer::kShrunkScale);

  canvas().setX(-200);  // partly off the screen
  replayer.draw(0);     // a catch-up of nothing still bakes the canvas
  const auto* picture = dynamic_cast<const engine::Image*>(canvas().children().back().get());
  ASSERT_NE(picture, nullptr);
  const auto texture = picture->region().texture;
  EXPECT_NEAR(texture->width(), view.width * DrawingReplayer::kShrunkScale * ppu, 1);
  EXPECT_NEAR(texture->height(), view.height * DrawingReplayer::kShrunkScale * ppu, 1);
  // Scaled by the inverse of the shrink, the picture covers the canvas's whole view again.
  EXPECT_NEAR(picture->width(), view.width, 2);
  EXPECT_NEAR(picture->height(), view.height, 2);
  EXPECT_NEAR(picture->x(), view.width / 2, 1);

  replayer.expand();
  EXPECT_TRUE(replayer.shrunk());
  advance(DrawingReplayer::kShrinkMs + 50);
  EXPECT_FALSE(replayer.shrunk());
  EXPECT_FALSE(replayer.paused());
  EXPECT_FLOAT_EQ(canvas().xScale(), 1);

  // Later strokes go onto the same picture, which comes back on top.
  replayer.draw(0);
  ASSERT_EQ(canvas().count(), 1U);
  EXPECT_EQ(canvas().children()[0].get(), picture);
  EXPECT_EQ(picture->region().texture, texture);

  // A fresh canvas at full scale takes only what is on the screen, placed where it was.
  replayer.reset();
  stage().insert(replayer.getGroup());
  replayer.startStop();
  canvas().setX(-200);
  replayer.draw(0);
  const auto* onScreen = dynamic_cast<const engine::Image*>(canvas().children().back().get());
  ASSERT_NE(onScreen, nullptr);
  EXPECT_NEAR(onScreen->region().texture->width(), (view.width - 200) * ppu, 1);
  EXPECT_NEAR(onScreen->width(), view.width - 200, 1);
  EXPECT_NEAR(onScreen->x(), 200 + (view.width - 200) / 2, 1);
}

TEST_F(DrawingReplayerTest, ResetForgetsTheDrawingTheChainAndTheLastPoint) {
  replayer.setData(row(600));
  start();
  advance(300);
  replayer.stop();
  advance(100);  // the chain sees the stop in the middle of its task
  const auto position = replayer.playbackPosition();
  EXPECT_EQ(replayer.queuedTasks(), 0U);
  EXPECT_FALSE(replayer.drawIt());  // the chain still counts as running
  advance(100);
  EXPECT_EQ(replayer.playbackPosition(), position);

  const auto old = replayer.getGroup();
  replayer.reset();
  EXPECT_EQ(old->parent(), nullptr);
  EXPECT_NE(replayer.getGroup(), old);
  EXPECT_FALSE(canvas().visible());
  EXPECT_EQ(canvas().parent(), nullptr);
  EXPECT_TRUE(replayer.stopped());
  EXPECT_EQ(replayer.total(), 0);
  EXPECT_EQ(replayer.playbackPosition(), 0);
  EXPECT_FALSE(replayer.drawIt());  // nothing to play

  // The next drawing starts at once, and its first point has no predecessor.
  played.clear();
  previousOf.clear();
  stage().insert(replayer.getGroup());
  replayer.setData(row(20));
  start();
  advance(100);
  ASSERT_FALSE(played.empty());
  EXPECT_EQ(played.front(), 1);
  EXPECT_EQ(previousOf.front(), -1);
}

TEST_F(DrawingReplayerTest, WildTotalsAndRangesStayBounded) {
  replayer.max(std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(replayer.total(), DrawingReplayer::kMaxPoints);
  replayer.max(-5);
  EXPECT_EQ(replayer.total(), 0);
  replayer.max(std::nullopt);
  EXPECT_EQ(replayer.total(), 0);

  replayer.max(DrawingReplayer::kMaxPoints);
  replayer.addRange(std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
                    false);
  EXPECT_EQ(replayer.queuedTasks(), static_cast<std::size_t>(DrawingReplayer::kMaxPoints) / 200);
  // A flagged index far below the drawing queues a bounded task.
  replayer.addToStack(std::numeric_limits<std::int64_t>::min(), true);
  EXPECT_EQ(replayer.queuedTasks(), static_cast<std::size_t>(DrawingReplayer::kMaxPoints) / 200 + 1);

  // A catch-up of an endless count ends at the total; the points of this drawing are all missing.
  replayer.startStop();
  replayer.draw(std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(replayer.playbackPosition(), DrawingReplayer::kMaxPoints);
  EXPECT_TRUE(played.empty());
  EXPECT_EQ(replayer.queuedTasks(), 0U);
}

TEST_F(DrawingReplayerTest, NothingStartsWithoutADrawing) {
  replayer.reset();
  replayer.startStop();
  EXPECT_FALSE(replayer.drawIt());
  replayer.draw(10);
  EXPECT_EQ(replayer.playbackPosition(), 0);
  EXPECT_TRUE(canvas().visible());  // the catch-up shows the canvas even so
}

// On a real device: strokes baked at the first flattening and those drawn onto the picture later both show,
// where they were drawn.
TEST(DrawingReplayerPixelsTest, BakedStrokesKeepTheirPlaceAcrossFlattenings) {
  std::unique_ptr<platform::desktop::SdlWindow> window;
  try {
    window = platform::desktop::SdlWindow::open(
        {.width = 960, .height = 540, .title = "replayer", .hidden = true});
  } catch (const std::runtime_error& e) {
    GTEST_SKIP() << "no window here: " << e.what();
  }
  platform::ManualClock clock;
  platform::desktop::SdlImageCodec images;
  platform::DiskFileSystem files;
  engine::Engine engine(engine::EngineDevices{clock, window->graphics(), images, files, {}, nullptr});
  DrawingReplayer replayer(engine);
  engine.stage().insert(replayer.getGroup());
  replayer.setDrawAlgo(drawStrokeInstant({}));
  // A red stroke across the left of the canvas in the first 500 points, a blue one on the right after them.
  std::vector<std::string> texts;
  for (int i = 0; i < 1000; ++i) {
    const bool first = i < 500;
    texts.push_back(std::to_string(first ? 100 + i : 1000 + (i - 500)) +
                    (first ? ",300,1,0,0,12" : ",800,0,0,1,12"));
  }
  replayer.setData(parsed(texts));
  replayer.startStop();
  replayer.draw(1000);
  ASSERT_EQ(replayer.getGroup()->count(), 1U);
  const auto* picture = dynamic_cast<const engine::Image*>(replayer.getGroup()->children()[0].get());
  ASSERT_NE(picture, nullptr);
  const Bitmap pixels = window->graphics().readPixels(picture->region().texture->id());
  const Size view = engine.content();
  const auto at = [&](float x, float y) {
    const auto* p = pixels.row(static_cast<int>(y / view.height * static_cast<float>(pixels.height))) +
                    static_cast<std::ptrdiff_t>(x / view.width * static_cast<float>(pixels.width)) * 4;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(at(300, 300), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(at(1200, 800), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(at(1200, 300), (std::array<int, 3>{255, 255, 255}));
  EXPECT_EQ(at(300, 800), (std::array<int, 3>{255, 255, 255}));
}

// A window's engine on the virtual clock, for tests that look at what the replayer painted.
struct PaperWindow {
  static std::unique_ptr<PaperWindow> open() {
    auto made = std::make_unique<PaperWindow>();
    try {
      made->window = platform::desktop::SdlWindow::open(
          {.width = 960, .height = 540, .title = "replayer", .hidden = true});
    } catch (const std::runtime_error&) {
      return nullptr;
    }
    made->engine = std::make_unique<engine::Engine>(
        engine::EngineDevices{made->clock, made->window->graphics(), made->images, made->files, {}, nullptr});
    return made;
  }
  [[nodiscard]] Bitmap capture(const engine::DisplayObject& object) {
    const Size view = engine->content();
    const auto texture = engine->capture(object, {0, 0, view.width, view.height});
    return window->graphics().readPixels(texture->id());
  }

  std::unique_ptr<platform::desktop::SdlWindow> window;
  platform::ManualClock clock;
  platform::desktop::SdlImageCodec images;
  platform::DiskFileSystem files;
  std::unique_ptr<engine::Engine> engine;
};

// Thirty short strokes, one to a row and each of its own colour, over `total` points in all.
std::vector<DrawingPoint> rowsOfStrokes(int total) {
  constexpr int kStrokes = 30;
  const int each = total / kStrokes;
  std::vector<std::string> texts;
  for (int s = 0; s < kStrokes; ++s) {
    const float y = 100 + static_cast<float>(s) * 30;
    const std::string colour =
        fmt::format("{:.3f},{:.3f},{:.3f}", (s % 3) / 2.0, (s % 5) / 4.0, (s % 7) / 6.0);
    texts.emplace_back("s");
    for (int i = 1; i < each - 1; ++i) {
      texts.push_back(fmt::format("{:.1f},{:.1f},{},8", 100 + i * 1700.0 / each, y, colour));
    }
    texts.emplace_back("e");
  }
  return parsed(texts);
}

// Every point a round releases reaches the paper: the drawing is released as the server releases it (a range
// a second over half of a minute's round, the last push with the last-range flag) and played live, and the
// canvas then holds, at every drawn point, what a direct drawing of the same points holds there.
TEST(DrawingReplayerPixelsTest, EveryReleasedPointReachesThePaper) {
  for (const int total : {600, 1500, 3000}) {
    SCOPED_TRACE(total);
    auto paper = PaperWindow::open();
    if (!paper) GTEST_SKIP() << "no window here";
    engine::Engine& engine = *paper->engine;
    const Size view = engine.content();
    const StrokeScreen screen{.counterExists = [] { return true; }, .raiseOverlays = {}, .view = view};
    const auto points = rowsOfStrokes(total);
    const auto count = static_cast<std::int64_t>(points.size());

    DrawingReplayer replayer(engine);
    replayer.reset();
    engine.stage().insert(replayer.getGroup());
    replayer.setData(points);
    // The replay start, then the guessing start's catch-up of nothing.
    replayer.play();
    replayer.startStop();
    replayer.drawIt();
    replayer.isDrawing();
    replayer.setDrawAlgo(drawStrokeInstant(screen));
    replayer.draw(0);
    replayer.setDrawAlgo(drawStrokeLive(screen));
    replayer.drawIt();
    replayer.isDrawing();
    replayer.play();
    constexpr int kReleaseSeconds = 30;
    std::int64_t released = 0;
    for (int second = 1; second <= kReleaseSeconds; ++second) {
      engine.advance(1000, paper->clock);
      const auto target = std::min<std::int64_t>(
          count, static_cast<std::int64_t>(std::ceil(static_cast<double>(count) * second / kReleaseSeconds)));
      replayer.max(count);
      replayer.setDrawAlgo(drawStrokeLive(screen));
      replayer.addRange(released + 1, target, target == count);
      released = target;
    }
    engine.advance(30000, paper->clock);
    ASSERT_EQ(replayer.playbackPosition(), count);
    const Bitmap replayed = paper->capture(*replayer.getGroup());

    auto direct = std::make_shared<engine::Group>();
    auto white = direct->add<engine::RectShape>(view, engine::ShapeStyle{{1, 1, 1, 1}});
    white->setPosition(view.width / 2, view.height / 2);
    const auto painter = drawStrokeLive(screen);
    for (std::size_t i = 1; i < points.size(); ++i) painter(points[i], &points[i - 1], *direct);
    engine.stage().insert(direct);
    const Bitmap expected = paper->capture(*direct);

    ASSERT_EQ(replayed.width, expected.width);
    int drawn = 0, missing = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
      if (points[i].kind != Kind::Dot) continue;
      const auto px =
          static_cast<int>(points[i].position.x / view.width * static_cast<float>(expected.width));
      const auto py =
          static_cast<int>(points[i].position.y / view.height * static_cast<float>(expected.height));
      const auto* want = expected.row(py) + static_cast<std::ptrdiff_t>(px) * 4;
      const auto* got = replayed.row(py) + static_cast<std::ptrdiff_t>(px) * 4;
      ++drawn;
      for (int c = 0; c < 3; ++c) {
        if (std::abs(want[c] - got[c]) > 8) {
          ++missing;
          ADD_FAILURE() << "point " << i + 1 << " at " << points[i].position.x << "," << points[i].position.y
                        << " is missing from the canvas";
          break;
        }
      }
      if (missing > 5) break;
    }
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(drawn, total - 2 * 30);  // all but the markers
  }
}

}  // namespace
}  // namespace varnolo::game
