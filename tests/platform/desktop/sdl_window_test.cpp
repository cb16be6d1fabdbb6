/*
 * Pushes hand-made SDL events into SDL's queue and checks what the window's poll() turns them
 * into. The fixture opens a hidden window and empties the queue; most of its tests then send their
 * events through deliver(), which returns what poll() gives back, in order. Comparing the number
 * of results before their contents catches extra events as well as missing ones. The last test
 * stands outside the fixture because it needs the opening of a window to fail.
 */
#include "platform/desktop/sdl_window.hpp"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace varnolo::platform::desktop {
namespace {

class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    try {
      window_ = SdlWindow::open({.width = 320, .height = 180, .title = "test", .hidden = true});
    } catch (const std::runtime_error& e) {
      // GTEST_SKIP returns from SetUp, so the loop below does not run with a null window_, and the
      // test body is skipped too.
      GTEST_SKIP() << "no window here: " << e.what();
    }
    // Opening a window can queue events of its own. They are dropped here so that a test sees just
    // what it pushed.
    while (window_->poll()) {
    }
  }

  std::vector<Event> deliver(std::vector<SDL_Event> events) {
    // SDL_PushEvent copies the event into the queue, so the vector need not outlive this call.
    for (auto& e : events) SDL_PushEvent(&e);
    // The loop stops at the first empty poll(), so the tests also rely on poll() passing over
    // events it ignores instead of returning empty for them.
    std::vector<Event> out;
    while (auto e = window_->poll()) out.push_back(*e);
    return out;
  }

  static SDL_Event key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    return e;
  }
  static SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so the type decides which member may be filled.
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
  SDL_Event windowEvent(Uint8 event) const {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.windowID = SDL_GetWindowID(window_->handle());
    return e;
  }

  std::unique_ptr<SdlWindow> window_;
};

TEST_F(SdlWindowTest, KeysGoByTheirPhoneNames) {
  const auto events = deliver(
      {key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYUP, SDLK_ESCAPE), key(SDL_KEYDOWN, SDLK_AC_BACK),
       key(SDL_KEYDOWN, SDLK_VOLUMEUP), key(SDL_KEYDOWN, SDLK_VOLUMEDOWN), key(SDL_KEYDOWN, SDLK_BACKSPACE),
       key(SDL_KEYDOWN, SDLK_RETURN), key(SDL_KEYDOWN, SDLK_LEFT), key(SDL_KEYDOWN, SDLK_a)});
  const std::vector<std::pair<std::string, KeyEvent::Phase>> expected{
      {"back", KeyEvent::Phase::Down},       {"back", KeyEvent::Phase::Up},
      {"back", KeyEvent::Phase::Down},       {"volumeUp", KeyEvent::Phase::Down},
      {"volumeDown", KeyEvent::Phase::Down}, {"deleteBack", KeyEvent::Phase::Down},
      {"enter", KeyEvent::Phase::Down},      {"left", KeyEvent::Phase::Down},
      {"a", KeyEvent::Phase::Down}};
  ASSERT_EQ(events.size(), expected.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    const auto* k = std::get_if<KeyEvent>(&events[i]);
    ASSERT_NE(k, nullptr) << i;
    EXPECT_EQ(k->keyName, expected[i].first);
    EXPECT_EQ(k->phase, expected[i].second) << k->keyName;
  }
}

TEST_F(SdlWindowTest, MouseIsOneTouchInDrawablePixels) {
  const Size logical = window_->size();
  const Size pixels = window_->graphics().drawableSize();
  // SDL gives mouse positions in window units. If 320 units were drawn on 640 pixels, the scale
  // would be 2 and the press at (10, 20) would be expected at (20, 40).
  const float scale = pixels.width / logical.width;
  // Motion without the button held is no touch.
  const auto events = deliver({mouse(SDL_MOUSEMOTION, 5, 5), mouse(SDL_MOUSEBUTTONDOWN, 10, 20),
                               mouse(SDL_MOUSEMOTION, 30, 40), mouse(SDL_MOUSEBUTTONUP, 50, 60),
                               mouse(SDL_MOUSEMOTION, 70, 80)});
  using Phase = PointerEvent::Phase;
  const std::vector<PointerEvent> expected{
      {Phase::Began, 10, 20}, {Phase::Moved, 30, 40}, {Phase::Ended, 50, 60}};
  ASSERT_EQ(events.size(), expected.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    const auto* p = std::get_if<PointerEvent>(&events[i]);
    ASSERT_NE(p, nullptr) << i;
    EXPECT_EQ(p->phase, expected[i].phase) << i;
    EXPECT_FLOAT_EQ(p->x, expected[i].x * scale) << i;
    EXPECT_FLOAT_EQ(p->y, expected[i].y * scale) << i;
  }
}

TEST_F(SdlWindowTest, MinimisingSuspendsOnceAndRestoringResumes) {
  SDL_Event background{};
  background.type = SDL_APP_WILLENTERBACKGROUND;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  const auto events =
      deliver({windowEvent(SDL_WINDOWEVENT_RESTORED), windowEvent(SDL_WINDOWEVENT_MINIMIZED), background,
               windowEvent(SDL_WINDOWEVENT_RESTORED), windowEvent(SDL_WINDOWEVENT_RESTORED), quit});
  // Six events give three: the first restore has no suspend to undo, the background notice comes
  // when already suspended, and the second restore in a row finds the app resumed.
  const std::vector<AppEvent> expected{AppEvent::Suspend, AppEvent::Resume, AppEvent::Quit};
  ASSERT_EQ(events.size(), expected.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    const auto* a = std::get_if<AppEvent>(&events[i]);
    ASSERT_NE(a, nullptr) << i;
    EXPECT_EQ(*a, expected[i]) << i;
  }
}

TEST_F(SdlWindowTest, WaitKeepsTheEventForThePoll) {
  EXPECT_FALSE(window_->waitForEvent(0));
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "ä", sizeof text.text.text);
  SDL_PushEvent(&text);
  EXPECT_TRUE(window_->waitForEvent(1000));
  // Waiting must leave the event in the queue, so poll() still returns it, and just once.
  const auto event = window_->poll();
  ASSERT_TRUE(event.has_value());
  const auto* t = std::get_if<TextInputEvent>(&*event);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->text, "ä");
  EXPECT_FALSE(window_->poll().has_value());
}

TEST(SdlWindowOpen, NoDisplayIsOneClearError) {
  // A video driver that cannot start stands for a machine without a display.
  const char* was = std::getenv("SDL_VIDEODRIVER");
  // setenv may invalidate the pointer that getenv returned, so the text is copied first. Later
  // `was` serves just to tell whether the variable was set.
  const std::string saved = was != nullptr ? was : "";
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  try {
    (void)SdlWindow::open({.hidden = true});
    ADD_FAILURE() << "a window opened without a display";
  } catch (const std::runtime_error& e) {
    // A search backwards from position 0 can match only at the start, so a result of 0 means that
    // the message begins with the prefix.
    EXPECT_EQ(std::string(e.what()).rfind("no display: ", 0), 0U) << e.what();
  }
  if (was != nullptr) {
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_VIDEODRIVER");
  }
}

}  // namespace
}  // namespace varnolo::platform::desktop
