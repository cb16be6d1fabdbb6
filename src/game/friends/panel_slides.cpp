/*
 * Scales the round's groups down for the open friends panel and back to full size. Each transition
 * goes through scaleTo, which keeps one track per group in `tracks_` and cancels the slide already
 * running there. The flags in RoundUiState follow along: some change as soon as a slide is asked
 * for, others only in the end step handed to scaleTo.
 */
#include "game/friends/panel_slides.hpp"

#include <utility>

#include "engine/engine.hpp"
#include "engine/time/transitions.hpp"
#include "game/round/drawing_replayer.hpp"
#include "game/round/in_game_screen.hpp"

namespace varnolo::game {

namespace {

// The heart bar between rounds: where it stands beside the open panel and without it.
constexpr float kLeaderboardBarShrunkX = -830;
constexpr float kLeaderboardBarFullX = -1274;

}  // namespace

PanelSlides::PanelSlides(const ScreenContext& context, RoundUiState& state, InGameScreen& screen)
    : context_(&context), state_(&state), screen_(&screen), scope_(context.engine.makeScope()) {}

PanelSlides::~PanelSlides() = default;

// With the tracks gone, heartBarShrunk falls back to `isClosed`.
void PanelSlides::clear() {
  tracks_.clear();
  scope_->reset();
}

bool PanelSlides::heartBarShrunk() const {
  const auto* bar = screen_->heartBarGroup().get();
  const auto track = tracks_.find(bar);
  // The map is keyed by address, and a new bar could stand at a dead one's address, so a track
  // counts only while its target lives.
  if (bar != nullptr && track != tracks_.end() && track->second.task && !track->second.target.expired()) {
    return track->second.shrinking;
  }
  return state_->isClosed;
}

void PanelSlides::scaleTo(engine::Group& group, bool shrink, double ms, std::function<void()> then) {
  auto& transitions = context_->engine.transitions();
  Track& track = tracks_[&group];
  if (track.task) transitions.cancel(track.task);
  // Drops the old task as well: after an instant change the track has none and does not count as a
  // slide under way.
  track = {};
  track.target = group.shared_from_this();
  track.shrinking = shrink;
  // Shrunk is 1 - 0.357 = 0.643 of the width and 1 - 0.33 = 0.67 of the height.
  const float xScale = shrink ? 1 - kShrinkX : 1;
  const float yScale = shrink ? 1 - kShrinkY : 1;
  if (ms <= 0) {
    group.setScale(xScale, yScale);
    if (then) then();
    return;
  }
  engine::TransitionSpec spec;
  spec.xScale = xScale;
  spec.yScale = yScale;
  spec.timeMs = ms;
  const engine::DisplayObject* key = &group;
  spec.onComplete = [this, key, then = std::move(then)] {
    // Erased before `then` runs, so that a slide begun by `then` keeps its new track.
    tracks_.erase(key);
    if (then) then();
  };
  const auto target = std::static_pointer_cast<engine::Group>(group.shared_from_this());
  track.task = scope_->transition(target, std::move(spec));
}

void PanelSlides::drawingTransition(engine::Group& group, bool open, bool instant) {
  RoundUiState& s = *state_;
  DrawingReplayer& replayer = context_->replayer;
  const double ms = instant ? 0 : kSlideMs;
  const bool isDrawing = &group == screen_->drawingGrp().get();
  auto* bonus = screen_->bonusGroup().get();
  auto* notGuessed = screen_->wordnotguessedMainGrp().get();
  if (open) {
    s.openSlideFlag = false;
    replayer.pause();
    replayer.shrink();
    // When instant, this end step runs inside scaleTo, before the banner and the overlay are
    // looked at.
    scaleTo(group, true, ms, [this] {
      state_->closeSlideFlag = true;
      context_->replayer.play();
    });
    if (bonus != nullptr && s.bonusGroupFlag) {
      s.bonusGroupFlag = false;
      scaleTo(*bonus, true, ms, {});
    }
    if (isDrawing) s.drawingGrpFlag = true;
    // Unlike the banner's flag, this one flips even when there is no overlay to scale.
    if (s.wngFlag) {
      if (notGuessed != nullptr) scaleTo(*notGuessed, true, ms, {});
      s.wngFlag = false;
    }
    return;
  }
  replayer.expand();
  s.closeSlideFlag = false;
  scaleTo(group, false, ms, [this] { state_->openSlideFlag = true; });
  if (bonus != nullptr && !s.bonusGroupFlag) {
    s.bonusGroupFlag = true;
    scaleTo(*bonus, false, ms, {});
  }
  if (!s.wngFlag) {
    if (notGuessed != nullptr) scaleTo(*notGuessed, false, ms, {});
    s.wngFlag = true;
  }
  if (isDrawing) s.drawingGrpFlag = false;
}

void PanelSlides::heartBarTransition(engine::Group& group, bool open) {
  if (!open) group.setX(0);
  scaleTo(group, open, kSlideMs, [this, open] { state_->isClosed = open; });
}

void PanelSlides::heartBarTransition1(engine::Group& group, bool open) {
  group.setVisible(false);
  auto target = std::static_pointer_cast<engine::Group>(group.shared_from_this());
  // The end step holds the bar weakly and sets `isClosed` even when the bar has gone.
  scaleTo(group, open, kSlideMs, [this, open, weak = std::weak_ptr<engine::Group>(target)] {
    state_->isClosed = open;
    if (auto bar = weak.lock()) {
      bar->setVisible(true);
      bar->setX(open ? kLeaderboardBarShrunkX : kLeaderboardBarFullX);
    }
  });
}

}  // namespace varnolo::game
