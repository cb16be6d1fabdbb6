/*
 * Checks the chat inside a friend's row in three layers: wrapping a message into lines, the stored
 * history, and the view that draws bubbles and takes the typing. Wrapping is a plain function
 * tested by a table. ChatHistory reads and writes through PlayerState, so those tests compare the
 * object with what is stored. PrivateChatTest builds the view in a bare group and puts it on the
 * stage only when touches are needed.
 */
#include "game/friends/private_chat.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/shapes.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/scroll_view.hpp"
#include "engine/widgets/text_field.hpp"
#include "game/round/round_fixture.hpp"

namespace varnolo::game::testing {
namespace {

using Lines = std::vector<std::string>;

std::string repeat(std::string_view piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// Sizes in bytes, which equal characters for the plain letters it is used on.
std::vector<std::size_t> lengths(const Lines& lines) {
  std::vector<std::size_t> out;
  for (const auto& line : lines) out.push_back(line.size());
  return out;
}

// A text with spaces breaks between words; one without is cut into pieces. At this width "aaaa
// bbbb cccc ddddd", 20 characters, still fits on one line, while fifteen letters without a space
// become 14 and 1.
TEST(WrapChatTextTest, WrapsWordsAndCutsLongTextsWithoutSpaces) {
  struct Case {
    std::string text;
    Lines lines;
  };
  // Spelled as bytes, so that a cut inside a character would show up as a different string.
  const std::string eAcute = "\xC3\xA9";                 // two bytes
  const std::string heart = "\xE2\x9D\xA4\xEF\xB8\x8F";  // a heart and its emoji selector
  const Case cases[] = {
      {"hello there my good friend", {"hello there my good", "friend"}},
      {"aaaa bbbb cccc ddddd eeee", {"aaaa bbbb cccc ddddd", "eeee"}},
      {"abcdefghijklmn", {"abcdefghijklmn"}},
      {"abcdefghijklmno", {"abcdefghijklmn", "o"}},
      // The pieces come from the untrimmed text; the white space around them goes.
      {"  abcdefghijklmnop  ", {"abcdefghijkl", "mnop"}},
      // A word longer than a line stays whole on a line of its own.
      {"hi supercalifragilisticexpialidocious yes", {"hi", "supercalifragilisticexpialidocious", "yes"}},
      {"", {""}},
      // Characters, not bytes: fourteen two-byte letters stay together, and an emoji keeps its selector.
      {repeat(eAcute, 15), {repeat(eAcute, 14), eAcute}},
      {repeat(heart, 15), {repeat(heart, 14), heart}},
      {"\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80 \xD0\xBA\xD0\xB0\xD0\xBA "
       "\xD0\xB4\xD0\xB5\xD0\xBB\xD0\xB0 \xD1\x83 \xD1\x82\xD0\xB5\xD0\xB1\xD1\x8F",
       {"\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80 \xD0\xBA\xD0\xB0\xD0\xBA "
        "\xD0\xB4\xD0\xB5\xD0\xBB\xD0\xB0",
        "\xD1\x83 \xD1\x82\xD0\xB5\xD0\xB1\xD1\x8F"}},
  };
  for (const auto& c : cases) EXPECT_EQ(wrapChatText(c.text, PrivateChat::kWrapWidth), c.lines) << c.text;

  // The pieces are not all of one length. They add up to 140, so the last ten of the 150 letters
  // are dropped.
  const std::vector<std::size_t> pieces{14, 15, 15, 15, 16, 15, 15, 15, 15, 5};
  EXPECT_EQ(lengths(wrapChatText(std::string(150, 'x'), PrivateChat::kWrapWidth)), pieces)
      << "ten pieces, and nothing after the 140th letter";
  // Fourteen times five are 70 characters, just under the default.
  EXPECT_EQ(wrapChatText(repeat("word ", 14)).size(), 1U) << "the default width is 72";
}

struct ChatFixture : RoundFixture {
  // Built from members of the base fixture, which are complete by the time this initializer runs.
  ScreenContext context{
      game.game(),   game.engine(),          *game.game().textures(), state(),
      link.facade(), game.game().replayer(), game.game().audio(),     game.game().analytics()};
};

TEST(ChatHistoryTest, KeepsTheStoredListWithTheNewest100) {
  ChatFixture f;
  PlayerState& player = f.state();
  {
    // Reading is enough to store the empty list; nothing has been appended yet.
    const ChatHistory history(player, "f1");
    EXPECT_TRUE(history.messages().empty());
    EXPECT_TRUE(player.chatHistoryStored("f1")) << "a friend without a history gets an empty list";
  }
  ChatHistory history(player, "f1");
  history.append(ChatMessage::sent("f1", "first"));
  EXPECT_EQ(player.chatHistory("f1"), std::vector{ChatMessage::sent("f1", "first")});

  // Another writer (a message that came while the row was not looking) adds to the stored list.
  player.appendChat(ChatMessage::received("f1", "from the lobby"));
  // With "first" and the lobby's message this makes 101 records, one over the limit, so exactly
  // "first" falls out. The history object was made before the lobby's message, so it has to append
  // to the stored list and not to a copy of its own.
  for (int i = 0; i < 99; ++i) history.append(ChatMessage::sent("f1", std::to_string(i)));
  const auto stored = player.chatHistory("f1");
  ASSERT_EQ(stored.size(), PlayerState::kChatHistoryLimit);
  EXPECT_EQ(stored.front(), ChatMessage::received("f1", "from the lobby"))
      << "the oldest went, not the lobby's";
  EXPECT_EQ(history.messages(), stored);
}

TEST(ChatHistoryTest, AnOverlongStoredListIsTrimmedWhenARowReadsIt) {
  ChatFixture f;
  // Written straight to the preferences, so that the list can be longer than the limit.
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < 105; ++i) {
    list.push_back({{"msg", std::to_string(i)}, {"sender", true}, {"reciver", false}, {"uid", "f1"}});
  }
  f.game.game().preferences().save("f1", list);
  const ChatHistory history(f.state(), "f1");
  ASSERT_EQ(history.messages().size(), PlayerState::kChatHistoryLimit);
  // 105 records less the 100 kept leave out "0" to "4".
  EXPECT_EQ(history.messages().front().msg, "5");
  // The shorter list is also written back, not just held in memory.
  EXPECT_EQ(f.game.game().preferences().value("f1")->size(), PlayerState::kChatHistoryLimit);
}

class PrivateChatTest : public ::testing::Test {
 protected:
  PrivateChatTest() {
    // The box is put into the group first; the chat places its views directly above it.
    box = group->add<engine::RectShape>(Size{560, 90});
    chat = std::make_unique<PrivateChat>(
        f.context, *group, *box.get(), PrivateChat::Place{kWindow, kBox},
        PrivateChat::Hooks{[this] { ++touches; }, [this](const std::string& t) { sent.push_back(t); }});
  }
  // The bubbles' groups, in the message view's content after its extent.
  [[nodiscard]] std::vector<Rect> bubbles() const {
    std::vector<Rect> out;
    const auto& children = chat->messageView()->content().children();
    // Starts at 1 because the first child is the extent and not a bubble. The bounds are in the
    // content's coordinates, before any scrolling.
    for (std::size_t i = 1; i < children.size(); ++i) out.push_back(children[i]->parentBounds());
    return out;
  }

  static constexpr Rect kWindow{20, 0, 700, 614};
  static constexpr Rect kBox{40, 479, 560, 90};
  ChatFixture f;
  // Owned by the fixture and at first not on the stage, so drawing is tested without any touches.
  std::shared_ptr<engine::Group> group = std::make_shared<engine::Group>();
  engine::Handle<engine::RectShape> box;
  // Declared after the group and the box it works on, so it is destroyed before them.
  std::unique_ptr<PrivateChat> chat;
  int touches = 0;
  std::vector<std::string> sent;
};

TEST_F(PrivateChatTest, DrawsSentAndReceivedBubblesDownTheView) {
  chat->displayPreviousChat({ChatMessage::sent("f1", "hello there my good friend"),
                             ChatMessage::received("f1", "hi"),
                             {"neither", false, false, "f1"}});
  ASSERT_EQ(chat->bubbleCount(), 2U) << "a record that is neither sent nor received is not drawn";
  const auto b = bubbles();
  const auto& view = *chat->messageView().get();
  EXPECT_FLOAT_EQ(b[0].y, PrivateChat::kFirstBubbleY);
  // Each bubble starts where the one above ends, so a taller one pushes the later ones down.
  EXPECT_FLOAT_EQ(b[1].y, b[0].bottom() + PrivateChat::kBubbleGap);
  EXPECT_GT(b[0].height, b[1].height) << "two lines against one";
  EXPECT_FLOAT_EQ(b[0].right(), view.width()) << "sent bubbles stand right";
  EXPECT_FLOAT_EQ(b[1].x, -20) << "received ones left";

  // The views stand in the window, above the chat box, in the row's group.
  EXPECT_FLOAT_EQ(view.y() - view.height() / 2, kWindow.y);
  EXPECT_EQ(group->indexOf(&view), group->indexOf(box.get()) + 1);
}

TEST_F(PrivateChatTest, ScrollsToTheNewestBubbleAndTakesTheFieldsTouches) {
  // Twelve bubbles need more room than the window's height of 614, which forces the view to
  // scroll.
  for (int i = 0; i < 12; ++i) chat->receiveMessage("message " + std::to_string(i));
  const auto& view = *chat->messageView().get();
  EXPECT_LT(view.contentPosition().y, 0) << "the view followed the bubbles down";
  const Rect last = bubbles().back();
  // The content's y is negative after scrolling; added to the bubble's bottom it gives the place
  // inside the view.
  EXPECT_LE(last.bottom() + view.contentPosition().y, view.height()) << "the newest shows";

  auto field = chat->textField();
  field->setText("typed");
  // Touches reach only what is on the stage, so the group has to be inserted before the first one.
  f.game.engine().stage().insert(group);
  const Rect at = field->contentBounds();
  const Vec2 middle{at.x + at.width / 2, at.y + at.height / 2};
  f.game.engine().touches().touch(engine::TouchEvent::Phase::Began, middle);
  f.game.engine().touches().touch(engine::TouchEvent::Phase::Ended, middle);
  EXPECT_EQ(touches, 1);
  EXPECT_FALSE(field->focused()) << "the system keyboard never comes";
  const Rect s = chat->sendButton()->contentBounds();
  const Vec2 send{s.x + s.width / 2, s.y + s.height / 2};
  f.game.engine().touches().touch(engine::TouchEvent::Phase::Began, send);
  f.game.engine().touches().touch(engine::TouchEvent::Phase::Ended, send);
  // The send button hands the field's text to the hook, once for one tap.
  EXPECT_EQ(sent, std::vector<std::string>{"typed"});

  // The chat removes its own views from the group it was given, and must leave the box, which it
  // did not make.
  chat.reset();
  EXPECT_EQ(group->count(), 1U) << "only the chat box is left";
}

}  // namespace
}  // namespace varnolo::game::testing
