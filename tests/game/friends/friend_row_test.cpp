/*
 * Drives one FriendRow on a stage with a clock the test moves and a client whose replies the test
 * gives, and checks what the row tells its panel, the server and the shared state. The callbacks
 * handed to the row write each call as one text line into a single list, so a test checks order
 * and arguments together by comparing strings. A test makes the row, acts on it by method or
 * touch, advances time or answers a request, then reads the list, the state and the stage. Several
 * tests empty the list or a request log midway, so that later checks see just the new entries.
 */
#include "game/friends/friend_row.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/widgets/button.hpp"
#include "engine/widgets/text_field.hpp"
#include "game/account/avatars.hpp"
#include "game/dialogs/pop_up.hpp"
#include "game/foundation/task_queue.hpp"
#include "game/friends/private_chat.hpp"
#include "game/round/round_fixture.hpp"
#include "support/display_search.hpp"

namespace varnolo::game::testing {
namespace {

using ::varnolo::testing::findVisible;

class FriendRowTest : public ::testing::Test {
 protected:
  // What the row told the panel, one line a call.
  std::vector<std::string> calls;

  // The lambdas keep a pointer to the fixture, so the row must not call them after the fixture is
  // gone.
  FriendRowCallbacks callbacks() {
    FriendRowCallbacks c;
    c.remove = [this](const std::string& uid) { calls.push_back("remove " + uid); };
    // A call without a uid is written as "-": "reorder -" follows a chat closed with nothing sent,
    // "reorder f1" one in which a message went out.
    c.reorder = [this](const std::optional<std::string>& uid) {
      calls.push_back("reorder " + uid.value_or("-"));
    };
    c.pushDown = [this](const std::string& uid) { calls.push_back("pushDown " + uid); };
    c.closeAll = [this](const std::string& uid) { calls.push_back("closeAll " + uid); };
    // Each flag adds a word only when set, so ("f1", false, true) becomes "scroll f1 still".
    c.scroll = [this](const std::string& uid, bool toTop, bool noScroll) {
      calls.push_back("scroll " + uid + (toTop ? " top" : "") + (noScroll ? " still" : ""));
    };
    c.keyboard = [this](const std::string& uid, ChatKeyboardAction action) {
      // Indexed by the enum's number, so the names must stand in the order of ChatKeyboardAction,
      // and a new action needs a name here.
      const char* names[] = {"open", "close", "clear"};
      std::string line = std::string("keyboard ") + names[static_cast<int>(action)];
      // The keyboard takes its starting text from the field.
      if (action == ChatKeyboardAction::Open) line += " [" + fieldText(uid) + "]";
      calls.push_back(line);
    };
    return c;
  }
  std::string fieldText(const std::string& uid) const {
    (void)uid;
    // The member is null while the first row is still being built, and the box is gone while no
    // chat views stand; both read as empty text.
    const auto field = row ? row->chatTextBox().lock() : nullptr;
    return field ? field->text() : "";
  }
  // The new row is built before the assignment lets go of the old one. The group must be put on
  // the stage here, as touches go through the engine.
  void make(FriendEntry entry = {"f1", "Ann"}) {
    row = FriendRow::make(context, std::move(entry), callbacks());
    f.game.engine().stage().insert(row->group().lock());
  }
  // tapTab toggles, so call this on a closed chat. A failed ASSERT leaves this helper only, and
  // the test goes on.
  void openChat() {
    row->tapTab();
    // Long enough for the window to grow, done by 80 ms, and for the hold on the task queue, which
    // comes 100 ms after that.
    f.advance(200);
    ASSERT_TRUE(row->chatViewsOpen());
  }
  // A task queued behind the chat's hold: whether it has started.
  std::shared_ptr<bool> queueTask() {
    // Shared with the task, which may run long after this helper has returned.
    auto ran = std::make_shared<bool>(false);
    f.game.game().tasks()->execute([ran](const TaskQueue::Done& done) {
      *ran = true;
      // Finishing at once keeps this task from holding the queue itself.
      done();
    });
    return ran;
  }
  // Presses and releases at the middle of the object's bounds with no time between, through the
  // engine's touch handling rather than a direct call.
  void tap(const engine::DisplayObject& object) {
    const Rect box = object.contentBounds();
    const Vec2 at{box.x + box.width / 2, box.y + box.height / 2};
    f.game.engine().touches().touch(engine::TouchEvent::Phase::Began, at);
    f.game.engine().touches().touch(engine::TouchEvent::Phase::Ended, at);
  }

  // Must stand before context, whose initialiser reads nearly everything from it.
  RoundFixture f;
  ScreenContext context{
      f.game.game(),   f.game.engine(),          *f.game.game().textures(), f.state(),
      f.link.facade(), f.game.game().replayer(), f.game.game().audio(),     f.game.game().analytics()};
  // Declared last and so destroyed first, while the context it was built with and the list its
  // callbacks write to still exist.
  std::shared_ptr<FriendRow> row;
};

TEST_F(FriendRowTest, OpeningAndClosingRunTheCallbacksInOrder) {
  f.state().addUnread("f1");
  make();
  // The row keeps its own unread count beside the one in the state; opening the chat has to bring
  // both to zero.
  row->showInsideNotif();
  row->tapTab();
  EXPECT_TRUE(row->chatOpen());
  EXPECT_FALSE(row->chatViewsOpen()) << "the views come once the window has grown";
  f.advance(200);
  ASSERT_TRUE(row->chatViewsOpen());
  EXPECT_EQ(row->unreadCount(), 0);
  EXPECT_EQ(f.state().unreadCount("f1"), 0);
  // Other chats are told to close before this one scrolls and pushes rows down. The keyboard comes
  // last, when the field exists; the empty brackets are the field's text.
  EXPECT_EQ(calls, (std::vector<std::string>{"closeAll f1", "scroll f1", "pushDown f1", "keyboard open []"}));

  calls.clear();
  row->tapTab();
  EXPECT_FALSE(row->chatOpen());
  EXPECT_FALSE(row->chatViewsOpen()) << "the views go at once";
  f.advance(200);
  EXPECT_EQ(calls, (std::vector<std::string>{"keyboard close", "reorder -", "scroll f1 still"}));
}

TEST_F(FriendRowTest, AnOpenChatHoldsTheQueueUntilItCloses) {
  make();
  openChat();
  auto waiting = queueTask();
  f.advance(1000);
  EXPECT_FALSE(*waiting) << "pushed changes wait while the chat is open";

  // Taps within 100 ms of an ending only play the sound.
  row->tapTab();
  // The hold still stands at 120 ms and is gone at 220 ms. The second tap falls in between; had it
  // counted, the chat would be open again.
  f.advance(120);
  row->tapTab();
  EXPECT_FALSE(row->chatOpen());
  EXPECT_FALSE(*waiting);
  f.advance(100);
  EXPECT_TRUE(*waiting) << "the held task ends 100 ms after the window has shrunk";
}

// Each way runs on a fresh row with a task waiting behind its hold. A way that failed to end the
// hold would leave the queue blocked for the rounds after it.
TEST_F(FriendRowTest, EveryOtherEndOfTheChatEndsTheHold) {
  struct Way {
    const char* name;
    std::function<void(FriendRow&)> end;
  };
  const Way ways[] = {
      {"closed by another chat", [](FriendRow& r) { r.closeFromOutside(); }},
      {"its views removed", [](FriendRow& r) { r.removeDynamicAssets(); }},
      {"removed", [](FriendRow& r) { r.remove(); }},
  };
  for (const auto& way : ways) {
    make();
    openChat();
    auto waiting = queueTask();
    f.advance(100);
    way.end(*row);
    EXPECT_FALSE(row->chatOpen()) << way.name;
    EXPECT_FALSE(row->chatViewsOpen()) << way.name;
    EXPECT_FALSE(*waiting) << way.name << ": the next task starts on the next turn, not inside the call";
    f.advance(50);
    EXPECT_TRUE(*waiting) << way.name;
    // In the last round this is the second remove on the same row, so remove must stand being
    // repeated.
    row->remove();
  }

  make();
  openChat();
  auto waiting = queueTask();
  f.advance(100);
  // This drops the fixture's pointer. The check rests on nothing else keeping the row alive, a
  // queued hold included.
  row.reset();
  f.advance(50);
  EXPECT_TRUE(*waiting) << "a dead row holds nothing";
}

TEST_F(FriendRowTest, AChatClosedBeforeItsHoldWasQueuedHoldsNothing) {
  make();
  row->tapTab();
  f.advance(80);  // the window has grown; the hold would come 100 ms later
  ASSERT_TRUE(row->chatViewsOpen());
  row->closeFromOutside();
  f.advance(500);
  auto later = queueTask();
  // No time is advanced here: with the queue free, the task runs inside execute itself.
  EXPECT_TRUE(*later);

  // Closed while the window still grows: no views appear for a chat that counts as closed.
  row->tapTab();
  // Well short of the 80 ms at which the views were seen above.
  f.advance(20);
  row->closeFromOutside();
  f.advance(500);
  EXPECT_FALSE(row->chatViewsOpen());
  EXPECT_TRUE(*queueTask());
}

TEST_F(FriendRowTest, UnsentTextComesBackBeforeTheKeyboardOpens) {
  make();
  openChat();
  row->chatTextBox()->setText("hel");
  row->tapTab();
  f.advance(200);
  // Nobody called setPreviousMsg here, so closing the chat itself saved the field's text as the
  // draft.
  EXPECT_EQ(row->previousMsg(), "hel");
  calls.clear();
  openChat();
  EXPECT_EQ(row->chatTextBox()->text(), "hel");
  // The brackets hold the field's text at the moment of the callback, so "hel" there proves the
  // draft was restored first. An end state alone could not show that order.
  EXPECT_EQ(calls.back(), "keyboard open [hel]");
}

TEST_F(FriendRowTest, ASentMessageIsRequestedStoredAndDrawn) {
  make();
  openChat();
  row->chatTextBox()->setText("hi Ann");
  // Gives the row a draft as well, so the check below can see that sending clears it along with
  // the field.
  row->setPreviousMsg("hi Ann");
  tap(*row->chat()->sendButton().get());
  EXPECT_EQ(f.client().sentOn(routes::kSendMessage).size(), 1U);
  EXPECT_EQ(f.client().sentOn(routes::kSendMessage).back()["msg"], "hi Ann");
  EXPECT_EQ(f.client().sentOn(routes::kSendMessage).back()["uid"], "f1");
  EXPECT_EQ(f.state().chatHistory("f1"), std::vector{ChatMessage::sent("f1", "hi Ann")});
  EXPECT_EQ(row->chat()->bubbleCount(), 1U);
  EXPECT_EQ(row->chatTextBox()->text(), "");
  EXPECT_EQ(row->previousMsg(), "");
  EXPECT_EQ(calls.back(), "keyboard clear");

  // The history comes back at the next opening, and the row goes to the top.
  calls.clear();
  row->tapTab();
  f.advance(200);
  EXPECT_EQ(calls, (std::vector<std::string>{"keyboard close", "reorder f1", "scroll f1 top"}));
  openChat();
  // The views were rebuilt from the stored history, and the message stands there once, not twice.
  EXPECT_EQ(row->chat()->bubbleCount(), 1U);
}

TEST_F(FriendRowTest, NothingIsSentStoredOrShownWhileDisconnectedAndTheDraftStays) {
  make();
  openChat();
  row->chatTextBox()->setText("later");
  row->setPreviousMsg("later");
  // The connection goes after the chat has opened, so the send button is there and only the
  // sending is refused.
  f.client().drop();
  calls.clear();
  tap(*row->chat()->sendButton().get());
  EXPECT_TRUE(f.client().sentOn(routes::kSendMessage).empty());
  EXPECT_TRUE(f.state().chatHistory("f1").empty());
  EXPECT_EQ(row->chat()->bubbleCount(), 0U);
  EXPECT_EQ(row->chatTextBox()->text(), "later");
  EXPECT_EQ(row->previousMsg(), "later");
  EXPECT_TRUE(calls.empty()) << "the keyboard keeps its text too";

  // An empty text sends nothing either way, and clears the keyboard's.
  row->chatTextBox()->setText("");
  tap(*row->chat()->sendButton().get());
  // The client is still disconnected, yet the keyboard is cleared: an empty text does not take the
  // path that keeps a draft.
  EXPECT_EQ(calls, std::vector<std::string>{"keyboard clear"});
}

TEST_F(FriendRowTest, UnfriendAndBlockRemoveTheRowOnlyWhenTheServerAgrees) {
  // The block flag picks the menu entry, the route and the names of the body's fields. The friends
  // after a case come from the reply's list, not from taking one name off the old list.
  struct Case {
    const char* name;
    bool block;
    nlohmann::json reply;
    std::vector<std::string> friendsAfter;
    bool removed;
  };
  // In nlohmann's braces {"f2"} is an array and {{"code", 500}} an object. The empty array is
  // spelled out because {} would be null. A block reply without a list counts as an empty list and
  // still removes the row.
  const Case cases[] = {
      {"unfriend", false, {"f2"}, {"f2"}, true},
      {"unfriend of the last friend", false, nlohmann::json::array(), {}, true},
      {"unfriend as text", false, "[\"f3\"]", {"f3"}, true},
      {"block", true, {{"friends", {"f2"}}}, {"f2"}, true},
      {"block without a list", true, nlohmann::json::object(), {}, true},
      {"refused unfriend", false, {{"code", 500}}, {"f1", "f2"}, false},
      {"refused block", true, {{"code", 500}}, {"f1", "f2"}, false},
  };
  for (const auto& c : cases) {
    calls.clear();
    f.state().setFriends(std::vector<std::string>{"f1", "f2"});
    make();
    openChat();
    row->touchMenu();
    ASSERT_TRUE(row->menuOpen());
    ASSERT_TRUE(findVisible(*row->group().get(), c.block ? "blockup" : "unfriendup")) << c.name;
    if (c.block) {
      row->tapBlock();
    } else {
      row->tapUnfriend();
    }
    // The dialog was added to the stage last, so it is the last child; read it before anything
    // else is added.
    auto dialog = f.game.engine().stage().children().back();
    auto yes = findVisible(*std::dynamic_pointer_cast<engine::Group>(dialog), "yesup");
    ASSERT_TRUE(yes) << c.name;
    tap(*yes);
    const auto route = c.block ? routes::kBlock : routes::kUnFriend;
    ASSERT_EQ(f.client().sentOn(route).size(), 1U) << c.name;
    const auto body = f.client().sentOn(route).back();
    EXPECT_EQ(body[c.block ? "uid" : "from"], "p1") << c.name;
    EXPECT_EQ(body[c.block ? "blockUID" : "user"], "f1") << c.name;
    f.client().answer(route, c.reply);
    EXPECT_EQ(f.state().friends(), c.friendsAfter) << c.name;
    // Opening the chat has already filled the list, so back() has a line to read even after a
    // refusal.
    EXPECT_EQ(calls.back() == "remove f1", c.removed) << c.name;
    row->remove();
    // The cases share two routes, and each expects exactly one request on its own.
    f.client().requests.clear();
  }
}

TEST_F(FriendRowTest, BuildsTheTabFromTheEntry) {
  // The two entries differ in the fourth value alone: 99.0 gives no crown and 100.0 gives one.
  make({"f1", "Ann", 1, 99.0, 1});
  EXPECT_FALSE(findVisible(*row->group().get(), "crown"));
  EXPECT_TRUE(findVisible(*row->group().get(), "Ann"));
  EXPECT_TRUE(findVisible(*row->group().get(), "profilepicA"));
  row->remove();
  make({"f1", "Ann", 1, 100.0, 1});
  EXPECT_TRUE(findVisible(*row->group().get(), "crown"));

  for (int i = 0; i < 120; ++i) row->showInsideNotif();
  EXPECT_TRUE(findVisible(*row->group().get(), "120")) << "counts above 99 show as they are";
  row->hideInsideNotif();
  EXPECT_FALSE(findVisible(*row->group().get(), "120"));
  EXPECT_EQ(row->unreadCount(), 0);
}

TEST_F(FriendRowTest, ASocialPictureIsFetchedIntoTheFriendsCacheFile) {
  f.network.transfers.clear();
  make({"f1", "Ann", 1, std::nullopt, 2});
  ASSERT_EQ(f.client().sentOn(routes::kGetUserProfilePic).size(), 1U);
  // The request takes a list of users even for one friend; json{"f1"} is an array of one.
  EXPECT_EQ(f.client().sentOn(routes::kGetUserProfilePic).back()["userArray"], nlohmann::json{"f1"});
  f.client().answer(routes::kGetUserProfilePic, {{{"uid", "f1"}, {"pic", "http://files.test/ann.png"}}});
  f.advance(0);
  ASSERT_EQ(f.network.transfers.size(), 1U);
  EXPECT_EQ(f.network.transfers.back().url, "http://files.test/ann.png");
  ASSERT_TRUE(f.network.transfers.back().file);
  // The download goes to the name the picture cache derives from the uid, so later lookups by uid
  // can find it.
  EXPECT_EQ(f.network.transfers.back().file->filename().string(),
            picture_cache::fileFor("f1", picture_cache::kFriendSuffix, false));

  // No link, no download: the letter stays.
  row->remove();
  make({"f9", "Bob", 1, std::nullopt, 2});
  f.client().answer(routes::kGetUserProfilePic, {{{"uid", "f9"}, {"pic", "defualt"}}});
  f.advance(0);
  // Still the one transfer of the first friend, as the log was not emptied in between.
  EXPECT_EQ(f.network.transfers.size(), 1U);
  EXPECT_TRUE(findVisible(*row->group().get(), "profilepicB"));
}

}  // namespace
}  // namespace varnolo::game::testing
