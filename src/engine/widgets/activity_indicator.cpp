#include "engine/widgets/activity_indicator.hpp"

#include <array>
#include <cmath>
#include <numbers>

#include "engine/engine.hpp"

namespace varnolo::engine {

namespace {

constexpr float kDotShare = 0.16f;   // a dot's radius, as a share of the ring's
constexpr float kTailAlpha = 0.18f;  // the faintest dot
constexpr int kTailLength = 8;       // dots behind the leader that still fade
// A steady hand does not draw twelve equal dots: each one's size and place wander a little, always the same
// way.
constexpr std::array<float, ActivityIndicator::kDots> kSizeWobble{1.00f, 0.92f, 1.06f, 0.96f, 1.03f, 0.90f,
                                                                  1.05f, 0.97f, 0.93f, 1.04f, 0.95f, 1.01f};
constexpr std::array<float, ActivityIndicator::kDots> kRadiusWobble{
    0.00f, 0.03f, -0.02f, 0.02f, -0.03f, 0.01f, 0.03f, -0.01f, 0.02f, -0.02f, 0.00f, 0.02f};

}  // namespace

ActivityIndicator::ActivityIndicator(Key, Engine& engine, float radius, Color color)
    : scope_(engine.makeScope()) {
  for (int i = 0; i < kDots; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kDots;
    const float ring = radius * (1 + kRadiusWobble[k]);
    auto dot = std::make_shared<Circle>(radius * kDotShare * kSizeWobble[k], ShapeStyle{color});
    dot->setPosition(ring * std::sin(angle), -ring * std::cos(angle));
    insert(dot);
    dots_.push_back(std::move(dot));
  }
}

std::shared_ptr<ActivityIndicator> ActivityIndicator::make(Engine& engine, float radius, Color color) {
  auto indicator = std::make_shared<ActivityIndicator>(Key{}, engine, radius, color);
  indicator->start();
  return indicator;
}

void ActivityIndicator::show() {
  setVisible(true);
  start();
}

void ActivityIndicator::hide() {
  setVisible(false);
  scope_->cancel(frame_);
}

void ActivityIndicator::start() {
  turn(scope_->nowMs());
  if (scope_->pending(frame_)) return;
  startMs_ = scope_->nowMs();
  frame_ =
      scope_->onFrame([weak = std::weak_ptr<ActivityIndicator>(std::static_pointer_cast<ActivityIndicator>(
                           shared_from_this()))](const FrameEvent& e) {
        const auto self = weak.lock();
        // Off the stage it has nothing to show; the scope ends with the indicator itself.
        if (self && self->onStage()) self->turn(e.timeMs);
      });
}

void ActivityIndicator::turn(double nowMs) {
  const double phase = std::fmod(std::max(0.0, nowMs - startMs_), kTurnMs) / kTurnMs;
  leading_ = static_cast<int>(phase * kDots) % kDots;
  for (int i = 0; i < kDots; ++i) {
    const int behind = (leading_ - i + kDots) % kDots;
    const float fade = behind >= kTailLength ? 0.f : 1.f - static_cast<float>(behind) / kTailLength;
    dots_[static_cast<std::size_t>(i)]->setAlpha(kTailAlpha + (1 - kTailAlpha) * fade);
  }
}

}  // namespace varnolo::engine
