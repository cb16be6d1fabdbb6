/*
 * Gives keyboard tests a keyboard and guess box built on a screen, and turns key names into
 * touches at the keys' places. The constructor copies the screen's context, swaps in an audio
 * manager over a recording audio object and leaves the keyboard built but lowered. A test then
 * calls startRound for the cursor and raise for the keyboard before it taps. What the keyboard
 * asks of its surroundings lands in the vectors and counters at the end.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/widgets/button.hpp"
#include "game/foundation/audio_manager.hpp"
#include "game/round/guess_box.hpp"
#include "game/round/keyboard.hpp"
#include "game/round/screen_fixture.hpp"
#include "platform/audio.hpp"
#include "support/listening_audio.hpp"

namespace varnolo::game::testing {

using varnolo::testing::ListeningAudio;

// The in-game screen's keyboard and guess box over the built art, on a screen's world with a joined network.
// The keyboard is built as the round scene builds it at its start; hooks record what they are asked.
class KeyboardFixture : public ::testing::Test {
 protected:
  using Phase = engine::TouchEvent::Phase;

  // Initialisers run in the order of the member declarations, so screen and audio must stay
  // declared before sounds, and screen before context and group.
  KeyboardFixture()
      : sounds(audio, screen.net.game.directories_.resources),
        context(std::make_unique<ScreenContext>(*screen.context)),
        group(screen.stage().add<engine::Group>()) {
    // Set on the copy, before the box and keyboard receive it, so the screen's own context keeps
    // its audio.
    context->audio = &sounds;
    box = std::make_unique<GuessBox>(*context, state,
                                     GuessBoxHooks{.shortenPublicChat = [this] { ++shortened; }});
    keyboard = std::make_unique<GameKeyboard>(
        *context, state, group, *box,
        KeyboardHooks{.chatKey = [this](const KeyRecord& k) { chatKeys.emplace_back(k.name); },
                      .searchKey = [this](const KeyRecord& k) { searchKeys.emplace_back(k.name); },
                      .keepPanelOpen = [this] { ++panelKept; },
                      .createGuessedCounter = [this] { ++counters; },
                      .removeHintAnims = [this] { ++hintAnimsRemoved; }});
    // EXPECT, because gtest's ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(keyboard->createKeyBoardUI());
  }

  void advance(double ms) { screen.advance(ms); }
  // The round's start display makes the cursor; a tap on the guess box raises the keyboard.
  void startRound() { box->createGuessCursor(); }
  void raise() {
    keyboard->keyBoardTransition(true);
    advance(GameKeyboard::kMoveMs + 50);
  }

  [[nodiscard]] static Vec2 centre(const engine::DisplayObject& object) {
    const Rect r = object.contentBounds();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  template <class T>
  [[nodiscard]] static Vec2 centre(const engine::Handle<T>& handle) {
    const T* object = handle.get();
    // An empty handle fails the test here and yields the origin, so the run goes on without a null
    // dereference.
    EXPECT_NE(object, nullptr);
    return object != nullptr ? centre(*object) : Vec2{};
  }
  [[nodiscard]] Vec2 keyAt(std::string_view name) const {
    const auto button = keyboard->key(name);
    EXPECT_TRUE(button.alive()) << name;
    return centre(button);
  }
  void touch(Phase phase, Vec2 at) { screen.engine().touches().touch(phase, at); }
  void press(std::string_view name) { touch(Phase::Began, keyAt(name)); }
  void release(std::string_view name) { touch(Phase::Ended, keyAt(name)); }
  // No time passes between press and release, so a tapped BACK deletes once, without a repeat.
  void tapAt(Vec2 at) {
    touch(Phase::Began, at);
    touch(Phase::Ended, at);
  }
  void tap(std::string_view name) { tapAt(keyAt(name)); }
  void tapKeys(std::initializer_list<std::string_view> names) {
    for (const auto name : names) tap(name);
  }

  // Looks at the object's own flag alone; a visible object under a hidden group still counts,
  // unlike in keyShows.
  [[nodiscard]] static bool shows(const engine::Handle<engine::DisplayObject>& object) {
    return object && object->visible();
  }
  // Whether the key stands visible on the stage: its group and everything above it shown.
  [[nodiscard]] bool keyShows(std::string_view name) const {
    const auto button = keyboard->key(name);
    return button && button->onStage();
  }
  [[nodiscard]] std::vector<std::string> events() const {
    std::vector<std::string> names;
    for (const auto& e : screen.net.game.firebase_.events()) names.push_back(e.name);
    return names;
  }

  ScreenFixture screen;
  ListeningAudio audio;
  AudioManager sounds;
  std::unique_ptr<ScreenContext> context;
  RoundUiState state;
  engine::Handle<engine::Group> group;
  std::unique_ptr<GuessBox> box;
  std::unique_ptr<GameKeyboard> keyboard;

  std::vector<std::string> chatKeys;
  std::vector<std::string> searchKeys;
  int shortened = 0;
  int panelKept = 0;
  int counters = 0;
  int hintAnimsRemoved = 0;
};

}  // namespace varnolo::game::testing
