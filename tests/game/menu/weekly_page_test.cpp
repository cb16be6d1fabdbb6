/*
 * Drives the weekly challenge page inside a real menu view, with the server's replies given by
 * hand and the clock moved by hand. The test world writes the tile images, builds the pages and
 * answers the progress request; the tests then read the labelled objects in the page's content,
 * the quill and the saved preferences. Order matters: images and saved state come first, then the
 * build, then the reply, then the clock. The reply settles which tiles stand at once and what is
 * saved, and passing time draws the remaining tiles one by one.
 */
#include "game/menu/weekly_page.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "engine/engine.hpp"
#include "game/account/player_state.hpp"
#include "game/foundation/preferences.hpp"
#include "game/menu/main_menu_view.hpp"
#include "game/menu/menu_fixture.hpp"
#include "game/network/routes.hpp"

namespace varnolo::game {
namespace {

using nlohmann::json;
using testing::MenuFixture;

json progress(std::int64_t present, std::int64_t max) {
  return {{"details",
           {{"link", "https://files.test/c.zip"},
            {"currentChallenge", 4},
            {"max", max},
            {"present", present},
            {"text", "Guess ten drawings"}}}};
}

// The total comes first here and second in progress(): saved(10, 3) and progress(3, 10) both mean
// 3 of 10.
json saved(std::int64_t total, std::int64_t completed) {
  return {{"TotalAchievements", total}, {"CompletedAchievements", completed}};
}

// The menu's view on the stage with its pages built, over the fake server; the archive written by the test.
struct WeeklyWorld {
  WeeklyWorld() : view_(std::make_unique<MainMenuView>(*m_.context)) {
    parent_ = m_.screen.stage().add<engine::Group>();
  }

  [[nodiscard]] std::filesystem::path temporary() const { return m_.screen.engine().directories().temporary; }
  // The unpacked archive: the whole picture and its tiles, all but `missing`.
  void writeArchive(std::optional<int> missing = std::nullopt) {
    // Every tile is a copy of one small picture, because the tests look at labels and positions
    // and not at pixels.
    const auto picture = temporary() / std::string(WeeklyPage::kFullPicture);
    // ASSERT needs a void function, and a failure leaves this helper without ending the calling
    // test.
    ASSERT_TRUE(m_.screen.net.game.images().writePng(Bitmap(4, 4), picture));
    for (int n = 1; n <= WeeklyPage::kTiles; ++n) {
      // An empty optional is unequal to every number, so without an argument no tile is skipped.
      if (n != missing) std::filesystem::copy_file(picture, temporary() / WeeklyPage::tileFile(n));
    }
  }
  void build() { view_->pages().createScrollArea(*parent_.get(), {}); }
  WeeklyPage& page() { return view_->pages().weekly(); }
  void answer(const json& reply) { m_.client().answer(routes::kGetProgressData, reply); }
  void answer(std::int64_t present, std::int64_t max) { answer(progress(present, max)); }

  // Looks at the direct children and gives the first match. Null stands both for a missing label
  // and for a page whose content is gone.
  [[nodiscard]] std::shared_ptr<engine::DisplayObject> find(std::string_view label) {
    auto content = page().content().lock();
    if (!content) return nullptr;
    for (const auto& child : content->children()) {
      if (child->label() == label) return child;
    }
    return nullptr;
  }
  // Counts the tile objects really in the content. This can be lower than the page's own
  // tilesShown(), which also counts a tile whose image is missing.
  [[nodiscard]] int tiles() {
    auto content = page().content().lock();
    if (!content) return 0;
    int n = 0;
    for (const auto& child : content->children()) n += child->label().starts_with("Weeklyimage_") ? 1 : 0;
    return n;
  }
  [[nodiscard]] std::optional<json> achieve() const {
    return m_.preferences().value(preference_keys::kAchieve);
  }

  // Declared before the view, which is built from this fixture's context, so it is constructed
  // first and destroyed last.
  MenuFixture m_;
  std::unique_ptr<MainMenuView> view_;
  engine::Handle<engine::Group> parent_;
};

// The world is a base class, so its constructor gives each test a new menu and the tests use its
// helpers by their bare names.
class WeeklyPageTest : public ::testing::Test, protected WeeklyWorld {};

TEST(WeeklyTiles, TheShareOfTilesIsTheShareOfTheGoalInWholeTiles) {
  int step = 0;
  // The share is rounded down: 1 of 7 is 14.28 and gives 14, 4 of 7 is 57.14 and gives 57.
  for (int expected : {14, 28, 42, 57, 71, 85, 100}) EXPECT_EQ(WeeklyPage::tileCount(++step, 7), expected);
  EXPECT_EQ(WeeklyPage::tileCount(1, 200), 0);
  // 3 of 200 is one and a half tiles, and the half is dropped. Below, 12 of 10 is held at 100, and
  // a goal of zero or less gives no tiles instead of a division.
  EXPECT_EQ(WeeklyPage::tileCount(3, 200), 1);
  EXPECT_EQ(WeeklyPage::tileCount(3, 10), 30);
  EXPECT_EQ(WeeklyPage::tileCount(12, 10), 100);
  EXPECT_EQ(WeeklyPage::tileCount(0, 0), 0);
  EXPECT_EQ(WeeklyPage::tileCount(5, -3), 0);
  constexpr auto kHuge = std::numeric_limits<std::int64_t>::max();
  // The share is just under the whole, so rounding down gives 99. Multiplying by 100 first would
  // leave the range of a 64-bit integer.
  EXPECT_EQ(WeeklyPage::tileCount(kHuge - 1, kHuge), 99) << "exact where 100 x c overflows";
  EXPECT_EQ(WeeklyPage::tileFile(1), "Weeklyimage_01.png");
  EXPECT_EQ(WeeklyPage::tileFile(9), "Weeklyimage_09.png");
  EXPECT_EQ(WeeklyPage::tileFile(10), "Weeklyimage_10.png");
  EXPECT_EQ(WeeklyPage::tileFile(100), "Weeklyimage_100.png");
}

// What was revealed by the last visit decides which tiles show at once and which are drawn one by one, and
// what the next visit starts from.
TEST(WeeklyPage, SavedStateDecidesTilesAtOnceAndTilesRevealed) {
  // `before` is the record in the preferences ahead of the build, and `after` the one expected
  // once the reply is in; an empty optional means no record. `atOnce` counts the tiles standing
  // right after the reply, `total` those at the end of the reveal.
  struct Case {
    std::string name;
    std::optional<json> before;
    std::int64_t present, max;
    int atOnce, total;
    std::optional<json> after;
    std::string footer;
  };
  // In "progress rose" the saved 3 of 10 puts 30 tiles up at once and 5 of 10 asks for 50, so 20
  // are revealed. A record with another total, or with more completed than the reply reports,
  // belongs to another challenge and counts as nothing seen. Saved progress beyond the goal is cut
  // to 100 tiles, and a reply without progress saves nothing.
  const Case cases[] = {
      {"first visit", std::nullopt, 3, 10, 0, 30, saved(10, 3), "3/10"},
      {"seen before", saved(10, 3), 3, 10, 30, 30, saved(10, 3), "3/10"},
      {"progress rose", saved(10, 3), 5, 10, 30, 50, saved(10, 5), "5/10"},
      {"completed", saved(10, 9), 10, 10, 90, 100, saved(10, 10), "challengecompleted"},
      {"beyond the goal", std::nullopt, 15, 10, 0, 100, saved(10, 10), "challengecompleted"},
      {"another goal", saved(7, 5), 3, 10, 0, 30, saved(10, 3), "3/10"},
      {"a new challenge of the same goal", saved(10, 5), 2, 10, 0, 20, saved(10, 2), "2/10"},
      {"saved without progress", saved(10, 0), 3, 10, 0, 30, saved(10, 3), "3/10"},
      {"saved as 0", json(0), 3, 10, 0, 30, saved(10, 3), "3/10"},
      {"saved beyond its goal", saved(10, 12), 10, 10, 100, 100, saved(10, 10), "challengecompleted"},
      {"one of 200", std::nullopt, 1, 200, 0, 0, saved(200, 1), "1/200"},
      {"no progress", std::nullopt, 0, 10, 0, 0, std::nullopt, "0/10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WeeklyWorld t;
    t.writeArchive();
    if (c.before) t.m_.preferences().save(preference_keys::kAchieve, *c.before);
    t.build();
    t.answer(c.present, c.max);
    EXPECT_EQ(t.tiles(), c.atOnce);
    EXPECT_EQ(t.page().revealing(), c.total > c.atOnce);
    // Checked before the clock moves: the record is written when the reply arrives and does not
    // wait for the reveal to end.
    EXPECT_EQ(t.achieve(), c.after);
    EXPECT_TRUE(t.find(c.footer));
    const double reveal = (c.total - c.atOnce) * WeeklyPage::kRevealStepMs;
    if (reveal > 0) {
      // One millisecond before the last step a single tile is still out. "progress rose" has 20
      // steps to go and stands at 49 tiles here.
      t.m_.advance(reveal - 1);
      EXPECT_EQ(t.tiles(), c.total - 1);
    }
    // Completes the last step. In rows without a reveal it shows that passing time adds no tile.
    t.m_.advance(1);
    EXPECT_EQ(t.tiles(), c.total);
    EXPECT_EQ(t.page().tilesShown(), c.total);
    EXPECT_FALSE(t.page().revealing());
  }
}

TEST_F(WeeklyPageTest, TilesFillTheGridRowByRowWithTheQuillDrawingEach) {
  writeArchive();
  // 1 of 10 is ten tiles, exactly the first row, so the first tile to be revealed opens the second
  // row.
  m_.preferences().save(preference_keys::kAchieve, saved(10, 1));
  build();
  answer(3, 10);
  auto picture = find(WeeklyPage::kFullPicture);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->size(), (Size{550, 550}));
  // The picture's position is its centre, so half its size leads back to the upper left corner.
  // Ten tiles of 55 fill the 550, and each tile's centre lies 27.5 into its cell.
  const Vec2 corner = picture->position() - Vec2{275, 275};
  const auto cell = [&](int row, int column) {
    return corner + Vec2{27.5f + 55.f * static_cast<float>(column), 27.5f + 55.f * static_cast<float>(row)};
  };
  // Two quills take turns: this one rests in the page's content while nothing is drawn, and the
  // view's own quill plays while tiles appear.
  auto quill = find("Quill");
  ASSERT_TRUE(quill);
  EXPECT_TRUE(quill->visible()) << "beside the last tile shown at once";
  EXPECT_EQ(quill->position(), (cell(0, 9) + Vec2{55, -32}));
  EXPECT_FALSE(view_->quill().playing());

  m_.advance(500);
  ASSERT_TRUE(find("Weeklyimage_11.png"));
  EXPECT_EQ(find("Weeklyimage_11.png")->position(), cell(1, 0)) << "the next row starts at the left";
  EXPECT_FALSE(quill->visible());
  EXPECT_TRUE(view_->quill().playing()) << "the quill draws the new tile";
  // Eighteen more steps after tile 11 reach tile 29. Counted from zero it is number 28, hence row
  // 2, column 8.
  m_.advance(500 * 18);
  ASSERT_TRUE(find("Weeklyimage_29.png"));
  EXPECT_EQ(find("Weeklyimage_29.png")->position(), cell(2, 8));
  EXPECT_TRUE(view_->quill().playing());
  m_.advance(500);
  EXPECT_FALSE(view_->quill().playing());
  EXPECT_TRUE(quill->visible());
  EXPECT_EQ(quill->position(), (cell(2, 9) + Vec2{55, -32}));

  // The text runs over the lowest band of the picture: it stands on a strip of paper in front of the tiles.
  auto text = find("Guess ten drawings");
  ASSERT_TRUE(text);
  const auto& children = page().content().lock()->children();
  const auto place = [&children](const std::shared_ptr<engine::DisplayObject>& o) {
    return std::find(children.begin(), children.end(), o) - children.begin();
  };
  // Guards the subtraction below: with the text in first place, the index before it would wrap to
  // a huge unsigned number.
  ASSERT_GT(place(text), 0);
  const auto& plate = children.at(static_cast<std::size_t>(place(text) - 1));
  ASSERT_TRUE(dynamic_cast<engine::RectShape*>(plate.get()));
  // A higher index among the children means nearer to the front, so the strip covers even the last
  // tile.
  EXPECT_GT(place(plate), place(find("Weeklyimage_30.png")));
  const Rect under = plate->contentBounds();
  const Rect over = text->contentBounds();
  EXPECT_GT(over.width, 0);
  EXPECT_TRUE(under.x < over.x && under.right() > over.right()) << "the strip spans the text";
  EXPECT_FLOAT_EQ(under.y + under.height / 2, over.y + over.height / 2);
}

TEST(WeeklyPage, WithoutThePictureOrTheNumbersThePageStaysEmptyBelowItsTitle) {
  struct Case {
    std::string name;
    bool archive;
    json reply;
    bool stored;  // the reply's progress is kept
  };
  // "no goal" has progress but no `max`, so a share cannot be worked out. Its data is still
  // stored, as it is when the picture is missing.
  const Case cases[] = {
      {"no picture", false, progress(3, 10), true},
      {"refused", true, {{"code", 500}}, false},
      {"no details", true, json::object(), false},
      {"no goal", true, {{"details", {{"link", "https://files.test/c.zip"}, {"present", 3}}}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WeeklyWorld t;
    if (c.archive) t.writeArchive();
    t.build();
    t.answer(c.reply);
    auto content = t.page().content().lock();
    // The content must exist and be empty; a content that is gone would also show no tiles.
    ASSERT_TRUE(content);
    EXPECT_EQ(content->count(), 0U);
    EXPECT_FALSE(t.achieve()) << "nothing is saved as shown";
    // Two records are kept apart: the progress data is stored whenever the reply carries details,
    // the achievement only once the page could show it.
    EXPECT_EQ(t.m_.preferences().value(preference_keys::kProgress).has_value(), c.stored);
  }
}

TEST_F(WeeklyPageTest, AMissingTileLeavesItsCellToThePictureAndTheRevealGoesOn) {
  writeArchive(2);
  build();
  answer(3, 10);
  // Thirty steps for thirty tiles: the missing one uses up its step like the others, so the count
  // ends at 30 with 29 objects.
  m_.advance(500 * 30);
  EXPECT_EQ(tiles(), 29);
  EXPECT_EQ(page().tilesShown(), 30);
  EXPECT_FALSE(find("Weeklyimage_02.png"));
}

TEST_F(WeeklyPageTest, ALateReplyStoresItsDataAndShowsNothing) {
  writeArchive();
  build();
  page().createCenterArea();  // a sign-in rebuilds the page before the first reply is in
  auto& requests = m_.client().requests;
  ASSERT_EQ(m_.client().sentOn(routes::kGetProgressData).size(), 2U);
  const auto first = std::find_if(requests.begin(), requests.end(),
                                  [](const auto& r) { return r.route == routes::kGetProgressData; });
  auto reply = std::move(first->reply);
  // Emptied by hand, since a move alone does not promise it. The answer() further down then goes
  // to the second request.
  first->reply = {};
  reply(progress(3, 10));
  EXPECT_EQ(tiles(), 0);
  EXPECT_FALSE(find(WeeklyPage::kFullPicture)) << "the new build waits for its own reply";
  EXPECT_EQ(achieve(), saved(10, 3));
  answer(3, 10);
  EXPECT_EQ(tiles(), 30) << "the state the late reply left shows at once";

  // The menu is left before the reply: it is stored all the same.
  page().createCenterArea();
  // The page goes with the view, so from here on page() and the helpers built on it must not be
  // called.
  view_.reset();
  answer(5, 10);
  EXPECT_EQ(achieve(), saved(10, 5));
  EXPECT_EQ(m_.preferences().value(preference_keys::kProgress)->at("present"), 5);
}

TEST_F(WeeklyPageTest, ANewBuildOrTheViewsClearStopsARunningReveal) {
  writeArchive();
  build();
  answer(3, 10);
  m_.advance(1000);
  EXPECT_EQ(tiles(), 2);
  page().createCenterArea();
  EXPECT_FALSE(page().revealing());
  EXPECT_FALSE(view_->quill().playing()) << "the earlier build's quill goes with it";
  answer(5, 10);
  // Two tiles had been drawn when the page was rebuilt, yet 30 stand at once, because the first
  // reply had already saved 3 of 10.
  EXPECT_EQ(tiles(), 30) << "the first visit saved its 3 of 10 as seen";
  m_.advance(500);
  EXPECT_EQ(tiles(), 31);
  view_->clear();
  // Long enough for ten more tiles if the reveal were still running.
  m_.advance(5000);
  EXPECT_EQ(tiles(), 31);
  EXPECT_FALSE(page().revealing());
}

}  // namespace
}  // namespace varnolo::game
