#pragma once

#include <memory>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/engine.hpp"
#include "engine/time/scope.hpp"
#include "game/foundation/skeleton_loader.hpp"

namespace varnolo::game {

// The hearts that fly from a heart button: played once, at twice the speed, for at most a second. A new
// object is made for every heart given.
class HeartAnimation {
 public:
  static constexpr double kLifetimeMs = 1000;

  explicit HeartAnimation(engine::Engine& engine);
  HeartAnimation(const HeartAnimation&) = delete;
  HeartAnimation& operator=(const HeartAnimation&) = delete;
  ~HeartAnimation();

  // Plays at (x, y) in `parent`, on top; nothing when `parent` is gone. It ends by itself once its parent or
  // its group goes.
  void createAnimationForSendingHearts(const engine::Handle<engine::Group>& parent, float x, float y);
  // Removes it at once.
  void destroyAnimation();
  [[nodiscard]] bool playing() const { return animation_.playing(); }
  [[nodiscard]] engine::Handle<engine::Group> group() const { return animation_.group(); }

 private:
  engine::Engine* engine_;
  std::unique_ptr<engine::Scope> scope_;
  SkeletalAnimation animation_;
};

}  // namespace varnolo::game
