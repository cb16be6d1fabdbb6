#include "game/menu/top_guessers_page.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/text/text.hpp"
#include "engine/widgets/button.hpp"
#include "game/account/player_state.hpp"
#include "game/menu/main_menu_view.hpp"
#include "game/menu/menu_fixture.hpp"
#include "game/menu/top_guesser_rows.hpp"

namespace varnolo::game {
namespace {

using nlohmann::json;
using testing::MenuFixture;
using Ids = std::vector<std::string>;
using Phase = engine::TouchEvent::Phase;

TEST(TopGuesserRowsTest, GapsAreFilledAndEveryAnswerIsMatchedByItsLastEntry) {
  // The five records cover the gaps: the name "Guest" counts as no name, a missing name is
  // replaced by the id, a missing id by the name, and a missing count becomes 1 while a stored 0
  // stays 0. The last record has neither id nor name and gets no row.
  const std::vector<TopGuesserRecord> records{{"u1", "Guest", std::nullopt},
                                              {"u2", "Bob", 3},
                                              {std::nullopt, "Cy", 9},
                                              {"u4", std::nullopt, 0},
                                              {std::nullopt, std::nullopt, 5}};
  // Ids are taken as stored, before gaps are filled, so "Cy" is absent here although it serves as
  // the id of its row below.
  EXPECT_EQ(namedTopGuesserIds(records), (Ids{"u1", "u2", "u4"}));
  const auto players = fillInTopGuessers(records);

  TopGuesserAnswers answers;
  // The last entry for an id wins even when it is empty: u2 goes from 3 to 5, while u1 goes from 7
  // back to the default 0. Cy is matched by the name that stands in for its id.
  answers.frames = {{"u2", 3}, {"u2", 5}, {"u1", 7}, {"u1", std::nullopt}, {"Cy", 2}};
  // The default avatar is 1. It is used for u2, whose last entry is empty, and for Cy, who has no
  // entry.
  answers.avatars = {{"u1", 2}, {"u2", 2}, {"u2", std::nullopt}, {"u4", 2}};
  // The text "defualt", spelled exactly so, marks a player without a picture and yields no
  // address. u2 keeps its address although its avatar is 1; the choice between letter and picture
  // is made later, when the row is built.
  answers.pictures = {
      {"u1", "https://pics.test/u1.png"}, {"u4", "defualt"}, {"u2", "https://pics.test/u2.png"}};
  const auto rows = topGuesserRows(players, answers);
  // Ranks follow the order of the records, not the counts: 1, 3, 9 and 0 guesses stand at ranks 1
  // to 4.
  const std::vector<TopGuesserRow> expected{
      {1, "u1", "u1", 1, 0, 2, "https://pics.test/u1.png"},
      {2, "u2", "Bob", 3, 5, 1, "https://pics.test/u2.png"},
      {3, "Cy", "Cy", 9, 2, 1, std::nullopt},
      {4, "u4", "u4", 0, 0, 2, std::nullopt},
  };
  EXPECT_EQ(rows, expected);
}

// Holds one page over a bare carousel with only the base in it, and collects what the page reports
// through its two callbacks. Nothing is built in the constructor, so a test first stores its
// records and then calls build, as often as it needs.
class TopGuessersPageTest : public ::testing::Test {
 protected:
  // Positions expected in the tests derive from this: the list stands at 520 + 50 = 570 and the
  // first row at 520 - 450 = 70.
  static constexpr float kBaseCentreY = 520;

  TopGuessersPageTest() : view_(*m_.context), page_(*m_.context, view_) {
    carousel_ = m_.screen.stage().add<engine::Group>();
    base_ = carousel_->add<engine::Image>(engine::TextureRegion{}, Size{1380, 700}, "topguessersbase");
    base_->setPosition(960, kBaseCentreY);
  }

  void build() {
    page_.createLeftArea(
        *carousel_.get(), *base_.get(), [this](const TopGuesserHeart& tap) { taps_.push_back(tap); },
        [this](const engine::TouchEvent& e) { swipes_.push_back(e); });
  }
  void stored(std::vector<TopGuesserRecord> records) { m_.player().setTopGuessers(std::move(records)); }
  [[nodiscard]] static json ids(const json& body) { return body.at("userArray"); }
  [[nodiscard]] json lastBody(std::string_view route) const { return m_.client().sentOn(route).back(); }
  // Answers the oldest request still waiting on `route`.
  void answerOldest(std::string_view route, const json& reply) {
    // The requests are searched in the order they were sent, and one whose reply is empty counts
    // as answered.
    for (auto& sent : m_.client().requests) {
      if (sent.route == route && sent.reply) {
        // The reply is emptied before it runs, so the request is already marked as answered if the
        // callback sends further ones. The return right after the call ends the walk, since the
        // callback may have added to the requests being walked.
        auto callback = std::exchange(sent.reply, {});
        callback(reply);
        return;
      }
    }
    ADD_FAILURE() << "nothing waits on " << route;
  }
  // The order is fixed: the avatar request does not exist until the pictures are answered, nor the
  // frames request until the avatars are.
  void answerAll(const json& pictures, const json& avatars, const json& frames) {
    m_.client().answer(routes::kGetUserProfilePic, pictures);
    m_.client().answer(routes::kGetUserAvatar, avatars);
    m_.client().answer(routes::kGetUserFrames, frames);
  }
  // Gives borrowed pointers into the current list, so they must not be used after another build or
  // removeList. Without a list the result is empty, and a child that is not a group would show up
  // as null.
  [[nodiscard]] std::vector<engine::Group*> rows() const {
    std::vector<engine::Group*> out;
    if (auto list = page_.list().lock()) {
      for (const auto& child : list->content().children())
        out.push_back(dynamic_cast<engine::Group*>(child.get()));
    }
    return out;
  }
  // Texts come in child order, which the tests rely on: rank, name, guesses.
  [[nodiscard]] static std::vector<std::string> texts(const engine::Group& row) {
    std::vector<std::string> out;
    for (const auto& child : row.children()) {
      if (auto* t = dynamic_cast<const engine::Text*>(child.get())) out.push_back(t->text());
    }
    return out;
  }
  [[nodiscard]] static std::vector<std::string> labels(const engine::Group& row) {
    std::vector<std::string> out;
    for (const auto& child : row.children()) out.push_back(child->label());
    return out;
  }
  // Returns the first button in the row, or null. A hidden heart is found too, so callers check
  // its visibility separately.
  [[nodiscard]] static engine::Button* heartOf(const engine::Group& row) {
    for (const auto& child : row.children()) {
      if (auto* b = dynamic_cast<engine::Button*>(child.get())) return b;
    }
    return nullptr;
  }
  [[nodiscard]] std::filesystem::path temporary(const std::string& name) const {
    return m_.screen.engine().directories().temporary / name;
  }
  // The bytes of a small picture, as a download delivers them.
  [[nodiscard]] std::string pictureBytes() {
    const auto file = temporary("picture-source.png");
    EXPECT_TRUE(m_.screen.net.game.images().writePng(Bitmap(4, 4), file));
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    return bytes;
  }
  void touch(Phase phase, Vec2 at) { m_.screen.engine().touches().touch(phase, at); }

  // Members are built in this order, and it matters: the view needs the fixture's context, and the
  // page needs both.
  MenuFixture m_;
  MainMenuView view_;
  TopGuessersPage page_;
  engine::Handle<engine::Group> carousel_;
  engine::Handle<engine::Image> base_;
  std::vector<TopGuesserHeart> taps_;
  std::vector<engine::TouchEvent> swipes_;
};

TEST_F(TopGuessersPageTest, RowsFollowTheFileAfterPicturesAvatarsAndFramesWithTheSpinnerBetween) {
  stored({{"u1", "Guest", std::nullopt}, {"u2", "Bob", 3}, {std::nullopt, "Cy", 9}, {"player-1", "Me", 12}});
  build();
  // The build itself remembers these ids, leaving out the record without one; the next build
  // deletes pictures by them.
  EXPECT_EQ(m_.player().previousTopGuessers(), (Ids{"u1", "u2", "player-1"}));
  auto list = page_.list().lock();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->size(), (Size{1380, 538}));
  EXPECT_EQ(list->position(), (Vec2{960, kBaseCentreY + 50}));
  ASSERT_TRUE(page_.header());
  EXPECT_EQ(page_.header()->text(), "Send Love");
  EXPECT_EQ(page_.header()->parent(), carousel_.get());

  EXPECT_EQ(ids(lastBody(routes::kGetUserProfilePic)), json(Ids{"u1", "u2", "player-1"}));
  EXPECT_TRUE(m_.client().sentOn(routes::kGetUserAvatar).empty()) << "the avatars wait for the pictures";
  m_.client().answer(routes::kGetUserProfilePic, json::array());
  EXPECT_EQ(ids(lastBody(routes::kGetUserAvatar)), json(Ids{"u1", "u2", "player-1"}));
  EXPECT_FALSE(view_.topGuesserSpinner().group());
  m_.client().answer(routes::kGetUserAvatar, json::array());
  EXPECT_TRUE(view_.topGuesserSpinner().group()) << "the spinner shows while the frames are fetched";
  // Unlike the two requests before it, this one uses the filled-in ids, so "Cy" is asked for as
  // well.
  EXPECT_EQ(ids(lastBody(routes::kGetUserFrames)), json(Ids{"u1", "u2", "Cy", "player-1"}));
  EXPECT_TRUE(rows().empty());

  // u2 has two entries and the later 5 counts. Frame 12 for u1 ends up as the default frame, and
  // the entry without a uid is matched to no row.
  m_.client().answer(routes::kGetUserFrames, json::parse(R"([{"uid": "u2", "current_frame": 3},
      {"uid": "u2", "current_frame": 5}, {"uid": "u1", "current_frame": 12}, {"current_frame": 4}])"));
  EXPECT_FALSE(view_.topGuesserSpinner().group());
  const auto shown = rows();
  ASSERT_EQ(shown.size(), 4U);
  const std::vector<std::vector<std::string>> expectedTexts{
      {"#1", "u1", "1"}, {"#2", "Bob", "3"}, {"#3", "Cy", "9"}, {"#4", "Me", "12"}};
  const std::vector<std::string> expectedFrames{"playerframedefault", "playerframe5", "playerframedefault",
                                                "playerframedefault"};
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(texts(*shown[i]), expectedTexts[i]) << i;
    // Rows are 110 apart: 70, 180, 290 and 400.
    EXPECT_FLOAT_EQ(shown[i]->y(), kBaseCentreY - 450 + 110 * static_cast<float>(i)) << i;
    const auto l = labels(*shown[i]);
    EXPECT_NE(std::find(l.begin(), l.end(), expectedFrames[i]), l.end()) << i;
    EXPECT_NE(std::find(l.begin(), l.end(), "topguesserbase"), l.end()) << i;
    ASSERT_NE(heartOf(*shown[i]), nullptr);
    // The heart of the player's own row, the one with the id "player-1", exists but is hidden.
    EXPECT_EQ(heartOf(*shown[i])->visible(), i != 3) << "no heart for the player's own row";
  }
  EXPECT_NE(std::find(labels(*shown[1]).begin(), labels(*shown[1]).end(), "profilepicB"),
            labels(*shown[1]).end());
}

TEST_F(TopGuessersPageTest, AnEmptyListShowsTheHeaderOverNoRowsAndWithoutAConnectionNothingIsAsked) {
  stored({});
  build();
  answerAll(json::array(), json::array(), json::array());
  EXPECT_TRUE(rows().empty());
  EXPECT_FALSE(view_.topGuesserSpinner().group());

  stored({{"u1", "Ann", 2}});
  m_.client().drop();
  // Counted after the connection is dropped and before the build, so that the comparison covers
  // this build alone.
  const auto asked = m_.client().requests.size();
  build();
  EXPECT_EQ(m_.client().requests.size(), asked);
  EXPECT_TRUE(page_.header());
  EXPECT_TRUE(page_.list());
  EXPECT_TRUE(rows().empty());
}

TEST_F(TopGuessersPageTest, AHeartReportsItsPlayerTheListAndTheFrame) {
  stored({{"u1", "Ann", 2}, {"u2", "Bob", 1}});
  build();
  answerAll(json::array(), json::array(), json::array());
  const auto shown = rows();
  ASSERT_EQ(shown.size(), 2U);
  m_.tap(*heartOf(*shown[1]));
  ASSERT_EQ(taps_.size(), 1U);
  EXPECT_EQ(taps_[0].receiver, "u2");
  // The tap carries the list's content, the parent of the rows, rather than the list itself.
  EXPECT_EQ(taps_[0].list.get(), &page_.list()->content());
  // The x is fixed at 335 and the y is the row's own, here 180 for the second row.
  EXPECT_EQ(taps_[0].rowFrame, (Vec2{335, shown[1]->y()}));
}

TEST_F(TopGuessersPageTest, PicturesReplaceTheLetterOnlyForAPictureAvatarWithAnAddress) {
  // The ids name the case each row stands for. The letter shown comes from the name, so the row
  // "cached" would show A for Ann.
  stored({{"cached", "Ann", 1}, {"fetched", "Bob", 1}, {"nopic", "Cy", 1}, {"letter", "Di", 1}});
  // A cached picture is stored in the temporary directory under the player's id followed by
  // "Topic". It is written before the build to show that a build spares pictures of ids that were
  // not in the previous list.
  ASSERT_TRUE(m_.screen.net.game.images().writePng(Bitmap(4, 4), temporary("cachedTopic")));
  build();
  ASSERT_TRUE(std::filesystem::exists(temporary("cachedTopic")))
      << "only the previous build's pictures are deleted";
  // A picture needs both avatar 2 and a real address: "nopic" lacks the address, "letter" has one
  // but avatar 1.
  answerAll(json::parse(R"([{"uid": "cached", "pic": "https://pics.test/a.png"},
                            {"uid": "fetched", "pic": "https://pics.test/b.png"},
                            {"uid": "nopic", "pic": "defualt"}, {"uid": "letter", "pic": "https://pics.test/d.png"}])"),
            json::parse(R"([{"uid": "cached", "current_avatar": 2}, {"uid": "fetched", "current_avatar": 2},
                            {"uid": "nopic", "current_avatar": 2}, {"uid": "letter", "current_avatar": 1}])"),
            json::array());
  const auto shown = rows();
  ASSERT_EQ(shown.size(), 4U);
  const auto has = [](const engine::Group& row, const std::string& label) {
    const auto l = labels(row);
    return std::find(l.begin(), l.end(), label) != l.end();
  };
  EXPECT_TRUE(has(*shown[0], "cachedTopic")) << "a cached picture shows at once";
  EXPECT_FALSE(has(*shown[0], "profilepicA"));
  // Nothing is downloaded for a picture that is already on disk.
  EXPECT_FALSE(m_.network().pending("a.png"));
  EXPECT_TRUE(has(*shown[1], "profilepicB"));
  EXPECT_TRUE(has(*shown[2], "profilepicC")) << "no address, no picture";
  EXPECT_TRUE(has(*shown[3], "profilepicD")) << "a letter avatar shows no picture";
  EXPECT_FALSE(m_.network().pending("d.png"));

  // The finished download changes the existing row in place, so the pointers in shown stay usable,
  // and it also leaves the file checked below.
  m_.network().answer("b.png", 200, pictureBytes());
  EXPECT_TRUE(has(*shown[1], "fetchedTopic"));
  EXPECT_FALSE(has(*shown[1], "profilepicB"));

  // The next build clears what this one cached.
  build();
  EXPECT_FALSE(std::filesystem::exists(temporary("cachedTopic")));
  EXPECT_FALSE(std::filesystem::exists(temporary("fetchedTopic")));
}

TEST_F(TopGuessersPageTest, LateAnswersOfAReplacedOrRemovedListBuildNothingButLeaveTheirPictures) {
  stored({{"u1", "Ann", 1}});
  build();
  answerAll(json::parse(R"([{"uid": "u1", "pic": "https://pics.test/u1.png"}])"),
            json::parse(R"([{"uid": "u1", "current_avatar": 2}])"), json::array());
  ASSERT_EQ(rows().size(), 1U);
  ASSERT_TRUE(m_.network().pending("u1.png"));

  // A second build starts while the first one's download and a third one's look-ups are under way.
  stored({{"u1", "Ann", 1}, {"u2", "Bob", 1}});
  build();
  // Kept as a handle and not locked, since a locked one would hold the list alive and hide its
  // removal by the next build.
  const auto second = page_.list();
  m_.network().answer("u1.png", 200, pictureBytes());
  // The second build has already deleted the pictures of the first list, so this file can only
  // come from the late download.
  EXPECT_TRUE(std::filesystem::exists(temporary("u1Topic"))) << "the late picture is kept for later";
  build();
  answerOldest(routes::kGetUserProfilePic, json::array());
  // The one avatar request counted here belongs to the first build. Had the second build gone on
  // after its answer, there would be two.
  EXPECT_EQ(m_.client().sentOn(routes::kGetUserAvatar).size(), 1U) << "the replaced build goes no further";
  EXPECT_FALSE(second);
  answerAll(json::array(), json::array(), json::array());
  EXPECT_EQ(rows().size(), 2U);

  build();
  // Stops after the avatars, so that the list is removed while the spinner shows and the frames
  // are still awaited.
  m_.client().answer(routes::kGetUserProfilePic, json::array());
  m_.client().answer(routes::kGetUserAvatar, json::array());
  page_.removeList();
  EXPECT_FALSE(page_.list());
  EXPECT_FALSE(page_.header());
  EXPECT_FALSE(view_.topGuesserSpinner().group()) << "the removed list's spinner goes with it";
  m_.client().answer(routes::kGetUserFrames, json::array());
  EXPECT_EQ(carousel_->count(), 1U) << "only the base is left";
}

TEST_F(TopGuessersPageTest, PicturesAreDeletedByTheirSafeNamesOnly) {
  const auto outside = m_.screen.engine().directories().temporary.parent_path() / "keepTopic";
  std::ofstream(outside) << "x";
  std::ofstream(temporary("annTopic")) << "x";
  std::ofstream(temporary("annfpic")) << "x";
  // "../keep" followed by "Topic" would lead to keepTopic in the parent directory, which must
  // survive. "ghost" has no file, and that must not disturb the deletion of the others.
  m_.player().setPreviousTopGuessers(Ids{"ann", "../keep", "ghost"});
  page_.clearPreviousGuesserPic();
  EXPECT_FALSE(std::filesystem::exists(temporary("annTopic")));
  // The id alone does not decide: a file of the same player with another ending stays.
  EXPECT_TRUE(std::filesystem::exists(temporary("annfpic")));
  EXPECT_TRUE(std::filesystem::exists(outside));
  // This file lies outside the temporary directory, so the test removes it itself.
  std::filesystem::remove(outside);
}

TEST_F(TopGuessersPageTest, OnlyALongSidewaysDragOnTheListGoesToTheSwipe) {
  stored({{"u1", "Ann", 1}, {"u2", "Bob", 1}});
  build();
  answerAll(json::array(), json::array(), json::array());
  auto list = page_.list().lock();
  ASSERT_TRUE(list);
  const Vec2 between{list->x(), list->y() - 200};
  // 200 in either direction is too short to become a swipe; the drags below show that 300 is
  // enough. Each drag ends before the next begins, so the distances do not add up.
  for (const float way : {200.f, -200.f}) {
    touch(Phase::Began, between);
    touch(Phase::Moved, {between.x + way, between.y});
    touch(Phase::Ended, {between.x + way, between.y});
  }
  EXPECT_TRUE(swipes_.empty());
  EXPECT_EQ(list->contentPosition(), (Vec2{0, 0})) << "the list never scrolls sideways";

  // From a heart button: the drag is the swipe's, and the button gives nothing.
  const Rect heart = heartOf(*rows()[0])->contentBounds();
  const Vec2 start{heart.x + heart.width / 2, heart.y + heart.height / 2};
  touch(Phase::Began, start);
  touch(Phase::Moved, {start.x - 150, start.y});
  touch(Phase::Moved, {start.x - 300, start.y});
  touch(Phase::Moved, {start.x + 300, start.y});
  touch(Phase::Ended, {start.x + 300, start.y});
  // The press is held back until the drag is long enough, then handed over at its original place.
  // The step of 150 is never reported, and the last position arrives once although both the move
  // and the release carry it.
  ASSERT_EQ(swipes_.size(), 3U);
  EXPECT_EQ(swipes_[0].phase, Phase::Began);
  EXPECT_EQ(swipes_[0].position, start);
  EXPECT_EQ(swipes_[1].position, (Vec2{start.x - 300, start.y}));
  EXPECT_EQ(swipes_[2].position, (Vec2{start.x + 300, start.y}));
  EXPECT_EQ(swipes_[2].start, start);
  EXPECT_TRUE(taps_.empty());

  // A drag that the list takes to scroll and that then turns sideways goes to the swipe all the same.
  swipes_.clear();
  const Vec2 down{between.x, between.y + 100};
  touch(Phase::Began, between);
  touch(Phase::Moved, down);
  touch(Phase::Moved, {down.x + 300, down.y});
  touch(Phase::Ended, {down.x + 300, down.y});
  ASSERT_EQ(swipes_.size(), 2U);
  EXPECT_EQ(swipes_[0].phase, Phase::Began);
  // The swipe starts from the original press, not from the point where the drag turned sideways.
  EXPECT_EQ(swipes_[0].position, between);
  EXPECT_EQ(swipes_[1].position, (Vec2{down.x + 300, down.y}));
}

// The rank stands at a share of the screen's width, the row's base at a fixed place: on wide screens too the
// rank ends before the base begins. On a taller screen the rows keep their place in the list.
TEST(TopGuessersLayout, TheRankStandsClearOfItsRowOnEveryScreenShape) {
  constexpr float kBaseAboveMiddle = 20;
  // The fixture takes the screen size when it is created, so every shape gets its own fixture,
  // view and page.
  for (const Size screen : {Size{1920, 1080}, Size{1440, 1080}, Size{2400, 1080}}) {
    SCOPED_TRACE(screen.width);
    MenuFixture m({.screen = screen});
    m.player().setTopGuessers(std::vector<TopGuesserRecord>{{"ann", "Ann", 4}, {"bob", "Bob", 3}});
    MainMenuView view(*m.context);
    TopGuessersPage page(*m.context, view);
    auto carousel = m.screen.stage().add<engine::Group>();
    auto base = carousel->add<engine::Image>(engine::TextureRegion{}, Size{1380, 700}, "topguessersbase");
    // In the middle of the screen's height, as the menu places it.
    const float baseY = m.context->view().height / 2 - kBaseAboveMiddle;
    base->setPosition(m.context->view().width / 2, baseY);
    page.createLeftArea(
        *carousel.get(), *base.get(), [](const TopGuesserHeart&) {}, [](const engine::TouchEvent&) {});
    m.client().answer(routes::kGetUserProfilePic, json::array());
    m.client().answer(routes::kGetUserAvatar, json::array());
    m.client().answer(routes::kGetUserFrames, json::array());
    auto list = page.list().lock();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->content().count(), 2U);
    // The first row keeps its place under the list's top on a taller screen.
    EXPECT_NEAR(
        list->content().children()[0]->y(),
        engine::Viewport::kDesignHeight / 2 - kBaseAboveMiddle - TopGuessersPage::kFirstRowAboveCentre, 1);
    for (const auto& row : list->content().children()) {
      const auto& parts = dynamic_cast<const engine::Group&>(*row).children();
      const auto part = [&parts](std::string_view label) {
        return std::find_if(parts.begin(), parts.end(),
                            [label](const auto& p) { return p->label() == label; });
      };
      // The rank is found by its label, which begins with "#" as its text does.
      const auto rank =
          std::find_if(parts.begin(), parts.end(), [](const auto& p) { return p->label().starts_with("#"); });
      ASSERT_NE(rank, parts.end());
      ASSERT_NE(part("topguesserbase"), parts.end());
      // Compares drawn bounds rather than positions: the right edge of the rank may touch the left
      // edge of the row's base but not pass it.
      const Rect r = (*rank)->contentBounds();
      EXPECT_LE(r.x + r.width, (*part("topguesserbase"))->contentBounds().x) << (*rank)->label();
    }
  }
}

// The page in the menu as the player sees it, for looking at: ranks, avatars in their frames (one a
// picture), a long name, the guess figures and the hearts, none on the player's own row.
TEST(TopGuessersShots, RowsUnderTheHeader) {
  MenuFixture m({.draws = true});
  std::filesystem::create_directories(VARNOLO_SHOTS_DIR);
  m.player().setTopGuessers(std::vector<TopGuesserRecord>{{"ann", "Annabel", 412},
                                                          {"bob", "Guest", 380},
                                                          {"player-1", "Me", 244},
                                                          {"cyd", "Cydonia Wordsmith the Third", 97},
                                                          {"dee", "Dee", 9},
                                                          {"eve", "Eve", 1}});
  Bitmap portrait(8, 8);
  // Each pixel takes four bytes, so steps of four give the whole picture a single colour.
  for (std::size_t i = 0; i < portrait.pixels.size(); i += 4) {
    portrait.pixels[i] = 0x34;
    portrait.pixels[i + 1] = 0x88;
    portrait.pixels[i + 2] = 0xd4;
    portrait.pixels[i + 3] = 0xff;
  }
  m.enter();
  // The picture must be on disk before the frames are answered, because the rows are built then
  // and a cached picture shows without a download.
  ASSERT_TRUE(
      m.screen.net.game.images().writePng(portrait, m.screen.engine().directories().temporary / "annTopic"));
  m.client().answer(routes::kGetUserProfilePic,
                    json::parse(R"([{"uid": "ann", "pic": "https://p.test/a"}])"));
  m.client().answer(routes::kGetUserAvatar, json::parse(R"([{"uid": "ann", "current_avatar": 2}])"));
  m.client().answer(routes::kGetUserFrames, json::parse(R"([{"uid": "ann", "current_frame": 3},
      {"uid": "bob", "current_frame": 6}, {"uid": "player-1", "current_frame": 1}])"));
  const Size v = m.context->view();
  auto& touches = m.screen.engine().touches();
  // A drag to the right from the middle of the screen brings in the page that lies to the left.
  const Vec2 start{v.width / 2, v.height / 2};
  touches.touch(Phase::Began, start);
  touches.touch(Phase::Moved, start + Vec2{100, 0});
  touches.touch(Phase::Ended, start + Vec2{100, 0});
  // The time runs 100 ms past the length of the move, so that the page stands still when the
  // screenshot is taken.
  m.advance(MenuPages::kMoveMs + 100);
  m.screen.engine().render(true);
  EXPECT_TRUE(m.screen.net.game.images().writePng(
      m.screen.engine().screenshot(),
      std::filesystem::path(VARNOLO_SHOTS_DIR) / "menu-top-guessers-rows.png"));
}

}  // namespace
}  // namespace varnolo::game
