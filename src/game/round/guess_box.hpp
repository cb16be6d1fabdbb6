#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/text/text.hpp"
#include "game/foundation/texture_manager.hpp"
#include "game/round/round_ui_state.hpp"
#include "game/screen_context.hpp"

namespace varnolo::game {

class GameKeyboard;

// The guess box's frames, of the keyboard's atlas.
namespace guess_box_frames {
inline constexpr FrameRef kSelected{Atlas::KeyBoard, "guesstab"};
inline constexpr FrameRef kUnselected{Atlas::KeyBoard, "guesstabunselected"};
inline constexpr FrameRef kGuessUp{Atlas::KeyBoard, "guessup"};
inline constexpr FrameRef kGuessDown{Atlas::KeyBoard, "guessdown"};
inline constexpr FrameRef kGuessedBanner{Atlas::KeyBoard, "wordguessedtxt"};
// The clear button's looks: the atlas carries them, and the round only ever hides the button (it builds
// none).
inline constexpr FrameRef kClearUp{Atlas::KeyBoard, "clearup"};
inline constexpr FrameRef kClearDown{Atlas::KeyBoard, "cleardown"};
inline constexpr std::array kAll{kSelected,      kUnselected, kGuessUp,  kGuessDown,
                                 kGuessedBanner, kClearUp,    kClearDown};
}  // namespace guess_box_frames

// What the guess box asks of the screen around it. Every member may be empty.
struct GuessBoxHooks {
  // The public chat's short form while the guess box has raised the keyboard.
  std::function<void()> shortenPublicChat;
};

// The guess box above the keys: its selected and unselected looks, the typing cursor, the typed guess (at
// most 15 keys), the guess button, the word-length dashes of hint 1, the letter of hint 3 and the
// word-guessed banner. The blink of the cursor (or of the first dash) is the screen's one blink.
class GuessBox {
 public:
  static constexpr std::size_t kSlots = 15;
  static constexpr double kClearAfterGuessMs = 50;
  static constexpr double kBlinkMs = 700;

  GuessBox(const ScreenContext& context, RoundUiState& state, GuessBoxHooks hooks);
  GuessBox(const GuessBox&) = delete;
  GuessBox& operator=(const GuessBox&) = delete;
  ~GuessBox();

  // Built by the keyboard at every build, into its group, placed from the base image (`base`: its left edge
  // and its centre's height) and the plate's box.
  void createGuessBox(GameKeyboard& keyboard, engine::Group& keyBoardGroup, Vec2 base, Rect plate);
  // The cursor, at every round start and at a rebuild; nothing once the guess group is gone.
  void createGuessCursor();
  // With `stop` the blink ends and the cursor (or the first dash) turns white; without, it blinks yellow.
  void changeTheCursorMotionAndColor(bool stop = false);
  // Guess typing: a key's text, or BACK.
  void type(const std::string& text);
  void back();
  [[nodiscard]] bool selectedLookShown() const;
  [[nodiscard]] bool bannerShown() const;
  // The guess button's action.
  void submitGuess();

  // Hint 1: empties the box (nothing typed is sent), lays out one dash per letter with a gap between the
  // words and drops the answer's first space. Returns the guess box's centre in the keyboard group.
  Vec2 clearForHint();
  void guessAssetsForHint();
  void createDashDynamicallyAfterHint();
  // Hint 3: the letter in place of its dash (1-based letter position); returns where the letter stands, for
  // the reveal sprite, or nothing when there is no such dash.
  std::optional<Vec2> revealLetter(const std::string& letter, std::size_t position);

  // The round's steps.
  void invisibleGuessingBox();       // the player guessed: the banner in place of the dashes
  void guessBackVisible();           // hides the box, the guess button and the banner; a guess group exists
  void showForRound();               // the selected or the other look, as the keyboard mode says
  void deletePreviousDrawing();      // the guess box's part of the round reset
  void hideButtonsForLeaderboard();  // hides the guess button
  void remove();                     // before a keyboard rebuild: the cursor and the box go

  [[nodiscard]] engine::Handle<engine::Group> guessGroup() const;
  [[nodiscard]] engine::Handle<engine::Image> selectedLook() const;    // `guessingBackGroundOrg`
  [[nodiscard]] engine::Handle<engine::Image> unselectedLook() const;  // `guessingBackGroundFake`
  [[nodiscard]] const std::string& typedGuessText() const;
  // The typing cursor (`guessingDash1`), and whether the word-length dashes of hint 1 show.
  [[nodiscard]] engine::Handle<engine::RectShape> cursor() const;
  [[nodiscard]] bool dashesShown() const;
  // Hides the cursor when no dash shows and nothing is typed (another target takes the keys).
  void hideIdleCursor();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace varnolo::game
