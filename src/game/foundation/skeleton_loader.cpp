/*
 * Loads a skeleton with its animation state and plays it inside a group in the caller's parent. A
 * frame callback advances the state, applies it to the skeleton and then updates the world
 * transform, in that order, so that each frame shows the new pose. Everything the callbacks use
 * sits in one heap-allocated Running, whose address stays the same when the SkeletalAnimation is
 * moved.
 */
#include "game/foundation/skeleton_loader.hpp"

#include "engine/engine.hpp"
#include "engine/skeleton/skeleton_json.hpp"

namespace varnolo::game {

using engine::skeleton::AnimationState;
using engine::skeleton::AnimationStateData;
using engine::skeleton::Skeleton;

LoadedSkeleton loadSkeleton(engine::Engine& engine, const std::filesystem::path& folder,
                            std::string_view atlasFile, std::string_view skeletonFile, float x, float y,
                            float scale) {
  const auto dir = engine.directories().resources / folder;
  const auto atlas = engine::skeleton::loadAtlas(engine, dir / atlasFile);
  // The atlas has to be loaded first, as the skeleton data is built with it.
  const auto data = engine::skeleton::loadSkeletonData(engine.files(), dir / skeletonFile, atlas, scale);
  LoadedSkeleton loaded;
  loaded.skeleton = std::make_unique<Skeleton>(data);
  loaded.skeleton->setFlipY(true);
  loaded.skeleton->setPosition(x, y);
  loaded.skeleton->updateWorldTransform();
  loaded.state = std::make_unique<AnimationState>(
      std::make_shared<AnimationStateData>(data, AnimationStateData::kDefaultMixSeconds));
  return loaded;
}

SkeletalAnimation::SkeletalAnimation(engine::Engine& engine, engine::Group& parent, Setup setup) {
  auto running = std::make_unique<Running>();
  running->loaded =
      loadSkeleton(engine, setup.folder, setup.atlasFile, setup.skeletonFile, setup.x, setup.y, setup.scale);
  auto group = std::make_shared<engine::Group>();
  group->insert(running->loaded.skeleton->group());
  running->group = parent.insert(group);
  running->scope = engine.makeScope();

  Running* r = running.get();  // the scope that holds these callbacks dies with `r`
  const double msPerSecond = setup.doubleSpeed ? kMsPerSecondDoubleSpeed : kMsPerSecond;
  r->scope->onFrame([r, msPerSecond](const engine::FrameEvent& event) {
    const double seconds = event.timeMs / msPerSecond;
    // The state wants the time passed, not the clock: with a divisor of 1000, frames at 2000 and
    // 2016 ms advance it by 0.016 s. A smaller divisor plays faster.
    r->loaded.state->update(static_cast<float>(seconds - r->previousSeconds));
    r->previousSeconds = seconds;
    r->loaded.state->apply(*r->loaded.skeleton);
    r->loaded.skeleton->updateWorldTransform();
  });
  auto begin = [r, name = std::move(setup.animation), loop = setup.loop] {
    r->loaded.state->setAnimation(0, name, loop);
  };
  if (setup.startAtOnce) {
    begin();
  } else {
    // The delayed start belongs to the same scope as the frame callback, so it cannot outlive `r`.
    r->scope->after(kStartDelayMs, std::move(begin));
  }
  running_ = std::move(running);
}

SkeletalAnimation& SkeletalAnimation::operator=(SkeletalAnimation&& other) noexcept {
  if (this != &other) {
    // Takes the old animation's group out of its parent before running_ is replaced.
    stop();
    running_ = std::move(other.running_);
  }
  return *this;
}

void SkeletalAnimation::stop() {
  if (!running_) return;
  // Emptying running_ first makes a repeated stop() do nothing. The scope then ends before the
  // group is cleared, so no frame callback works on a skeleton being taken down.
  const auto running = std::move(running_);
  running->scope.reset();
  if (auto group = running->group.lock()) {
    group->clear();
    group->removeFromParent();
  }
}

engine::Handle<engine::Group> SkeletalAnimation::group() const {
  return running_ ? running_->group : nullptr;
}

// The pointer is borrowed: it is null once stopped, and one fetched earlier dangles after stop().
engine::skeleton::Skeleton* SkeletalAnimation::skeleton() const {
  return running_ ? running_->loaded.skeleton.get() : nullptr;
}

engine::skeleton::AnimationState* SkeletalAnimation::state() const {
  return running_ ? running_->loaded.state.get() : nullptr;
}

}  // namespace varnolo::game
