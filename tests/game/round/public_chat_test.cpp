/*
 * Builds the public chat on a test screen and checks the colour and spacing of its lines, its
 * scrolling, its two heights and its hide and show tabs. Each test makes a chat inside the
 * fixture's one drawing group and works it through its own methods or through real touches. The
 * hidden flag lives in the screen fixture's player state and not in the chat, so it outlasts a
 * cleared chat and reaches the next one. Moves of the tabs are animated, so a test advances the
 * clock before it reads where they ended.
 */
#include "game/round/public_chat.hpp"

#include <gtest/gtest.h>

#include "game/account/player_state.hpp"
#include "screen_fixture.hpp"

namespace varnolo::game::testing {
namespace {

using Phase = engine::TouchEvent::Phase;

class PublicChatTest : public ::testing::Test {
 protected:
  PublicChatTest() : drawing_(screen_.stage().add<engine::Group>()) {}

  std::unique_ptr<PublicChat> make() {
    auto chat = std::make_unique<PublicChat>(*screen_.context);
    chat->createPublicChatUI(*drawing_.get());
    return chat;
  }
  // Goes through the engine's touch dispatch instead of calling the chat, so the tab must really
  // stand where its bounds say and be open to touches.
  void tap(const engine::Handle<engine::Image>& tab) {
    const Rect box = tab->contentBounds();
    const Vec2 at{box.x + box.width / 2, box.y + box.height / 2};
    screen_.engine().touches().touch(Phase::Began, at);
    screen_.engine().touches().touch(Phase::Ended, at);
  }
  // Returns the text children in child order and skips anything else in the content. The tests
  // rely on that order being the order of adding.
  static std::vector<const engine::Text*> lines(const PublicChat& chat) {
    std::vector<const engine::Text*> out;
    for (const auto& child : chat.view()->content().children()) {
      if (const auto* t = dynamic_cast<const engine::Text*>(child.get())) out.push_back(t);
    }
    return out;
  }
  [[nodiscard]] float contentY(const PublicChat& chat) const { return chat.view()->content().y(); }
  [[nodiscard]] float left() const { return screen_.context->view().width * 0.002f; }
  [[nodiscard]] float top() const { return screen_.context->view().height * 0.15f; }

  // Must stay above drawing_: members are initialised in declaration order, and the constructor
  // builds drawing_ from this fixture's stage.
  ScreenFixture screen_;
  engine::Handle<engine::Group> drawing_;
};

TEST_F(PublicChatTest, LinesAreColouredByTheGuessFlagAndStackDownTheView) {
  auto chat = make();
  chat->addMessagesToPublicScrollView("hello all", false);
  chat->addMessagesToPublicScrollView("Sam guessed the word", true);
  chat->addMessagesToPublicScrollView(std::nullopt, true);  // nothing
  chat->addMessagesToPublicScrollView("", false);           // an empty line still counts
  const auto shown = lines(*chat);
  ASSERT_EQ(shown.size(), 3U);
  EXPECT_EQ(chat->lineCount(), 3U);
  const Color grey{0.172f, 0.172f, 0.172f, 1};
  const Color orange{0.682f, 0.345f, 0.047f, 1};
  EXPECT_EQ(shown[0]->style().color, grey);
  EXPECT_EQ(shown[1]->style().color, orange);
  EXPECT_EQ(shown[2]->style().color, grey);
  float y = 50;
  for (const engine::Text* line : shown) {
    EXPECT_FLOAT_EQ(line->x(), 20);
    EXPECT_FLOAT_EQ(line->y(), y);
    y += line->height() / 2 + 20;
  }
  // yPos() is the place the next line will take, not that of the last line shown.
  EXPECT_FLOAT_EQ(chat->yPos(), y);
  EXPECT_GT(shown[0]->height(), 0);  // the fonts measure, so the spacing is real
}

TEST_F(PublicChatTest, TheViewScrollsOnlyOnceALinePassesItsXPlusItsHeight) {
  auto chat = make();
  const float threshold = left() + PublicChat::kTallHeight;
  bool scrolled = false;
  for (int i = 0; i < 60; ++i) {
    // Read before adding, because adding moves yPos() on, while the scroll depends on the place
    // the new line took. A line past the threshold at 900 shifts the content to -250.
    const float at = chat->yPos();
    chat->addMessagesToPublicScrollView("line " + std::to_string(i), false);
    if (at <= threshold) {
      EXPECT_FLOAT_EQ(contentY(*chat), 0) << i;
    } else {
      // The new line stands 650 below the view's top.
      EXPECT_FLOAT_EQ(contentY(*chat), -(at - 650)) << i;
      scrolled = true;
    }
  }
  // Without this, sixty lines that never reached the threshold would pass with the scrolling
  // branch untried.
  EXPECT_TRUE(scrolled);
}

TEST_F(PublicChatTest, TheKeyboardShortensTheViewAndTheLinesFollow) {
  auto chat = make();
  chat->transNPosition(true, false);
  EXPECT_FLOAT_EQ(chat->view()->height(), PublicChat::kShortHeight);
  EXPECT_FLOAT_EQ(chat->changePosVal(), 530);
  EXPECT_FLOAT_EQ(chat->hideTab()->y(), top() + 450);
  EXPECT_FLOAT_EQ(chat->view()->contentBounds().y, top());  // the top edge stays
  EXPECT_FLOAT_EQ(contentY(*chat), 100);                    // few lines: 100 down
  chat->transNPosition(false, true);
  EXPECT_FLOAT_EQ(chat->view()->height(), PublicChat::kTallHeight);
  EXPECT_FLOAT_EQ(chat->changePosVal(), 650);
  EXPECT_FLOAT_EQ(chat->hideTab()->y(), top() + 700);
  EXPECT_FLOAT_EQ(contentY(*chat), 0);

  for (int i = 0; i < 40; ++i) chat->addMessagesToPublicScrollView("line", false);
  ASSERT_GT(chat->yPos(), PublicChat::kTallHeight);
  chat->transNPosition(true, true);  // shrunk first, then expanded
  EXPECT_FLOAT_EQ(chat->view()->height(), PublicChat::kTallHeight);
  // With yPos() at 1000 the content moves to -298, so the next free place stands 702 below the
  // view's top. With the keyboard up the same place stands at 582.
  EXPECT_FLOAT_EQ(contentY(*chat), -(chat->yPos() - (650 + 52)));
  chat->transNPosition(true, false);
  EXPECT_FLOAT_EQ(contentY(*chat), -(chat->yPos() - (530 + 52)));
}

TEST_F(PublicChatTest, HidingIsRememberedForTheNextRoundsChat) {
  auto chat = make();
  ASSERT_TRUE(chat->viewShown());
  EXPECT_FALSE(chat->showTab()->visible());
  tap(chat->hideTab());
  EXPECT_TRUE(chat->showTab()->visible());
  EXPECT_FALSE(chat->hideTab()->visible());
  // The extra 50 ms carry the clock past the end of the tab's move; viewShown() is read only after
  // it.
  screen_.advance(PublicChat::kTabMoveMs + 50);
  EXPECT_FALSE(chat->viewShown());
  EXPECT_FLOAT_EQ(chat->hideTab()->y(), top());
  // The stored flag is true once the player hid the chat.
  EXPECT_EQ(screen_.net.state.publicChatShown(), true);
  chat->clear();

  auto next = make();
  EXPECT_FALSE(next->viewShown());
  EXPECT_TRUE(next->showTab()->visible());
  tap(next->showTab());
  screen_.advance(PublicChat::kTabMoveMs + 50);
  EXPECT_TRUE(next->viewShown());
  EXPECT_FLOAT_EQ(next->hideTab()->y(), top() + PublicChat::kTallHeight);
  EXPECT_FLOAT_EQ(next->showTab()->y(), top() + PublicChat::kTallHeight);
  EXPECT_EQ(screen_.net.state.publicChatShown(), false);

  std::vector<std::string> names;
  for (const auto& e : screen_.net.game.firebase_.events()) names.push_back(e.name);
  EXPECT_NE(std::find(names.begin(), names.end(), "button_globalchat_hide"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "button_globalchat_show"), names.end());
}

TEST_F(PublicChatTest, AClearedChatDropsLinesAndResizes) {
  auto chat = make();
  chat->addMessagesToPublicScrollView("before", false);
  chat->clear();
  EXPECT_FALSE(chat->exists());
  EXPECT_EQ(drawing_->count(), 0U);
  // Calls that arrive after clear() must be harmless: two lines were sent in all, yet the count
  // stays at 1.
  chat->addMessagesToPublicScrollView("after", false);
  chat->transNPosition(true, true);
  EXPECT_EQ(chat->lineCount(), 1U);
  // Lets the clock run on so that a timer or transition left by the cleared chat would fire within
  // the test.
  screen_.advance(500);
}

}  // namespace
}  // namespace varnolo::game::testing
