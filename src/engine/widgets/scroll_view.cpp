#include "engine/widgets/scroll_view.hpp"

#include <algorithm>
#include <cmath>

#include "engine/display/shapes.hpp"
#include "engine/engine.hpp"
#include "engine/widgets/clip_mask.hpp"
#include "engine/widgets/touch_focus.hpp"

namespace varnolo::engine {

namespace {

// A drag past an edge moves the content by this share of the finger's way.
constexpr float kRubberBand = 0.5f;
// Content let go beyond an edge eases back in this time.
constexpr double kSettleMs = 250;
// The finger's speed is measured over its last moves within this time; older ones no longer count.
constexpr double kVelocityWindowMs = 100;
// A flick keeps this share of its speed each millisecond.
constexpr double kFlickDecayPerMs = 0.997;
// Content units a millisecond: a release slower than this is no flick, and a flick this slow stops.
constexpr float kMinFlickSpeed = 0.05f;
constexpr float kStopSpeed = 0.02f;
// A long stall (a debugger, a suspended game) does not throw the content across the list in one frame.
constexpr double kMaxFrameStepMs = 100;
// Frame times are sums of thirds of a millisecond; a glide counts as done this close to its end.
constexpr double kTimeEpsilonMs = 1e-3;

float length(Vec2 v) {
  return std::hypot(v.x, v.y);
}

}  // namespace

// The scrolled content: a child that lies wholly outside the viewport is not drawn, so a long list costs
// what its visible rows cost.
class ScrollView::Content final : public Group {
 public:
  explicit Content(Size viewport) : viewport_(viewport) {}
  void setViewport(Size viewport) { viewport_ = viewport; }

 protected:
  [[nodiscard]] bool culls(const DisplayObject& child) const override {
    Rect box = child.parentBounds();
    box.x += x();
    box.y += y();
    return box.right() < 0 || box.bottom() < 0 || box.x > viewport_.width || box.y > viewport_.height;
  }

 private:
  Size viewport_;
};

ScrollView::ScrollView(Key, Engine& engine, ScrollViewOptions options)
    : engine_(&engine),
      options_(options),
      scope_(engine.makeScope()),
      viewport_(std::make_shared<Group>()),
      content_(std::make_shared<Content>(options.size)) {
  const Size size = options_.size;
  insert(viewport_);
  viewport_->setPosition(-size.width / 2, -size.height / 2);
  viewport_->setMask(rectangleMask(engine, size));
  if (options_.background) {
    auto background = viewport_->add<RectShape>(size, ShapeStyle{*options_.background});
    background->setPosition(size.width / 2, size.height / 2);
    background_ = background;
  }
  viewport_->insert(content_);
}

void ScrollView::setSize(Size size) {
  options_.size = size;
  content_->setViewport(size);
  viewport_->setPosition(-size.width / 2, -size.height / 2);
  viewport_->setMask(rectangleMask(*engine_, size));
  if (auto background = background_.lock()) {
    background->setSize(size);
    background->setPosition(size.width / 2, size.height / 2);
  }
  invalidate();
}

Group& ScrollView::content() const {
  return *content_;
}

Handle<Group> ScrollView::contentHandle() const {
  return Handle<Group>(std::static_pointer_cast<Group>(content_));
}

Vec2 ScrollView::contentPosition() const {
  return content_->position();
}

std::shared_ptr<ScrollView> ScrollView::make(Engine& engine, ScrollViewOptions options) {
  auto view = std::make_shared<ScrollView>(Key{}, engine, options);
  view->wire();
  return view;
}

void ScrollView::wire() {
  const auto self = std::static_pointer_cast<ScrollView>(shared_from_this());
  const std::weak_ptr<ScrollView> weak = self;
  // The router and the view's own listener drop these with the view; the weak reference makes sure of it.
  engine_->touches().addInterceptor(self, [weak](const TouchEvent& e) {
    const auto view = weak.lock();
    return view && view->intercept(e);
  });
  engine_->touches().addWheelListener(self, [weak](Vec2, float dy) {
    const auto view = weak.lock();
    return view && view->onWheel(dy);
  });
  setTouchListener([weak](const TouchEvent& e) {
    const auto view = weak.lock();
    return view && view->onTouch(e);
  });
}

Rect ScrollView::localBounds() const {
  const Size s = options_.size;
  return {-s.width / 2, -s.height / 2, s.width, s.height};
}

bool ScrollView::hits(Vec2 content) const {
  return localBounds().contains(toLocal(content));
}

Vec2 ScrollView::scrollLimit() const {
  const Rect extent = content_->localBounds();
  const float right = std::max(0.f, extent.right());
  const float bottom = std::max(0.f, extent.bottom());
  return {options_.horizontal ? std::min(0.f, options_.size.width - right) : 0.f,
          options_.vertical ? std::min(0.f, options_.size.height - bottom) : 0.f};
}

Vec2 ScrollView::clamped(Vec2 position) const {
  const Vec2 limit = scrollLimit();
  return {std::clamp(position.x, limit.x, 0.f), std::clamp(position.y, limit.y, 0.f)};
}

Vec2 ScrollView::axes(Vec2 v) const {
  return {options_.horizontal ? v.x : 0.f, options_.vertical ? v.y : 0.f};
}

bool ScrollView::intercept(const TouchEvent& event) {
  using Phase = TouchEvent::Phase;
  if (event.phase == Phase::Began) {
    beginGesture(event);
    if (phase_ != Motion::Flicking) return false;
    // A finger on a gliding list catches it, and the row under the finger is not pressed.
    finish();
    decision_ = Decision::Mine;
    startDrag(event.position);
    return true;
  }
  if (event.phase != Phase::Moved || decision_ != Decision::Undecided) return false;
  const Vec2 way = event.position - event.start;
  if (std::max(std::abs(way.x), std::abs(way.y)) <= kAxisThreshold) return false;
  const bool across = std::abs(way.x) > std::abs(way.y);
  if (!(across ? options_.horizontal : options_.vertical)) {
    decision_ = Decision::NotMine;  // for the scroll view around this one
    return false;
  }
  decision_ = Decision::Mine;
  startDrag(event.position);
  return true;
}

bool ScrollView::onTouch(const TouchEvent& event) {
  using Phase = TouchEvent::Phase;
  switch (event.phase) {
    case Phase::Began:
      // Nothing in the content took the touch: the view holds it, so that its moves stay here.
      takeTouchFocus(*this);
      return true;
    case Phase::Moved:
      if (phase_ == Motion::Dragging) drag(event.position);
      return true;
    case Phase::Ended:
    case Phase::Cancelled:
      releaseTouchFocus(*this);
      decision_ = Decision::Undecided;
      if (phase_ == Motion::Dragging) {
        if (event.phase == Phase::Cancelled) samples_.clear();
        release();
      }
      return true;
  }
  return true;
}

void ScrollView::beginGesture(const TouchEvent&) {
  decision_ = Decision::Undecided;
  samples_.clear();
}

void ScrollView::startDrag(Vec2 finger) {
  const bool wasStill = phase_ == Motion::Still;
  scope_->cancel(frameTask_);
  phase_ = Motion::Dragging;
  dragFinger_ = finger;
  dragContent_ = contentPosition();
  samples_.assign(1, {engine_->timeMs(), finger});
  if (wasStill) emit(ScrollPhase::Began);
}

void ScrollView::drag(Vec2 finger) {
  const Vec2 wanted = dragContent_ + axes(finger - dragFinger_);
  const Vec2 inside = clamped(wanted);
  const Vec2 beyond = wanted - inside;
  moveContent(options_.bounce ? inside + beyond * kRubberBand : inside);
  const double now = engine_->timeMs();
  samples_.push_back({now, finger});
  while (samples_.size() > 2 && now - samples_.front().timeMs > kVelocityWindowMs) samples_.pop_front();
  emit(ScrollPhase::Moved);
}

Vec2 ScrollView::velocity() const {
  if (samples_.size() < 2) return {};
  const Sample& first = samples_.front();
  const Sample& last = samples_.back();
  const double span = last.timeMs - first.timeMs;
  // A finger that stopped before it let go throws nothing.
  if (span <= 0 || engine_->timeMs() - last.timeMs > kVelocityWindowMs) return {};
  return (last.finger - first.finger) * static_cast<float>(1.0 / span);
}

void ScrollView::release() {
  const Vec2 position = contentPosition();
  const Vec2 inside = clamped(position);
  if (!(inside == position)) {
    glide(inside, kSettleMs, Easing::OutQuad);
    return;
  }
  const Vec2 v = axes(velocity());
  samples_.clear();
  if (length(v) > kMinFlickSpeed) {
    velocity_ = v;
    startMotion(Motion::Flicking);
  } else {
    finish();
  }
}

void ScrollView::startMotion(Motion motion) {
  phase_ = motion;
  if (scope_->pending(frameTask_)) return;
  frameTask_ = scope_->onFrame([weak = std::weak_ptr<ScrollView>(std::static_pointer_cast<ScrollView>(
                                    shared_from_this()))](const FrameEvent& e) {
    if (const auto view = weak.lock()) view->frame(e.elapsedMs, e.timeMs);
  });
}

void ScrollView::frame(double elapsedMs, double nowMs) {
  if (phase_ == Motion::Flicking) {
    const double dt = std::min(elapsedMs, kMaxFrameStepMs);
    const Vec2 wanted = contentPosition() + velocity_ * static_cast<float>(dt);
    const Vec2 inside = clamped(wanted);
    // The content stops at an edge rather than flying past it.
    if (inside.x != wanted.x) velocity_.x = 0;
    if (inside.y != wanted.y) velocity_.y = 0;
    velocity_ = velocity_ * static_cast<float>(std::pow(kFlickDecayPerMs, dt));
    moveContent(inside);
    emit(ScrollPhase::Moved);
    if (phase_ == Motion::Flicking && length(velocity_) < kStopSpeed) finish();
  } else if (phase_ == Motion::Gliding) {
    const double end = glideStartMs_ + glideMs_;
    const bool done = nowMs + kTimeEpsilonMs >= end || glideMs_ <= 0;
    const double t = done ? 1.0 : std::clamp((nowMs - glideStartMs_) / glideMs_, 0.0, 1.0);
    const float eased = ease(glideEasing_, static_cast<float>(t));
    moveContent(glideFrom_ + (glideTo_ - glideFrom_) * eased);
    emit(ScrollPhase::Moved);
    if (phase_ == Motion::Gliding && done) finish();
  }
}

void ScrollView::glide(Vec2 to, double timeMs, Easing easing) {
  glideFrom_ = contentPosition();
  glideTo_ = to;
  glideStartMs_ = engine_->timeMs();
  glideMs_ = timeMs;
  glideEasing_ = easing;
  startMotion(Motion::Gliding);
}

void ScrollView::scrollTo(Vec2 position, double timeMs, Easing easing) {
  const auto keep = shared_from_this();  // a scroll listener may remove the view
  const Vec2 target = clamped(axes(position));
  if (phase_ == Motion::Still) emit(ScrollPhase::Began);
  if (timeMs <= 0) {
    scope_->cancel(frameTask_);
    phase_ = Motion::Gliding;
    moveContent(target);
    emit(ScrollPhase::Moved);
    if (phase_ == Motion::Gliding) finish();
    return;
  }
  glide(target, timeMs, easing);
}

void ScrollView::scrollToEdge(ScrollEdge edge, double timeMs, Easing easing) {
  const Vec2 limit = scrollLimit();
  Vec2 target = contentPosition();
  switch (edge) {
    case ScrollEdge::Top:
      target.y = 0;
      break;
    case ScrollEdge::Bottom:
      target.y = limit.y;
      break;
    case ScrollEdge::Left:
      target.x = 0;
      break;
    case ScrollEdge::Right:
      target.x = limit.x;
      break;
  }
  scrollTo(target, timeMs, easing);
}

bool ScrollView::onWheel(float dy) {
  const Vec2 step = options_.vertical ? Vec2{0, dy * kWheelStep} : Vec2{dy * kWheelStep, 0};
  const Vec2 target = clamped(contentPosition() + step);
  // At its edge the view lets the wheel turn the view around it.
  if (target == contentPosition()) return false;
  scrollTo(target);
  return true;
}

void ScrollView::stop() {
  if (phase_ == Motion::Still) return;
  const auto keep = shared_from_this();  // a scroll listener may remove the view
  finish();
}

void ScrollView::finish() {
  scope_->cancel(frameTask_);
  phase_ = Motion::Still;
  emit(ScrollPhase::Ended);
}

void ScrollView::moveContent(Vec2 position) {
  content_->setPosition(position.x, position.y);
}

void ScrollView::emit(ScrollPhase phase) {
  const auto listener = onScroll_;  // it may replace itself or remove the view, which the caller holds
  if (listener) listener({phase, contentPosition()});
}

}  // namespace varnolo::engine
