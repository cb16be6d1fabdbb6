/*
 * Puts fake rows into a list with a real scroll view and checks their order, their places on the
 * grid, the saved order and their removal. Requests stay above friends, and a new or bumped friend
 * goes to the top of the friends. A change that leaves rows in the list lays them out again and
 * saves the order to the preferences. The list takes rows only while it has a scroll view, and
 * clearing it drops that view.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/shapes.hpp"
#include "engine/widgets/scroll_view.hpp"
#include "game/friends/friend_row_list.hpp"
#include "platform/standin/memory_stores.hpp"
#include "support/engine_fixture.hpp"

namespace varnolo::game {
namespace {

using nlohmann::json;

// A row of the list with a tab-sized body, counting how often it was ended.
class FakeRow final : public PanelRow {
 public:
  FakeRow(const std::string& uid, bool request)
      : request_(request), group_(std::make_shared<engine::Group>()) {
    entry_.uid = uid;
    entry_.username = "name-" + uid;
    // The body is 130 high and rows stand 150 apart, so 20 units stay free between neighbours.
    group_->add<engine::RectShape>(Size{600, 130});
  }
  [[nodiscard]] const FriendEntry& entry() const override { return entry_; }
  [[nodiscard]] engine::Handle<engine::Group> group() const override { return group_; }
  [[nodiscard]] bool isRequest() const override { return request_; }
  // Only counts and leaves the group where it is, so a test that finds the group without a parent
  // knows the list detached it.
  void remove() override { ++removed; }

  int removed = 0;

 private:
  FriendEntry entry_;
  bool request_;
  // The row owns its group, so the group can still be asked for its parent after the list has let
  // it go.
  std::shared_ptr<engine::Group> group_;
};

class FriendRowListTest : public varnolo::testing::EngineFixture {
 protected:
  static constexpr Size kViewSize{700, 800};

  FriendRowListTest() : preferences_(store_), list_(engine(), preferences_) { giveScrollView(); }

  void giveScrollView() {
    auto panel = std::make_shared<engine::Group>();
    // After this function only the stage side keeps the panel alive; the handle kept here turns
    // null once the panel is destroyed.
    panel_ = stage().insert(panel);
    list_.createScrollview({400, 500}, kViewSize, *panel);
  }

  // Returns the row as a shared pointer, so a test can read its count after the list has dropped
  // it.
  std::shared_ptr<FakeRow> add(const std::string& uid, bool request) {
    auto row = std::make_shared<FakeRow>(uid, request);
    // Friend rows come in bumped, requests not.
    list_.insert(row, !request, request);
    return row;
  }
  [[nodiscard]] std::vector<std::string> order() const {
    std::vector<std::string> uids;
    for (const auto& slot : list_.rows()) uids.push_back(slot.row->uid());
    return uids;
  }
  [[nodiscard]] json saved() const {
    // Nothing saved yet gives a null value, which compares unequal to a saved empty array.
    return preferences_.value(preference_keys::kPositionArray).value_or(json());
  }

  // The preferences are built on the store and the list on the preferences, so this order must
  // stay: each is destroyed before what it was built on.
  platform::MemoryPreferenceStore store_;
  Preferences preferences_;
  FriendRowList list_;
  engine::Handle<engine::Group> panel_;
};

// One change to the list, applied to the row with the given id.
struct Step {
  enum Kind { Friend, Request, Bump, Remove } kind;
  std::string uid;
};

// The steps run in turn on an empty list, and the order is what must stand from top to bottom
// after the last one.
struct LayoutCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<std::string> order;
};

// After every change the rows stand 150 apart from 270 in the order that is saved.
TEST_F(FriendRowListTest, RowsKeepRequestsFirstThenTheNewestFriendsOnTheGridAndSaveThatOrder) {
  const std::vector<LayoutCase> cases = {
      {"friends stack newest first",
       {{Step::Friend, "A"}, {Step::Friend, "B"}, {Step::Friend, "C"}},
       {"C", "B", "A"}},
      {"requests stay above friends in arrival order",
       {{Step::Request, "R"}, {Step::Friend, "A"}, {Step::Friend, "B"}, {Step::Request, "S"}},
       {"R", "S", "B", "A"}},
      {"a bump lifts a friend to the top of the friends",
       {{Step::Request, "R"}, {Step::Friend, "A"}, {Step::Friend, "B"}, {Step::Bump, "A"}},
       {"R", "A", "B"}},
      {"a player has one row, the newer",
       {{Step::Friend, "A"}, {Step::Friend, "B"}, {Step::Friend, "A"}},
       {"A", "B"}},
      {"a removal closes the gap",
       {{Step::Friend, "A"}, {Step::Friend, "B"}, {Step::Friend, "C"}, {Step::Remove, "B"}},
       {"C", "A"}},
      {"removing an unknown id only re-lays", {{Step::Friend, "A"}, {Step::Remove, "X"}}, {"A"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    list_.clear();
    // Clearing has dropped the scroll view, and without a new one the list would refuse the rows
    // of this case.
    giveScrollView();
    for (const auto& step : c.steps) {
      switch (step.kind) {
        case Step::Friend:
        case Step::Request:
          add(step.uid, step.kind == Step::Request);
          break;
        case Step::Bump:
          list_.repositionObj(step.uid);
          break;
        case Step::Remove:
          // In these steps the call only takes the row out and closes the gap; no friend row comes
          // in its place.
          list_.replaceFriendReqToFriend(step.uid);
          break;
      }
    }
    EXPECT_EQ(order(), c.order);
    json expected = json::array();
    for (std::size_t k = 0; k < list_.rows().size(); ++k) {
      const auto& slot = list_.rows()[k];
      // The third row, for example, has k = 2: it stands at 270 + 300 = 570 and is saved with
      // index 3.
      EXPECT_FLOAT_EQ(slot.row->group()->y(), 270 + 150 * static_cast<float>(k)) << slot.row->uid();
      EXPECT_EQ(slot.row->group()->parent(), &list_.scrollView()->content()) << slot.row->uid();
      expected.push_back({{"uid", slot.row->uid()}, {"index", k + 1}});
    }
    EXPECT_EQ(saved(), expected);
  }
}

// A replaced row, a removed row and the rows of a cleared list are each ended once; an emptied list keeps the
// order saved before.
TEST_F(FriendRowListTest, EveryRowThatLeavesIsEndedOnceAndAnEmptyListSavesNothing) {
  const auto first = add("A", false);
  const auto newer = add("A", false);
  // A second row for the same player pushes out the first, which must be ended and detached while
  // the look-up by id finds the newer one.
  EXPECT_EQ(first->removed, 1);
  EXPECT_EQ(first->group()->parent(), nullptr);
  EXPECT_EQ(list_.getObject("A"), newer.get());

  list_.replaceFriendReqToFriend("A");
  EXPECT_TRUE(list_.empty());
  EXPECT_EQ(newer->removed, 1);
  EXPECT_EQ(newer->group()->parent(), nullptr);
  EXPECT_EQ(saved(), json::array({{{"uid", "A"}, {"index", 1}}}));

  // One row of each kind, so that clearing is shown to end requests as well as friends.
  const auto request = add("R", true);
  const auto friendRow = add("F", false);
  list_.clear();
  EXPECT_EQ(request->removed, 1);
  EXPECT_EQ(friendRow->removed, 1);
  EXPECT_FALSE(list_.hasScrollView());
  EXPECT_EQ(panel_.get(), nullptr) << "the list's parent goes with it";
}

TEST_F(FriendRowListTest, BeforeItsScrollViewTheListTakesNoRowAndUnknownIdsFindNothing) {
  // This list never gets a scroll view, so the insert below is dropped without an error.
  FriendRowList bare(engine(), preferences_);
  bare.insert(std::make_shared<FakeRow>("A", false), true, false);
  EXPECT_TRUE(bare.empty());
  EXPECT_EQ(bare.getObject("A"), nullptr);

  add("A", false);
  EXPECT_EQ(list_.getUsernameData("A"), "name-A");
  EXPECT_EQ(list_.getObject("X"), nullptr);
  EXPECT_EQ(list_.getUsernameData("X"), std::nullopt);
}

// The list scrolls past its last row by the room below the rows, and a removal does not take that away.
TEST_F(FriendRowListTest, TheScrolledExtentReachesBelowTheLastRowAndARemovalKeepsIt) {
  // Five rows centre on 270 to 870, and half a body of 65 at either end gives the span used below.
  for (const char* uid : {"A", "B", "C", "D", "E"}) add(uid, false);
  // The rows span 205 to 935; the list holds 200 and its 100 of padding more.
  const float extent = (935 - 205) + 200 + 100;
  // The extent is 730 + 300 = 1030, which is 230 more than the view's height of 800, so the limit
  // is -230.
  EXPECT_FLOAT_EQ(list_.scrollView()->scrollLimit().y, kViewSize.height - extent);
  for (const char* uid : {"A", "B", "C", "D"}) list_.replaceFriendReqToFriend(uid);
  // One row is left, which would fit the view by itself, yet the limit stays at -230.
  EXPECT_FLOAT_EQ(list_.scrollView()->scrollLimit().y, kViewSize.height - extent);
}

}  // namespace
}  // namespace varnolo::game
