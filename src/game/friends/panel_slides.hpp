#pragma once

#include <functional>
#include <map>
#include <memory>

#include "engine/display/group.hpp"
#include "engine/time/scope.hpp"
#include "game/round/round_ui_state.hpp"
#include "game/screen_context.hpp"

namespace varnolo::game {

class InGameScreen;

// The room the round makes for the open friends panel: the drawing (or, between rounds, the leaderboard),
// the bonus banner, the word-not-guessed overlay and the heart bar shrink toward the top left and grow back.
// A later slide of a group replaces a running one, so that overlapping slides end at the right sizes and only
// the last one's end steps run.
class PanelSlides {
 public:
  static constexpr double kSlideMs = 200;
  static constexpr float kShrinkX = 0.357f;
  static constexpr float kShrinkY = 0.33f;

  PanelSlides(const ScreenContext& context, RoundUiState& state, InGameScreen& screen);
  PanelSlides(const PanelSlides&) = delete;
  PanelSlides& operator=(const PanelSlides&) = delete;
  ~PanelSlides();

  // Shrinks `group` beside the open panel (`open`) or restores it; at once with `instant`.
  void drawingTransition(engine::Group& group, bool open, bool instant = false);
  // The heart bar in the round, and between rounds.
  void heartBarTransition(engine::Group& group, bool open);
  void heartBarTransition1(engine::Group& group, bool open);
  // Whether the heart bar is shrunk, a shrink under way counting as shrunk and a restore as restored.
  [[nodiscard]] bool heartBarShrunk() const;

  // Every slide stops where it stands.
  void clear();

 private:
  struct Track {
    std::weak_ptr<engine::DisplayObject> target;
    engine::TaskId task;
    bool shrinking = false;
  };
  // Scales `group` to the open panel's size or back to its own in `ms` (at once for 0), then runs `then`.
  void scaleTo(engine::Group& group, bool shrink, double ms, std::function<void()> then);

  const ScreenContext* context_;
  RoundUiState* state_;
  InGameScreen* screen_;
  std::unique_ptr<engine::Scope> scope_;
  std::map<const engine::DisplayObject*, Track> tracks_;
};

}  // namespace varnolo::game
