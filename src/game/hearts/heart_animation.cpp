/*
 * Plays a hearts skeleton once inside a given group and takes it away again. The time limit, the
 * per-frame check on the two groups, a new start and the destructor all lead to destroyAnimation,
 * which drops the scope's tasks along with the skeleton.
 */
#include "game/hearts/heart_animation.hpp"

#include <utility>

namespace varnolo::game {

namespace {

constexpr const char* kFolder = "images/animation/";
constexpr const char* kAtlasFile = "Hearts.atlas";
constexpr const char* kSkeletonFile = "Hearts.json";
constexpr const char* kAnimation = "Hearts_sent";

}  // namespace

HeartAnimation::HeartAnimation(engine::Engine& engine) : engine_(&engine), scope_(engine.makeScope()) {}

HeartAnimation::~HeartAnimation() {
  destroyAnimation();
}

void HeartAnimation::createAnimationForSendingHearts(const engine::Handle<engine::Group>& parent, float x,
                                                     float y) {
  // Without this, an earlier run's end timer would stay in the scope and cut the new run short.
  destroyAnimation();
  auto into = parent.lock();
  if (!into) return;
  SkeletalAnimation::Setup setup{kFolder, kAtlasFile, kSkeletonFile, kAnimation};
  setup.x = x;
  setup.y = y;
  setup.doubleSpeed = true;
  animation_ = SkeletalAnimation(*engine_, *into, std::move(setup));
  scope_->onFrame([this, parent](const engine::FrameEvent&) {
    if (!parent.alive() || !animation_.group().alive()) destroyAnimation();
  });
  scope_->after(kLifetimeMs, [this] { destroyAnimation(); });
}

void HeartAnimation::destroyAnimation() {
  scope_->reset();
  animation_.stop();
}

}  // namespace varnolo::game
