#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "engine/display/group.hpp"
#include "engine/time/easing.hpp"
#include "engine/time/scope.hpp"

namespace varnolo::engine {

class Engine;
class RectShape;

struct ScrollViewOptions {
  Size size{400, 400};
  bool horizontal = false;
  bool vertical = true;
  std::optional<Color> background;  // none: the view has no background of its own
  // Beyond its edges a dragged content stretches and then eases back; without bounce it stops at the edges.
  bool bounce = true;
};

enum class ScrollPhase { Began, Moved, Ended };

struct ScrollEvent {
  ScrollPhase phase = ScrollPhase::Moved;
  Vec2 position;  // the content position, as contentPosition() gives it
};

enum class ScrollEdge { Top, Bottom, Left, Right };

// A clipped window onto a content group that the finger drags, that glides on after a flick and that the
// mouse wheel scrolls. A drag is given to one axis once it has moved a few units: a view that does not scroll
// that way leaves it to the scroll view around it, and a view that does takes the touch from the buttons in
// its content. A touch that does not move still taps the rows. The view's origin is its centre; content
// coordinates start at the viewport's top-left corner. Made only through `make`, which wires its listeners.
class ScrollView final : public Group {
  struct Key {
    explicit Key() = default;
  };

 public:
  ScrollView(Key, Engine& engine, ScrollViewOptions options);
  static std::shared_ptr<ScrollView> make(Engine& engine, ScrollViewOptions options);

  // Rows go here. The scrolled extent is the content's bounds from (0, 0) to their right and bottom edges.
  [[nodiscard]] Group& content() const;
  [[nodiscard]] Handle<Group> contentHandle() const;

  // Where the content's top-left corner lies in the viewport: (0, 0) at the start, negative once scrolled.
  [[nodiscard]] Vec2 contentPosition() const;
  // The lowest positions the content may take; the highest are 0.
  [[nodiscard]] Vec2 scrollLimit() const;
  // Glides the content to `position` (clamped to the limits) in `timeMs`; 0 moves it at once.
  void scrollTo(Vec2 position, double timeMs = 0, Easing easing = Easing::OutQuad);
  void scrollToEdge(ScrollEdge edge, double timeMs = 0, Easing easing = Easing::OutQuad);
  // Ends a glide, a flick or an ease back where the content stands.
  void stop();
  // Whether the content glides on by itself (a flick, a glide, an ease back), and whether a finger drags it.
  [[nodiscard]] bool moving() const { return phase_ == Motion::Flicking || phase_ == Motion::Gliding; }

  // Began, Moved (for every change) and Ended for each drag, flick, glide or wheel turn.
  void setScrollListener(std::function<void(const ScrollEvent&)> listener) {
    onScroll_ = std::move(listener);
  }

  [[nodiscard]] Size size() const override { return options_.size; }
  // A new size for the window (the view stays centred where it is); the content does not move.
  void setSize(Size size);
  [[nodiscard]] Rect localBounds() const override;
  [[nodiscard]] bool hits(Vec2 content) const override;

  static constexpr float kAxisThreshold = 10;  // content units a touch moves before its drag picks an axis
  static constexpr float kWheelStep = 120;     // content units a wheel step scrolls

 private:
  enum class Motion { Still, Dragging, Flicking, Gliding };
  enum class Decision { Undecided, Mine, NotMine };
  struct Sample {
    double timeMs;
    Vec2 finger;
  };

  void wire();
  bool intercept(const TouchEvent& event);
  bool onTouch(const TouchEvent& event);
  bool onWheel(float dy);
  void beginGesture(const TouchEvent& event);
  void startDrag(Vec2 finger);
  void drag(Vec2 finger);
  void release();
  void startMotion(Motion motion);
  void frame(double elapsedMs, double nowMs);
  void glide(Vec2 to, double timeMs, Easing easing);
  void moveContent(Vec2 position);
  void finish();
  void emit(ScrollPhase phase);
  [[nodiscard]] Vec2 clamped(Vec2 position) const;
  [[nodiscard]] Vec2 axes(Vec2 v) const;
  [[nodiscard]] Vec2 velocity() const;

  Engine* engine_;
  ScrollViewOptions options_;
  std::unique_ptr<Scope> scope_;  // momentum and glides die with the view
  std::shared_ptr<Group> viewport_;
  class Content;
  std::shared_ptr<Content> content_;
  Handle<RectShape> background_;
  std::function<void(const ScrollEvent&)> onScroll_;

  Motion phase_ = Motion::Still;
  TaskId frameTask_;
  // The touch.
  Decision decision_ = Decision::Undecided;
  Vec2 dragFinger_;   // where the drag took hold
  Vec2 dragContent_;  // the content position then
  std::deque<Sample> samples_;
  // The flick.
  Vec2 velocity_;  // content units a millisecond
  // The glide.
  Vec2 glideFrom_, glideTo_;
  double glideStartMs_ = 0, glideMs_ = 0;
  Easing glideEasing_ = Easing::OutQuad;
};

}  // namespace varnolo::engine
