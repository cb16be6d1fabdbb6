#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/text/text.hpp"
#include "engine/time/scope.hpp"
#include "game/foundation/skeleton_loader.hpp"
#include "game/round/round_ui_state.hpp"
#include "game/round/stroke_painter.hpp"
#include "game/screen_context.hpp"

namespace varnolo::game {

class FriendsPanel;
class GameKeyboard;
class GuessBox;
class HintBar;
class PublicChat;
class RoundEffects;

// The round's screen: a thin owner of the drawing space with the replayer's canvas, the drawing group (timer,
// players-guessed counter, public chat, loading animation, effects), the game keyboard with the guess box,
// the hint bar, the friends panel and the groups that lie above the round view (keyboard, heart bar, the
// word-not-guessed overlay, the joining bonus banner). The round scene makes one per build and drives it from
// the server's pushes.
class InGameScreen {
 public:
  static constexpr float kTimerY = 30;
  static constexpr float kTimerXFraction = 0.45f;
  // The timer's digits keep inside its dial: a long round's three digits are drawn smaller.
  static constexpr float kTimerDigitsWidth = 64;
  static constexpr float kCounterY = 60;
  static constexpr float kCounterLoweredY = 130;
  static constexpr float kCounterFromCentre = 400;
  static constexpr float kCountCentreFromCentre = 428;

  // What the round timer display is made of.
  struct TimerAssets {
    engine::Handle<engine::Image> timerBackGround;
    engine::Handle<engine::Text> timerText;
  };

  InGameScreen(const ScreenContext& context, RoundUiState& state);
  InGameScreen(const InGameScreen&) = delete;
  InGameScreen& operator=(const InGameScreen&) = delete;
  ~InGameScreen();

  // The full-view background at the back of `view`, whose touch closes the friends panel and lowers the
  // keyboard.
  void createBackGround(engine::Group& view);
  // The drawing space in `view` (the picture, the replayer's canvas, the drawing group) and the friends tab.
  void createUI(engine::Group& view, engine::Handle<engine::Group> panelGroup);

  // The drawing area.
  TimerAssets createDrawingTimerUI();
  void createGuessedCounter();
  // The counter of an sda push: min(guessed, all) of all players.
  void showGuessedCounter(std::int64_t guessed, std::int64_t all);
  // Hides the counter texts and puts them back at their height.
  void hideGuessedCounter();
  void lowerGuessedCounter();
  [[nodiscard]] bool counterExists() const;
  // Feeds the replayer with a released range.
  void createDrawingUI(std::optional<std::int64_t> first, std::optional<std::int64_t> last,
                       std::optional<std::int64_t> total, bool de);
  // Instant catch-up of `counter` points, then the live replay.
  void drawInstant(std::int64_t counter);
  void animationForLoadingDrawing(bool fixed);
  void removeAnimationLoadingDrawing();
  [[nodiscard]] bool loadingDrawingShown() const;
  // The right edge of the timer's base, in the drawing group, while the timer exists.
  [[nodiscard]] std::optional<float> timerBaseRight() const;

  // The word-not-guessed overlay.
  void wordNotGuessedUI(const std::string& word);
  void removeWrongGuessed();
  // The public chat's forms for a raised and a lowered keyboard.
  void publicChatTransNPosition(bool shrunk, bool expanded);

  // The round's reset and its steps.
  void deletePreviousDrawing();
  void resetDraw();
  void guessBackVisible();
  void invisibleGuessingBox();
  void visibleDrawingGroup(bool yes);

  // Clean-up.
  void removeKeyBoardComponents();
  void clear();
  void clearForScene();
  void clearTexter();
  void resetLocalVariables();

  [[nodiscard]] RoundUiState& state() const { return *state_; }
  [[nodiscard]] GameKeyboard& keyboard() const { return *keyboard_; }
  [[nodiscard]] GuessBox& guessBox() const { return *guessBox_; }
  [[nodiscard]] HintBar& hintBar() const { return *hintBar_; }
  [[nodiscard]] RoundEffects& effects() const { return *effects_; }
  [[nodiscard]] FriendsPanel& friendsPanel() const { return *friendsPanel_; }
  [[nodiscard]] PublicChat* publicChat() const { return publicChat_.get(); }

  [[nodiscard]] engine::Handle<engine::Group> drawingGrp() const { return drawingGrp_; }
  [[nodiscard]] engine::Handle<engine::Group> keyBoardGroup() const { return keyBoardGroup_; }
  [[nodiscard]] engine::Handle<engine::Group> heartBarGroup() const { return heartBarGroup_; }
  [[nodiscard]] engine::Handle<engine::Group> bonusGroup() const { return bonusGroup_; }
  [[nodiscard]] engine::Handle<engine::Group> wordnotguessedMainGrp() const { return wordnotguessedMainGrp_; }
  // Removes and forgets the drawing group and the keyboard group (leaving the round).
  void removeDrawingAndKeyboard();

 private:
  void raiseOverlays();
  // Hides the background and the drawing-space picture while the replayer's canvas covers them.
  void showLayersUnderCanvas();
  [[nodiscard]] StrokeScreen strokeScreen();

  const ScreenContext* context_;
  RoundUiState* state_;
  std::unique_ptr<engine::Scope> scope_;
  engine::TaskId coverTask_;
  // Groups: the drawing group lies in the round view; the others above it, on the stage.
  std::shared_ptr<engine::Group> drawingGrp_;
  std::shared_ptr<engine::Group> keyBoardGroup_;
  std::shared_ptr<engine::Group> heartBarGroup_;
  std::shared_ptr<engine::Group> wordnotguessedMainGrp_;
  std::shared_ptr<engine::Group> bonusGroup_;
  engine::Handle<engine::Group> sceneGroup_;  // `_sceneGroup`: the round view
  engine::Handle<engine::RectShape> backGround_;
  engine::Handle<engine::Image> backDrawingImg_;

  std::unique_ptr<GuessBox> guessBox_;
  std::unique_ptr<GameKeyboard> keyboard_;
  std::unique_ptr<RoundEffects> effects_;
  std::unique_ptr<HintBar> hintBar_;
  std::unique_ptr<FriendsPanel> friendsPanel_;
  std::unique_ptr<PublicChat> publicChat_;

  // The drawing area.
  engine::Handle<engine::Group> drawingAssetsGrp_;
  engine::Handle<engine::Image> timerBackGround_;
  engine::Handle<engine::Text> guessedUserText_;
  engine::Handle<engine::Text> allUserText_;
  engine::Handle<engine::Group> animationGroupLoadingD_;
  engine::Handle<engine::Text> loadingText_;
  SkeletalAnimation loadingAnimation_;
  engine::Handle<engine::Group> wordNotGuessedGroup_;
};

}  // namespace varnolo::game
