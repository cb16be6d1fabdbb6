/*
 * Checks the frame shop from its price list to a finished purchase, mostly through taps sent by
 * position and replies given by the fake client. The player store is filled before the shop opens,
 * and the tests then compare three things after each step: what the cells show, what the store and
 * preferences hold, and which requests went out. A purchase passes from a cell's buy button to the
 * confirmation, then to the server's answer or its timeout, and several tests cut that path short
 * at different points. The last test only draws the shop and saves pictures.
 */
#include "game/dialogs/frame_shop.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "engine/text/text.hpp"
#include "game/dialogs/dialog_fixture.hpp"
#include "game/foundation/preferences.hpp"

namespace varnolo::game::testing {
namespace {

using json = nlohmann::json;

// What a cell shows: exactly one of these, as the player sees it.
enum class Shows { Buy, Select, Tick, Muddled };

// Reads the state from visibility alone. The buy button and the heart cost have to agree: a cell
// with a price but no button, or with a tick beside a select button, fits none of the three states
// and comes back as Muddled, so a half-updated cell fails the comparison.
Shows shows(const FrameShop::Cell& cell) {
  const bool buy = cell.buyBtn->visible() && cell.heartCost->visible();
  const bool select = cell.selectBtn->visible();
  const bool tick = cell.selected->visible();
  if (buy && !select && !tick) return Shows::Buy;
  if (!cell.buyBtn->visible() && !cell.heartCost->visible() && select && !tick) return Shows::Select;
  if (!cell.buyBtn->visible() && !cell.heartCost->visible() && !select && tick) return Shows::Tick;
  return Shows::Muddled;
}

// Searches depth first and returns the first text whose content is equal to the whole string,
// leading blanks included. Hidden texts are found too. The pointer belongs to the group and must
// not be used after the group is gone; null means no match.
const engine::Text* textIn(const engine::Group& group, std::string_view content) {
  for (const auto& child : group.children()) {
    if (const auto* text = dynamic_cast<const engine::Text*>(child.get()); text && text->text() == content) {
      return text;
    }
    if (const auto* inner = dynamic_cast<const engine::Group*>(child.get())) {
      if (const auto* found = textIn(*inner, content)) return found;
    }
  }
  return nullptr;
}

// Element 0 of the list prices nothing: frame n takes element n. With {0, 15, 25}, frame 1 costs
// 15 and frame 2 costs 25, while frame 3 finds no element and keeps its own 30. An absent list and
// an empty one both leave all eight costs as they are.
TEST(FrameCatalogue, PricesComeFromTheListFromItsSecondElement) {
  struct Case {
    std::optional<std::vector<std::int64_t>> prices;
    std::array<std::int64_t, 8> costs;
  };
  const std::vector<Case> cases{
      {std::nullopt, {10, 20, 30, 40, 50, 60, 70, 80}},
      {std::vector<std::int64_t>{0, 15, 25, 35, 45, 55, 65, 75, 85}, {15, 25, 35, 45, 55, 65, 75, 85}},
      // A short list prices what it has; the catalogue's own costs stand for the rest.
      {std::vector<std::int64_t>{0, 15, 25}, {15, 25, 30, 40, 50, 60, 70, 80}},
      {std::vector<std::int64_t>{}, {10, 20, 30, 40, 50, 60, 70, 80}},
  };
  for (const auto& c : cases) {
    const auto frames = frameCatalogue(c.prices);
    for (std::size_t i = 0; i < frames.size(); ++i) {
      EXPECT_EQ(frames.at(i).id, static_cast<std::int64_t>(i) + 1);
      EXPECT_EQ(frames.at(i).name, "playerframe" + std::to_string(i + 1));
      EXPECT_EQ(frames.at(i).cost, c.costs.at(i)) << "frame " << i + 1;
    }
  }
  // The first and last frames stand at opposite corners of the grid, mirrored about its centre.
  const auto frames = frameCatalogue(std::nullopt);
  EXPECT_EQ(frames.at(0).x, -480);
  EXPECT_EQ(frames.at(0).y, -160);
  EXPECT_EQ(frames.at(7).x, 480);
  EXPECT_EQ(frames.at(7).y, 160);
}

class FrameShopTest : public ::testing::Test {
 protected:
  // The store has to be filled before open(), since the cells take their first state from it.
  // Owned id 9 has no cell, because ids run from 1 to 8, and must not disturb the others. Frame 5
  // is both owned and in use, which makes it the one ticked cell.
  FrameShopTest() {
    f.player().setHearts(120);
    f.player().setFramePrices(std::vector<std::int64_t>{0, 15, 25, 35, 45, 55, 65, 75, 85});
    f.player().setOwnedFrames(std::vector<std::int64_t>{2, 5, 9});
    f.player().setCurrentFrame(5);
  }

  // The returned shop belongs to popUp, so the reference is good only until the dialog is closed
  // or destroyed.
  FrameShop& open(std::function<void()> onClosed = {}) {
    popUp.openShop(std::move(onClosed));
    EXPECT_NE(popUp.frameShop(), nullptr);
    return *popUp.frameShop();
  }
  // Ids start at 1 and cells at 0, so id 8 reads index 7; at() throws for an id outside the grid.
  [[nodiscard]] const FrameShop::Cell& cell(std::int64_t id) const {
    return popUp.frameShop()->cells().at(static_cast<std::size_t>(id - 1));
  }
  // Touches the middle of the cell's background, so that its own handler is tested and not that of
  // the buy or select button.
  void tapBase(std::int64_t id) {
    const Rect box = cell(id).frameBase->contentBounds();
    const Vec2 at{box.x + box.width / 2, box.y + box.height / 2};
    f.game.engine().touches().touch(engine::TouchEvent::Phase::Began, at);
    f.game.engine().touches().touch(engine::TouchEvent::Phase::Ended, at);
  }
  // Answers the oldest request still waiting on `route`.
  void answerFirst(std::string_view route, const json& reply) {
    for (auto& sent : f.client().requests) {
      // Requests stay in the list after they are answered; an empty reply marks those that are
      // done, so they are passed over.
      if (sent.route != route || !sent.reply) continue;
      // The callback is moved out and the entry cleared before the call. A bought frame makes the
      // shop send another request, which can grow the list being walked, so nothing touches the
      // entry after the call and the function returns at once.
      auto callback = std::move(sent.reply);
      sent.reply = {};
      callback(reply);
      return;
    }
    ADD_FAILURE() << "nothing waits on " << route;
  }
  [[nodiscard]] std::optional<json> preference(std::string_view key) const {
    return f.game.game().preferences().value(key);
  }
  // Opens the confirmation of frame `id` and says yes.
  void buy(std::int64_t id) {
    // A failed ASSERT in here leaves only this helper, and the calling test goes on.
    f.tap(cell(id).buyBtn);
    ASSERT_TRUE(popUp.frameShop()->buyPopUpGroup());
    f.tap(popUp.frameShop()->confirmation().yes);
  }
  // The order matters: popUp is built from f.context, and as the later member it is destroyed
  // first, while the game it refers to still exists.
  DialogFixture f;
  PopUp popUp{f.context};
};

TEST_F(FrameShopTest, OpensWithOwnedFramesForSelectionAndTheFrameInUseTicked) {
  // popUp was made with the fixture and has already cleared this flag, so setting it here shows
  // that opening the shop clears it again.
  f.game.game().backToExit = true;
  FrameShop& shop = open();
  EXPECT_FALSE(f.game.game().backToExit);
  EXPECT_TRUE(f.context.textures.isCached(Atlas::Shop));
  for (std::int64_t id = 1; id <= 8; ++id) {
    // Of the owned frames 2, 5 and 9, frame 5 is in use and 9 has no cell, which leaves 2 as the
    // only one to select.
    const Shows expected = id == 2 ? Shows::Select : id == 5 ? Shows::Tick : Shows::Buy;
    EXPECT_EQ(shows(cell(id)), expected) << "frame " << id;
  }
  // These are the prices from the store's list; the catalogue's own would be 10 and 80.
  EXPECT_EQ(cell(1).heartCost->text(), "15");
  EXPECT_EQ(cell(8).heartCost->text(), "85");
  EXPECT_EQ(cell(3).profileFrame->label(), "playerframe3");

  // The balance follows the store while the shop is open.
  EXPECT_EQ(shop.heartCount()->text(), "120");
  f.player().setHearts(95);
  // The shown balance is refreshed on a timer, so one full period has to pass before 95 appears.
  f.advance(FrameShop::kHeartCountMs);
  EXPECT_EQ(shop.heartCount()->text(), "95");
}

TEST_F(FrameShopTest, AFrameInUseThatIsNotOwnedShowsTheTickAndItsBackgroundOffersItForSale) {
  // Frame 7 is not among the owned frames, so the cell is in use and unowned at once. The tick
  // wins in what it shows, but a touch on its background goes by ownership: it opens the buy
  // question and sends no frame change.
  f.player().setCurrentFrame(7);
  FrameShop& shop = open();
  EXPECT_EQ(shows(cell(7)), Shows::Tick);
  tapBase(7);
  EXPECT_TRUE(shop.buyPopUpGroup());
  EXPECT_EQ(f.logged("button_shop_frame7"), 1);
  EXPECT_EQ(f.logged("button_shop_buy_frame7"), 1);
  EXPECT_TRUE(f.client().sentOn(routes::kUpdateCurrentFrame).empty());
}

TEST_F(FrameShopTest, SelectingMovesTheTickAndKeepsTheChoiceBeforeTheServerAnswers) {
  open();
  f.tap(cell(2).selectBtn);
  // No reply has been given at this point, so the cells, the store and both preference keys have
  // to change on the tap itself.
  EXPECT_EQ(shows(cell(2)), Shows::Tick);
  EXPECT_EQ(shows(cell(5)), Shows::Select);
  EXPECT_EQ(f.player().currentFrame(), 2);
  EXPECT_EQ(preference(preference_keys::kFrame), json(2));
  EXPECT_EQ(preference(preference_keys::kSelectedFrame), json(2));
  ASSERT_EQ(f.client().sentOn(routes::kUpdateCurrentFrame).size(), 1u);
  EXPECT_EQ(f.client().sentOn(routes::kUpdateCurrentFrame)[0]["uid"], DialogFixture::kGuest);
  EXPECT_EQ(f.client().sentOn(routes::kUpdateCurrentFrame)[0]["id"], 2);
  EXPECT_EQ(f.logged("button_shop_select_frame2"), 1);

  // The background of the frame in use sends it again, and changes nothing else.
  tapBase(2);
  // The count includes the request from the select button, so 2 means that the background sent one
  // more.
  EXPECT_EQ(f.client().sentOn(routes::kUpdateCurrentFrame).size(), 2u);
  EXPECT_EQ(f.logged("button_shop_frame2"), 1);
  EXPECT_EQ(shows(cell(2)), Shows::Tick);
  EXPECT_EQ(shows(cell(5)), Shows::Select);
}

TEST_F(FrameShopTest, ABoughtFrameIsOwnedAndInUse) {
  FrameShop& shop = open();
  buy(3);
  EXPECT_EQ(f.logged("button_shop_buy_frame3"), 1);
  EXPECT_EQ(f.logged("button_shop_buy_Yes_frame3"), 1);
  EXPECT_TRUE(shop.spinnerShown());
  EXPECT_FALSE(shop.buyButtonsAct());
  // While the purchase is waiting the buttons are inert, so this tap must not send a second
  // purchase that could take the hearts twice.
  f.tap(shop.confirmation().yes);
  ASSERT_EQ(f.client().sentOn(routes::kPurchaseFrames).size(), 1u) << "a second yes waits";
  EXPECT_EQ(f.client().sentOn(routes::kPurchaseFrames)[0]["uid"], DialogFixture::kGuest);
  EXPECT_EQ(f.client().sentOn(routes::kPurchaseFrames)[0]["id"], 3);

  // The owned frames come as a string holding a JSON list, not as an array. The 85 hearts are the
  // 120 at the start less the 35 that frame 3 costs.
  f.client().answer(routes::kPurchaseFrames, {{"success", true}, {"frames", "[2,5,3]"}, {"hearts", 85}});
  EXPECT_FALSE(shop.spinnerShown());
  EXPECT_FALSE(shop.buyPopUpGroup());
  EXPECT_EQ(f.player().ownedFrames(), (std::vector<std::int64_t>{2, 5, 3}));
  EXPECT_EQ(f.player().hearts(), 85);
  EXPECT_EQ(f.player().currentFrame(), 3);
  EXPECT_EQ(preference(preference_keys::kSelectedFrame), json(3));
  EXPECT_EQ(shows(cell(3)), Shows::Tick);
  EXPECT_EQ(shows(cell(5)), Shows::Select);
  EXPECT_EQ(shows(cell(2)), Shows::Select);
  // Buying puts the frame in use as well, which takes a request of its own after the purchase is
  // answered.
  ASSERT_EQ(f.client().sentOn(routes::kUpdateCurrentFrame).size(), 1u);
  EXPECT_EQ(f.client().sentOn(routes::kUpdateCurrentFrame)[0]["id"], 3);
  // The buy buttons stay inert for a while after the answer, and come back only when
  // kBuyButtonsBackMs has passed.
  EXPECT_FALSE(shop.buyButtonsAct());
  f.advance(FrameShop::kBuyButtonsBackMs);
  EXPECT_TRUE(shop.buyButtonsAct());
  EXPECT_EQ(shop.heartCount()->text(), "85");
}

TEST_F(FrameShopTest, AnAnswerWithoutHeartsOrReadableFramesKeepsWhatTheStoreHad) {
  // Hearts and frames are optional in a successful answer. The three replies leave both out, give
  // frames that cannot be parsed, and give readable frames with hearts that are no number. The
  // last may change the owned list, so that list is compared only for the first two.
  for (const json& reply : {json{{"success", true}}, json{{"success", true}, {"frames", "not a list"}},
                            json{{"success", true}, {"frames", "[2,5,3]"}, {"hearts", "lots"}}}) {
    // Only the hearts and the owned frames are reset for each reply. Frame 3 stays in use after
    // the first round, so the later rounds open with it ticked but not owned.
    f.player().setHearts(120);
    f.player().setOwnedFrames(std::vector<std::int64_t>{2, 5});
    open();
    buy(3);
    f.client().answer(routes::kPurchaseFrames, reply);
    EXPECT_EQ(f.player().hearts(), 120) << reply.dump();
    if (!reply.contains("hearts")) {
      EXPECT_EQ(f.player().ownedFrames(), (std::vector<std::int64_t>{2, 5}));
    }
    // The success flag alone puts the frame in use, even where the owned list stayed at 2 and 5.
    EXPECT_EQ(shows(cell(3)), Shows::Tick) << reply.dump();
    popUp.destroyPopUp();
  }
}

TEST_F(FrameShopTest, ARefusalShowsTheNoticeAndLeavesTheFrameForSale) {
  FrameShop& shop = open();
  buy(4);
  f.client().answer(routes::kPurchaseFrames, {{"success", false}});
  EXPECT_FALSE(shop.spinnerShown());
  // A refusal hides the confirmation without removing it; the notice laid over it removes both
  // when it is answered.
  ASSERT_TRUE(shop.buyPopUpGroup()) << "the confirmation stays, hidden";
  EXPECT_FALSE(shop.buyPopUpGroup()->visible());
  f.advance(FrameShop::kBuyButtonsBackMs);
  EXPECT_TRUE(shop.buyButtonsAct());

  // The notice is the front-most thing: its OK removes it and the hidden confirmation.
  std::shared_ptr<engine::DisplayObject> okay;
  // Each match overwrites the one before, so the search ends with the last button in child order,
  // which is the front-most. Buttons are groups too and are not entered. It is a std::function
  // because the lambda has to call itself.
  const std::function<void(const engine::Group&)> findOkay = [&](const engine::Group& g) {
    for (const auto& child : g.children()) {
      if (child->label() == "okayup") okay = child;
      if (auto* inner = dynamic_cast<const engine::Group*>(child.get());
          inner != nullptr && dynamic_cast<const engine::Button*>(child.get()) == nullptr) {
        findOkay(*inner);
      }
    }
  };
  findOkay(*popUp.group().get());
  ASSERT_TRUE(okay);
  const std::size_t before = popUp.group()->children().size();
  f.tap(*okay);
  EXPECT_FALSE(shop.buyPopUpGroup());
  // Two children of the dialog go together: the notice and the hidden confirmation.
  EXPECT_EQ(popUp.group()->children().size(), before - 2);
  EXPECT_TRUE(popUp.open());
  EXPECT_EQ(shows(cell(4)), Shows::Buy);
  EXPECT_EQ(f.player().currentFrame(), 5);
  EXPECT_EQ(f.player().hearts(), 120);
}

TEST_F(FrameShopTest, TheBuyQuestionsSecondLineStandsUnderItsMiddle) {
  FrameShop& shop = open();
  f.tap(cell(6).buyBtn);
  const auto group = shop.buyPopUpGroup();
  ASSERT_TRUE(group);
  // The text is matched with its 11 leading blanks, the same number that is measured below. A
  // change to the wording has to be made in both places.
  const engine::Text* line = textIn(*group.get(), "           this frame?");
  ASSERT_NE(line, nullptr);
  // The words, not the blanks before them, are centred on the dialog.
  const Rect box = line->contentBounds();
  const float blanks = line->prefixWidth(0, 11);
  EXPECT_GT(blanks, 0);
  // The middle of the words is the left edge plus the blanks plus half of what remains. With x
  // 100, width 300 and blanks 80 that gives 100 + 80 + 110 = 290, where the middle of the whole
  // box would be 250.
  EXPECT_NEAR(box.x + blanks + (box.width - blanks) / 2, f.context.view().width / 2, 1);
}

TEST_F(FrameShopTest, NoAndCloseLeaveTheShopAsItWas) {
  FrameShop& shop = open();
  f.tap(cell(6).buyBtn);
  f.tap(shop.confirmation().no);
  EXPECT_FALSE(shop.buyPopUpGroup());
  EXPECT_EQ(f.logged("button_shop_buy_No_frame6"), 1);
  f.tap(cell(6).buyBtn);
  f.tap(shop.confirmation().close);
  EXPECT_FALSE(shop.buyPopUpGroup());
  EXPECT_TRUE(popUp.open());
  // Neither way out of the question may send a purchase, and this count covers both.
  EXPECT_TRUE(f.client().sentOn(routes::kPurchaseFrames).empty());
}

// A purchase that is dropped, never answered or answered unclearly gives the confirmation its buttons back.
TEST_F(FrameShopTest, ADroppedOrUnclearPurchaseFreesTheButtons) {
  enum class Way { Offline, Silent, Unclear, Failure };
  // Offline has to come first: its check that no purchase was sent looks at every request so far,
  // and the later rounds do send one.
  for (const Way way : {Way::Offline, Way::Silent, Way::Unclear, Way::Failure}) {
    SCOPED_TRACE(static_cast<int>(way));
    FrameShop& shop = open();
    // The connection goes before yes is pressed, so the purchase is dropped on the spot instead of
    // waiting for its timeout.
    if (way == Way::Offline) f.client().drop();
    buy(3);
    if (way == Way::Silent) {
      // One millisecond short of the timeout the purchase still holds the buttons; the last
      // millisecond frees them.
      f.advance(FrameShop::kAnswerTimeoutMs - 1);
      EXPECT_FALSE(shop.buyButtonsAct());
      EXPECT_TRUE(shop.spinnerShown());
      f.advance(1);
    }
    // The text "yes" is not the boolean true, and a bare code carries no success member. Both
    // count as no clear answer: the confirmation stays visible with its buttons working, whereas
    // success false would hide it and show the notice.
    if (way == Way::Unclear) f.client().answer(routes::kPurchaseFrames, {{"success", "yes"}});
    if (way == Way::Failure) f.client().answer(routes::kPurchaseFrames, {{"code", 500}});
    EXPECT_FALSE(shop.spinnerShown());
    EXPECT_TRUE(shop.buyButtonsAct());
    ASSERT_TRUE(shop.buyPopUpGroup());
    EXPECT_TRUE(shop.buyPopUpGroup()->visible());
    EXPECT_EQ(shows(cell(3)), Shows::Buy);
    // The buttons act: No closes the confirmation.
    f.tap(shop.confirmation().no);
    EXPECT_FALSE(shop.buyPopUpGroup());
    popUp.destroyPopUp();
    if (way == Way::Offline) {
      EXPECT_TRUE(f.client().sentOn(routes::kPurchaseFrames).empty());
      // Connects and joins again so that the next rounds can send their purchases.
      f.client().opened();
      f.client().join({{"uid", DialogFixture::kGuest}, {"details", json::object()}});
    }
  }
}

TEST_F(FrameShopTest, APurchaseAnsweredAfterItsTimeStillCountsWhenItBought) {
  FrameShop& shop = open();
  buy(3);
  f.advance(FrameShop::kAnswerTimeoutMs);
  ASSERT_TRUE(shop.buyButtonsAct());
  // The player asks again; the first purchase's late yes is the one that answers.
  f.tap(shop.confirmation().yes);
  EXPECT_FALSE(shop.buyButtonsAct());
  // Two purchases are waiting now, and this answers the older one. A late success still changes
  // the cells and the store, but the spinner and the inert buttons belong to the newer request and
  // stay until that is answered too.
  answerFirst(routes::kPurchaseFrames, {{"success", true}, {"frames", "[2,5,3]"}, {"hearts", 85}});
  EXPECT_EQ(shows(cell(3)), Shows::Tick);
  EXPECT_EQ(f.player().hearts(), 85);
  EXPECT_FALSE(shop.buyButtonsAct()) << "the answer was for an earlier yes";
  EXPECT_TRUE(shop.spinnerShown());
  // Only the second purchase is still waiting, so this refusal is the current one and ends the
  // spinner.
  f.client().answer(routes::kPurchaseFrames, {{"success", false}});
  EXPECT_FALSE(shop.spinnerShown());
  f.advance(FrameShop::kBuyButtonsBackMs);
  EXPECT_TRUE(shop.buyButtonsAct());

  // A refusal that comes after its time changes nothing.
  popUp.destroyPopUp();
  FrameShop& again = open();
  buy(4);
  f.advance(FrameShop::kAnswerTimeoutMs);
  // No newer purchase is waiting here. The late refusal must not hide the confirmation, which the
  // player can already use again.
  f.client().answer(routes::kPurchaseFrames, {{"success", false}});
  ASSERT_TRUE(again.buyPopUpGroup());
  EXPECT_TRUE(again.buyPopUpGroup()->visible());
  EXPECT_TRUE(again.buyButtonsAct());
}

TEST_F(FrameShopTest, CloseRunsTheCallbackAfterClosingAndGivesTheBackKeyBack) {
  int closed = 0;
  // Starts as true so that the later check fails unless the callback ran and found the dialog
  // closed.
  bool openWhenCalled = true;
  FrameShop& shop = open([&] {
    ++closed;
    openWhenCalled = popUp.open();
    // The menu closes the dialog again itself.
    popUp.destroyPopUp();
  });
  // Opening the buy question first makes sure its atlas has been loaded, so that the check at the
  // end proves closing frees it.
  f.tap(cell(6).buyBtn);
  f.tap(shop.confirmation().no);
  f.tap(shop.closeButton());
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(openWhenCalled);
  EXPECT_FALSE(popUp.open());
  EXPECT_TRUE(f.game.game().backToExit);
  EXPECT_FALSE(f.context.textures.isCached(Atlas::Shop));
  EXPECT_FALSE(f.context.textures.isCached(Atlas::Unfriend)) << "the shop loaded it";
}

// The server has taken the hearts whatever became of the shop, so the store follows it; nothing is drawn.
TEST_F(FrameShopTest, APurchaseAnsweredAfterTheShopClosedStillCountsInTheStore) {
  open();
  buy(3);
  popUp.destroyPopUp();
  f.client().answer(routes::kPurchaseFrames, {{"success", true}, {"frames", "[2,5,3]"}, {"hearts", 85}});
  EXPECT_FALSE(popUp.open());
  EXPECT_EQ(f.player().ownedFrames(), (std::vector<std::int64_t>{2, 5, 3}));
  EXPECT_EQ(f.player().hearts(), 85);
  EXPECT_EQ(f.player().currentFrame(), 3);
  EXPECT_EQ(preference(preference_keys::kFrame), json(3));
  EXPECT_EQ(preference(preference_keys::kSelectedFrame), json(3));
  ASSERT_EQ(f.client().sentOn(routes::kUpdateCurrentFrame).size(), 1u);
  EXPECT_EQ(f.client().sentOn(routes::kUpdateCurrentFrame)[0]["id"], 3);
  // Lets the purchase's timeout pass with no shop left for it to act on.
  f.advance(FrameShop::kAnswerTimeoutMs);

  // A refusal after the close changes nothing.
  open();
  buy(4);
  popUp.destroyPopUp();
  // The hearts in a refusal are ignored: the store stays at 85 and does not take the 1.
  f.client().answer(routes::kPurchaseFrames, {{"success", false}, {"hearts", 1}});
  EXPECT_EQ(f.player().hearts(), 85);
  EXPECT_EQ(f.player().currentFrame(), 3);
}

TEST(FrameShopShots, TheShopItsConfirmationAndTheRefusal) {
  // Drawing has to be asked for when the game is made, so this test builds its own fixture instead
  // of using FrameShopTest, whose game is made with the default options.
  DialogFixture f({.draws = true});
  ::varnolo::testing::TestGame::VirtualLoop loop(f.game);
  std::filesystem::create_directories(VARNOLO_SHOTS_DIR);
  std::ostringstream dump;
  const auto shot = [&](const std::string& file) {
    tools::ScriptDriver driver(
        f.game.engine(), loop,
        [&](const Bitmap& picture, const std::string& name) {
          return f.game.images().writePng(picture, std::filesystem::path(VARNOLO_SHOTS_DIR) / name);
        },
        dump);
    std::istringstream in("sleep 200\nshot " + file + "\n");
    std::ostringstream errors;
    ASSERT_TRUE(driver.runAll(in, "shop", errors)) << errors.str();
  };
  f.player().setHearts(120);
  f.player().setOwnedFrames(std::vector<std::int64_t>{2, 5});
  f.player().setCurrentFrame(5);
  PopUp popUp(f.context);
  popUp.openShop();
  shot("dialog-shop.png");
  // Index 3 is frame 4, which is not among the owned frames and so has a buy button.
  f.tap(popUp.frameShop()->cells().at(3).buyBtn);
  shot("dialog-shop-confirmation.png");
  f.tap(popUp.frameShop()->confirmation().yes);
  f.client().answer(routes::kPurchaseFrames, {{"success", false}});
  shot("dialog-shop-refused.png");
}

}  // namespace
}  // namespace varnolo::game::testing
