/*
 * Checks the menu's three side-by-side pages: their layout, turning them by swipes and dots, and
 * the events each turn logs. PagesWorld builds the pages on a bare stage and feeds touches through
 * the engine's router; moveX() gives the place the carousel is heading for, and its x() where it
 * stands now. Tests read the first at once and call settle() before expecting the second to match.
 * The last test enters the real menu instead and writes screenshots.
 */
#include "game/menu/menu_pages.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/widgets/button.hpp"
#include "game/menu/main_menu_view.hpp"
#include "game/menu/menu_fixture.hpp"
#include "game/menu/menu_frames.hpp"
#include "game/menu/weekly_page.hpp"
#include "game/network/routes.hpp"

namespace varnolo::game {
namespace {

using Phase = engine::TouchEvent::Phase;
using testing::MenuFixture;

// The menu's view on the stage with its pages built, over the fake server.
struct PagesWorld {
  // The view is made from m_'s context, so m_ has to be declared first.
  PagesWorld() : view_(std::make_unique<MainMenuView>(*m_.context)) {
    parent_ = m_.screen.stage().add<engine::Group>();
    // Only the first createScrollArea call returns the record of statistics texts, so it is kept
    // here.
    stats_ = pages().createScrollArea(*parent_.get(), {});
  }

  MenuPages& pages() { return view_->pages(); }
  [[nodiscard]] float width() const { return m_.context->view().width; }
  // How far the carousel travels from one page to the next. It stands at +page() for the top
  // guessers, 0 for the weekly page and -page() for the statistics.
  [[nodiscard]] float page() const { return MenuPages::kPageStep * width(); }
  [[nodiscard]] Vec2 middle() const {
    const Size v = m_.context->view();
    return {v.width / 2, v.height / 2};
  }
  void touch(Phase phase, Vec2 at) { m_.screen.engine().touches().touch(phase, at); }
  // One touch from the middle of the screen through the given sideways distances from where it began.
  void swipe(const std::vector<float>& distances) {
    const Vec2 start = middle();
    touch(Phase::Began, start);
    // Each distance counts from the start, not from the previous move: {70, 0, -70} goes right,
    // back to the start and then left of it.
    for (float d : distances) touch(Phase::Moved, start + Vec2{d, 0});
    // The touch ends where the last move left it, so the list must not be empty.
    touch(Phase::Ended, start + Vec2{distances.back(), 0});
  }
  [[nodiscard]] float carouselX() { return pages().carousel()->x(); }
  // Transitions move with the frames: a move has ended one frame after its time.
  void settle() { m_.advance(MenuPages::kMoveMs + engine::Engine::kFrameMs); }
  // Where a move halfway through its time may stand, give or take a frame.
  [[nodiscard]] float frameTravel(float distance) const {
    // The share of a move that one frame covers at an even speed, used as the tolerance for checks
    // made halfway through.
    return std::abs(distance) * static_cast<float>(engine::Engine::kFrameMs / MenuPages::kMoveMs);
  }
  void tapDot(std::size_t i) { m_.tap(*pages().dots().at(i).get()); }

  MenuFixture m_;
  std::unique_ptr<MainMenuView> view_;
  engine::Handle<engine::Group> parent_;
  std::optional<StatsTextRecord> stats_;
};

// PagesWorld is a struct of its own so that the swipe table below can build a fresh one for each
// case, which a test fixture could not offer.
class MenuPagesTest : public ::testing::Test, protected PagesWorld {};

TEST_F(MenuPagesTest, PagesStandSideBySideWithTheWeeklyPageShownFirst) {
  ASSERT_TRUE(stats_);
  const Size v = m_.context->view();
  auto carousel = pages().carousel().lock();
  ASSERT_TRUE(carousel);
  EXPECT_EQ(carousel->x(), 0);
  std::map<std::string, Rect> bases;
  // Keyed by label, so the checks don't depend on the order in which the pages were inserted.
  for (const auto& child : carousel->children()) bases[child->label()] = child->parentBounds();
  // The neighbours peek in by 6 percent of the width on either side: on a view 1000 wide, the top
  // guessers end at 60 and the statistics begin at 940.
  EXPECT_NEAR(bases.at("topguessersbase").right(), 0.06f * v.width, 0.01);
  EXPECT_NEAR(bases.at("weeklychallengebase").x + bases.at("weeklychallengebase").width / 2, v.width / 2,
              0.01);
  EXPECT_NEAR(bases.at("mystatsbase").x, 0.94f * v.width, 0.01);

  const auto& dots = pages().dots();
  // The dots are 100 apart around the middle; the dot of the page shown has full size and the
  // others half.
  EXPECT_FLOAT_EQ(dots[0]->x(), v.width / 2 - 100);
  EXPECT_FLOAT_EQ(dots[2]->x(), v.width / 2 + 100);
  EXPECT_FLOAT_EQ(dots[1]->y(), 0.839f * v.height);
  EXPECT_EQ(dots[0]->xScale(), 0.5f);
  EXPECT_EQ(dots[1]->xScale(), 1.f);

  // Two columns of four values on the statistics page; the fastest guess a little left of its column.
  const Rect stats = bases.at("mystatsbase");
  // The value columns stand at 47 and 90 percent of the page's width, and the fastest guess is
  // moved 50 to the left.
  EXPECT_NEAR(stats_->bestRank->x(), stats.x + 0.47f * stats.width, 0.01);
  EXPECT_NEAR(stats_->fastestGuess->x(), stats.x + 0.47f * stats.width - 50, 0.01);
  EXPECT_NEAR(stats_->friends->x(), stats.x + 0.9f * stats.width, 0.01);
  EXPECT_NEAR(stats_->heartsSent->y(), stats.y + stats.height / 2 - 170, 0.01);
  // Rows start 170 above the page's middle and are 125 apart, so the fourth lies 205 below it
  // (-170 + 375).
  EXPECT_NEAR(stats_->friends->y(), stats.y + stats.height / 2 - 170 + 3 * 125, 0.01);
  EXPECT_EQ(stats_->bestRank->text(), "");

  EXPECT_FALSE(pages().createScrollArea(*parent_.get(), {})) << "later calls rebuild only the top guessers";
  EXPECT_EQ(pages().carousel().get(), carousel.get());
}

TEST(MenuPages, ASwipeTurnsOnePageEachWayWithinOneTouch) {
  struct Case {
    std::string name;
    std::vector<float> distances;
    int page;  // +1 the top guessers, 0 the weekly page, -1 the statistics
    std::vector<std::string> events;
  };
  // A page turns at 60 from the start, not at 59. One touch can turn a page once in each
  // direction: 70 right shows the top guessers, and going on to 70 left of the start steps back to
  // the weekly page, not on to the statistics. Moving from 70 to 200 right turns nothing more.
  const Case cases[] = {
      {"60 right", {30, 60}, 1, {"action_topGuessers"}},
      {"59 right", {59}, 0, {}},
      {"60 left", {-60}, -1, {"action_stats"}},
      {"70 right then 70 left of the start", {70, 0, -70}, 0, {"action_topGuessers", "action_challenge"}},
      {"70 then 200 right", {70, 200}, 1, {"action_topGuessers"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PagesWorld t;
    t.swipe(c.distances);
    // The target is set as soon as the page turns, before the carousel has moved.
    EXPECT_EQ(t.pages().moveX(), static_cast<float>(c.page) * t.page());
    std::vector<std::string> logged;
    for (const auto& e : t.m_.events()) {
      // Other events may be logged as well; only the page events are compared, in order.
      if (e.name.starts_with("action_")) logged.push_back(e.name);
    }
    EXPECT_EQ(logged, c.events);
    t.settle();
    EXPECT_FLOAT_EQ(t.carouselX(), t.pages().moveX());
  }
}

TEST_F(MenuPagesTest, ThePagesEndAtTheTopGuessersAndTheStatistics) {
  swipe({60});
  // Already at the last page: the target stays where it is and no second event is logged.
  swipe({60});
  EXPECT_EQ(pages().moveX(), page()) << "no page left of the top guessers";
  EXPECT_EQ(m_.logged("action_topGuessers"), 1);
  // A step back from the end leads to the weekly page, so the refused swipe was not remembered.
  swipe({-60});
  EXPECT_EQ(pages().moveX(), 0);
  EXPECT_EQ(m_.logged("action_challenge"), 1);
  swipe({-60});
  swipe({-60});
  EXPECT_EQ(pages().moveX(), -page()) << "no page right of the statistics";
  EXPECT_EQ(m_.logged("action_stats"), 1);
}

TEST_F(MenuPagesTest, TouchesPassThroughTheSwipeAreaAndOnesHeldBelowTurnNoPage) {
  // A button on the weekly page, under the swipe area.
  auto look = [] {
    // An empty texture region is enough here, since the button only has to take touches over its
    // 200 by 200 area.
    return std::make_shared<engine::Image>(engine::TextureRegion{}, Size{200, 200}, "probe");
  };
  auto button = engine::Button::make(look(), look());
  int released = 0;
  button->setOnRelease([&] { ++released; });
  button->setPosition(middle().x, middle().y);
  pages().carousel()->insert(button);

  m_.tap(*button);
  EXPECT_EQ(released, 1) << "the swipe area lets the touch through";
  swipe({100, 150});
  EXPECT_EQ(pages().moveX(), 0) << "the button holds the touch, and its moves";

  // Beside the button the swipe area sees the moves.
  const Vec2 start = middle() + Vec2{0, 200};
  touch(Phase::Began, start);
  touch(Phase::Moved, start + Vec2{-80, 0});
  touch(Phase::Ended, start + Vec2{-80, 0});
  EXPECT_EQ(pages().moveX(), -page());
}

TEST_F(MenuPagesTest, ADotMovesStraightToItsPage) {
  // The weekly page is already shown, so this tap logs its event but moves nothing.
  tapDot(1);
  EXPECT_EQ(m_.logged("action_challenge"), 1) << "the page shown logs its event once";
  settle();
  EXPECT_EQ(pages().moveX(), 0);
  EXPECT_EQ(carouselX(), 0);

  tapDot(0);
  // Both events are there before a single frame has passed; the second doesn't wait for the
  // carousel to arrive.
  EXPECT_EQ(m_.logged("action_topGuessers"), 2) << "at the tap and for the page arrived at";
  m_.advance(MenuPages::kMoveMs / 2);
  EXPECT_NEAR(carouselX(), page() / 2, frameTravel(page()));
  settle();
  EXPECT_FLOAT_EQ(carouselX(), page());
  EXPECT_FLOAT_EQ(pages().dots()[0]->xScale(), 1);
  EXPECT_FLOAT_EQ(pages().dots()[1]->xScale(), 0.5f);

  // From the top guessers the right dot moves two page widths in one step.
  tapDot(2);
  EXPECT_EQ(m_.logged("action_stats"), 2);
  m_.advance(MenuPages::kMoveMs / 2);
  // The move runs from +page() to -page(), so half the time brings it to 0. The tolerance doubles
  // with the distance.
  EXPECT_NEAR(carouselX(), 0, frameTravel(2 * page()));
  settle();
  EXPECT_FLOAT_EQ(carouselX(), -page());
  EXPECT_FLOAT_EQ(pages().dots()[2]->xScale(), 1);
  EXPECT_FLOAT_EQ(pages().dots()[0]->xScale(), 0.5f);
}

TEST_F(MenuPagesTest, ClearCancelsARunningMove) {
  swipe({-60});
  m_.advance(MenuPages::kMoveMs / 2);
  const float halfway = carouselX();
  EXPECT_NEAR(halfway, -page() / 2, frameTravel(page()));
  // Without the cancel, settle() would carry the carousel on to -page(). The carousel itself
  // outlives clear(), so its place can still be read.
  view_->clear();
  settle();
  EXPECT_EQ(carouselX(), halfway);
}

// The three pages in the menu as the player sees them, for looking at: the weekly picture half revealed and
// whole, the statistics and the top guessers.
TEST(MenuPagesShots, WeeklyRevealStatisticsAndTopGuessers) {
  // Drawing is switched on for this fixture because the test reads rendered pictures back.
  MenuFixture m({.draws = true});
  std::filesystem::create_directories(VARNOLO_SHOTS_DIR);
  const auto temporary = m.screen.engine().directories().temporary;
  // A pale sketch under bright tiles, so that the reveal shows.
  Bitmap whole(WeeklyPage::kTilesPerSide, WeeklyPage::kTilesPerSide);
  std::fill(whole.pixels.begin(), whole.pixels.end(), std::uint8_t{0xe8});
  ASSERT_TRUE(m.screen.net.game.images().writePng(whole, temporary / std::string(WeeklyPage::kFullPicture)));
  // Tile files are numbered from 1. They are written before the menu is entered, under the names
  // WeeklyPage gives them.
  for (int n = 1; n <= WeeklyPage::kTiles; ++n) {
    Bitmap tile(2, 2);
    for (std::size_t i = 0; i < tile.pixels.size(); i += 4) {
      // The colour shifts a little with the number, so that tiles can be told apart: tile 1 gets
      // 0xd7 and 0x41 in its first two bytes.
      tile.pixels[i] = static_cast<std::uint8_t>(0xd8 - n);
      tile.pixels[i + 1] = static_cast<std::uint8_t>(0x40 + n);
      tile.pixels[i + 2] = 0x50;
      tile.pixels[i + 3] = 0xff;
    }
    ASSERT_TRUE(m.screen.net.game.images().writePng(tile, temporary / WeeklyPage::tileFile(n)));
  }
  const auto shot = [&m](const std::string& file) {
    // Gives whatever the preceding step started a little time to show before the frame is
    // rendered.
    m.advance(100);
    m.screen.engine().render(true);
    EXPECT_TRUE(m.screen.net.game.images().writePng(m.screen.engine().screenshot(),
                                                    std::filesystem::path(VARNOLO_SHOTS_DIR) / file));
  };
  m.enter();
  // The page asked first; its reply comes first.
  auto& requests = m.client().requests;
  // The first request on this route is picked by hand, because more than one may be waiting and
  // the page's own has to be answered.
  const auto first = std::find_if(requests.begin(), requests.end(),
                                  [](const auto& r) { return r.route == routes::kGetProgressData; });
  ASSERT_NE(first, requests.end());
  // Moved out before it is called: the reply may send new requests, and a growing list could
  // invalidate the iterator.
  auto reply = std::move(first->reply);
  // A moved-from callback is not certain to be empty, so it is emptied explicitly to mark the
  // request as answered.
  first->reply = {};
  reply({{"details",
          {{"link", "https://files.test/c.zip"},
           {"currentChallenge", 4},
           {"max", 10},
           {"present", 6},
           {"text", "Guess 10 drawings this week"}}}});
  m.client().answer(routes::kGetProfileData, {{"best_rank", 3},
                                              {"fastest_guess", 12345},
                                              {"games_played", 41},
                                              {"consicutive_games", 6},
                                              {"hearts_sent", 18},
                                              {"hearts_received", 22},
                                              {"words_guessed", 97}});
  m.advance(8000);
  shot("menu-weekly-revealing.png");
  // Adds to the 8000 above: the whole picture is taken 33 seconds after the replies.
  m.advance(25000);
  shot("menu-weekly-revealed.png");

  const Size v = m.context->view();
  // PagesWorld is not used here, so the gesture is repeated for the real menu; it also waits until
  // the page has arrived.
  const auto swipe = [&m, v](float distance) {
    auto& touches = m.screen.engine().touches();
    const Vec2 start{v.width / 2, v.height / 2};
    touches.touch(Phase::Began, start);
    touches.touch(Phase::Moved, start + Vec2{distance, 0});
    touches.touch(Phase::Ended, start + Vec2{distance, 0});
    m.advance(MenuPages::kMoveMs + engine::Engine::kFrameMs);
  };
  swipe(-100);
  shot("menu-stats.png");
  // Two swipes are needed from the statistics: the first returns to the weekly page, the second
  // reaches the top guessers.
  swipe(100);
  swipe(100);
  shot("menu-top-guessers.png");
}

}  // namespace
}  // namespace varnolo::game
