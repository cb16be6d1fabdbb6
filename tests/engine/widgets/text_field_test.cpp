#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/widgets/text_field.hpp"
#include "widget_touches.hpp"

namespace varnolo::engine {
namespace {

class TextFieldTest : public testing::WidgetFixture {
 protected:
  TextFieldTest() {
    name = field({500, 300});
    name->setListener([this](const TextFieldEvent& e) { log(e, "name"); });
  }
  Handle<TextField> field(Vec2 at, TextFieldOptions options = {}) {
    auto f = stage().insert(TextField::make(engine(), *focus, std::move(options)));
    f->setPosition(at.x, at.y);
    return f;
  }
  void log(const TextFieldEvent& e, const std::string& who) {
    static constexpr const char* kNames[] = {"began", "editing", "submitted", "ended"};
    events.push_back(who + " " + kNames[static_cast<int>(e.phase)] + " " + e.text);
  }
  void type(const std::string& text) { engine().handle(platform::TextInputEvent{text}); }
  bool key(const std::string& keyName) {
    return engine().handle(platform::KeyEvent{keyName, platform::KeyEvent::Phase::Down});
  }

  std::vector<bool> textInput;  // what the field asked of the platform's keyboard
  std::optional<TextFocus> focus{std::in_place, engine(), [this](bool on) { textInput.push_back(on); }};
  Handle<TextField> name;
  std::vector<std::string> events;
};

TEST_F(TextFieldTest, TakesTextOnlyWhileFocusedAndReportsAsPhonesDo) {
  type("lost");
  EXPECT_EQ(name->text(), "");
  tap({500, 300});
  EXPECT_TRUE(name->focused());
  type("ab");
  type("c");
  EXPECT_TRUE(key("deleteBack"));
  EXPECT_TRUE(key("enter"));
  name->setFocus(false);
  type("late");
  EXPECT_EQ(name->text(), "ab");
  EXPECT_EQ(events, (std::vector<std::string>{"name began ", "name editing ab", "name editing abc",
                                              "name editing ab", "name submitted ab", "name ended ab"}));
  EXPECT_EQ(textInput, (std::vector<bool>{true, false}));
}

TEST_F(TextFieldTest, OnlyOneFieldIsFocused) {
  auto chat = field({500, 600});
  chat->setListener([this](const TextFieldEvent& e) { log(e, "chat"); });
  name->setFocus(true);
  tap({500, 600});
  EXPECT_FALSE(name->focused());
  EXPECT_TRUE(chat->focused());
  EXPECT_EQ(focus->focused().get(), chat.get());
  type("hi");
  EXPECT_EQ(name->text(), "");
  EXPECT_EQ(chat->text(), "hi");
  EXPECT_EQ(events,
            (std::vector<std::string>{"name began ", "name ended ", "chat began ", "chat editing hi"}));
  EXPECT_EQ(textInput, (std::vector<bool>{true}));  // the keyboard stays up from one field to the next
  focus->clear();
  EXPECT_FALSE(chat->focused());
  EXPECT_EQ(textInput, (std::vector<bool>{true, false}));
}

TEST_F(TextFieldTest, KeysReachTheGameWhenNoFieldIsFocused) {
  int gameKeys = 0;
  engine().setKeyListener([&](const platform::KeyEvent&) { return ++gameKeys > 0; });
  key("deleteBack");
  EXPECT_EQ(gameKeys, 1);
  name->setFocus(true);
  key("deleteBack");
  key("back");  // not the field's
  EXPECT_EQ(gameKeys, 2);
}

TEST_F(TextFieldTest, LengthCountsCharactersAndDeletingTakesAWholeOne) {
  auto search = field({500, 700}, {.maxLength = 4});
  search->setFocus(true);
  type("h\xC3\xA9\xF0\x9F\x98\x80lo");  // h, é, an emoji, l, o
  EXPECT_EQ(search->text(), "h\xC3\xA9\xF0\x9F\x98\x80l");
  key("deleteBack");
  key("deleteBack");
  EXPECT_EQ(search->text(), "h\xC3\xA9");
  type("a\nb");  // one line
  EXPECT_EQ(search->text(),
            "h\xC3\xA9"
            "ab");
  search->setText("longer text");  // a program's text is cut too, with no event
  EXPECT_EQ(search->text(), "long");
}

TEST_F(TextFieldTest, RemovingTheFocusedFieldFromItsListenerPutsTheKeyboardAway) {
  name->setListener([this](const TextFieldEvent& e) {
    if (e.phase == TextFieldPhase::Submitted) name->removeFromParent();
  });
  name->setFocus(true);
  type("x");
  key("enter");
  EXPECT_FALSE(name.alive());
  EXPECT_EQ(focus->focused().get(), nullptr);
  EXPECT_EQ(textInput, (std::vector<bool>{true, false}));
  type("y");  // nowhere to go
}

TEST_F(TextFieldTest, FieldsOutliveTheirFocusInert) {
  name->setFocus(true);
  focus.reset();
  EXPECT_EQ(textInput, (std::vector<bool>{true, false}));
  type("x");
  name->setFocus(true);
  EXPECT_FALSE(name->focused());
  EXPECT_EQ(name->text(), "");
  name->removeFromParent();
  EXPECT_FALSE(name.alive());
}

TEST_F(TextFieldTest, AFocusThatGoesLeavesAnotherFocusItsTyping) {
  // A second focus made and dropped while the first one's field types, and one that took the keyboard
  // before the first took it back.
  { TextFocus passing(engine()); }
  name->setFocus(true);
  type("ab");
  {
    TextFocus other(engine());
    auto elsewhere = stage().insert(TextField::make(engine(), other, {}));
    elsewhere->setFocus(true);
    name->setFocus(false);
    name->setFocus(true);
  }
  type("c");
  EXPECT_TRUE(key("deleteBack"));
  type("d");
  EXPECT_EQ(name->text(), "abd");
}

// The game's fields are made with a plain focus: the engine's own switch must still bring the platform's
// keyboard up and down, or a real window never delivers the typed text.
TEST(TextFocusSwitch, APlainFocusTurnsTheEnginesTextInputOnAndOff) {
  platform::ManualClock clock;
  platform::NullGraphics graphics;
  testing::NoImages images;
  platform::DiskFileSystem files;
  std::vector<bool> textInput;
  Engine engine(EngineDevices{
      clock, graphics, images, files, {}, nullptr, [&textInput](bool on) { textInput.push_back(on); }});
  {
    TextFocus focus(engine);
    auto field = engine.stage().insert(TextField::make(engine, focus, {}));
    field->setFocus(true);
    engine.handle(platform::TextInputEvent{"ada"});
    EXPECT_EQ(field->text(), "ada");
    field->setFocus(false);
    field->setFocus(true);
  }
  EXPECT_EQ(textInput, (std::vector<bool>{true, false, true, false}));
}

}  // namespace
}  // namespace varnolo::engine
