#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/time/scope.hpp"
#include "game/round/key_table.hpp"
#include "game/round/round_ui_state.hpp"
#include "game/screen_context.hpp"

namespace varnolo::engine {
class Button;
}  // namespace varnolo::engine

namespace varnolo::game {

class GuessBox;

// What the keyboard asks of the screen around it. Every member may be empty.
struct KeyboardHooks {
  // Keys while the friends panel's chat or search has the keyboard (BACK arrives as keys::kBack).
  std::function<void(const KeyRecord& key)> chatKey;
  std::function<void(const KeyRecord& key)> searchKey;
  // Re-applies the open friends panel without moving the keyboard (a build with the panel open).
  std::function<void()> keepPanelOpen;
  // Makes the players-guessed counter (the drawing area's), at every build.
  std::function<void()> createGuessedCounter;
  // Ends the hint-reveal animation, at every build.
  std::function<void()> removeHintAnims;
};

// The game's own keyboard along the bottom of the round: upper- and lower-case letters, digits and symbols,
// emoji, BACK with its repeat and SPACE, the "123"/"ABC" switch and the guess box above the keys. Keys type
// on release into the target that the shared keyboard mode names. Rebuilt at every round end; the layout of a
// chat or a search comes back after the rebuild.
class GameKeyboard {
 public:
  static constexpr float kRaisedY = 30;
  static constexpr float kLoweredY = 390;
  static constexpr double kMoveMs = 200;
  static constexpr double kBackRepeatMs = 200;
  static constexpr double kPreviewMs = 700;

  // `keyBoardGroup` lies above the round view; the keyboard builds into it and places it.
  GameKeyboard(const ScreenContext& context, RoundUiState& state, engine::Handle<engine::Group> keyBoardGroup,
               GuessBox& guessBox, KeyboardHooks hooks);
  GameKeyboard(const GameKeyboard&) = delete;
  GameKeyboard& operator=(const GameKeyboard&) = delete;
  ~GameKeyboard();

  // The first build (no cursor) and the rebuild at a round end (`rebuild`: cursor made again). With
  // `panelOpen` the keyboard stays beside the open friends panel. False without a keyboard group; nothing is
  // built without the keyboard atlas.
  bool createKeyBoardUI(bool panelOpen = false, bool rebuild = false);
  // "openTransition" raises the keyboard, "closeTransition" lowers it.
  void keyBoardTransition(bool open);
  // CAP toggles the letter case; any other key goes to handleKeyInput.
  void sendToIdentify(std::string_view key);
  // Routes one key by the keyboard mode.
  void handleKeyInput(std::string_view key);
  // 1: the letters layout; 29: numbers and symbols.
  void switchAlphaToNumbers(int n);
  void setCapitalLetters(bool upper);
  void switchLetterCase(bool lower);
  void beforeSetKeyBoardToChat();
  void setKeyBoardToChat();
  // Before every rebuild: removes the keys, the cursor, the layout switch and the guessed counter's texts
  // (through `removeCounter`).
  void removeKeyBoardComponents(const std::function<void()>& removeCounter = {});
  // Stops a held BACK from repeating (the chat and search targets stop it on an empty text).
  void stopBackRepeat();

  [[nodiscard]] bool built() const;
  [[nodiscard]] float baseX() const;  // the base image's centre, in the keyboard group
  [[nodiscard]] float baseY() const;
  [[nodiscard]] engine::Handle<engine::Group> switchGroup() const;  // `chang123Grp`
  // `chngBtn[1]` ("123") and `chngBtn[2]` ("ABC").
  [[nodiscard]] engine::Handle<engine::Button> numbersButton() const;
  [[nodiscard]] engine::Handle<engine::Button> lettersButton() const;
  [[nodiscard]] engine::Handle<engine::Image> baseImage() const;   // `backKeyBoard`
  [[nodiscard]] engine::Handle<engine::Image> plateImage() const;  // `chng123Btn`
  [[nodiscard]] bool lettersShown() const;                         // the caps key shows
  [[nodiscard]] engine::Handle<engine::Button> key(std::string_view name) const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace varnolo::game
