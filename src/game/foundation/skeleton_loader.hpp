#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/skeleton/animation_state.hpp"
#include "engine/skeleton/skeleton.hpp"
#include "engine/time/scope.hpp"

namespace varnolo::engine {
class Engine;
}

namespace varnolo::game {

struct LoadedSkeleton {
  std::unique_ptr<engine::skeleton::Skeleton> skeleton;  // owns its group, placed at the requested position
  std::unique_ptr<engine::skeleton::AnimationState> state;
};

// Loads an animation from its folder under the resources ("images/crown/"): the atlas with its page, then the
// skeleton at `scale`, flipped so that it shows upright, its group at (x, y). The state mixes 0.2 s by
// default; no animation is started. Every call reads the files again. Throws std::runtime_error for a missing
// or broken file.
[[nodiscard]] LoadedSkeleton loadSkeleton(engine::Engine& engine, const std::filesystem::path& folder,
                                          std::string_view atlasFile, std::string_view skeletonFile, float x,
                                          float y, float scale);

// The one way the game plays a skeletal animation: an animation group on top of the parent holding the
// skeleton's group, a frame listener that advances the state by the frame clock, and the animation set on
// track 0 a moment after creation. It ends with stop() or with this object.
class SkeletalAnimation {
 public:
  static constexpr double kStartDelayMs = 50;
  static constexpr double kMsPerSecond = 1000;
  static constexpr double kMsPerSecondDoubleSpeed = 500;

  struct Setup {
    std::filesystem::path folder;
    std::string atlasFile;
    std::string skeletonFile;
    std::string animation;
    float x = 0, y = 0, scale = 1;
    bool loop = false;
    bool doubleSpeed = false;
    bool startAtOnce = false;  // sets the animation at once instead of 50 ms later
  };

  SkeletalAnimation() = default;
  // Throws what loadSkeleton throws; nothing is added to `parent` then.
  SkeletalAnimation(engine::Engine& engine, engine::Group& parent, Setup setup);
  SkeletalAnimation(SkeletalAnimation&&) noexcept = default;
  SkeletalAnimation& operator=(SkeletalAnimation&& other) noexcept;
  ~SkeletalAnimation() { stop(); }

  // Removes the animation group with the skeleton and ends the frame work; a second call does nothing.
  void stop();
  [[nodiscard]] bool playing() const { return running_ != nullptr; }
  [[nodiscard]] engine::Handle<engine::Group> group() const;
  // Null once stopped.
  [[nodiscard]] engine::skeleton::Skeleton* skeleton() const;
  [[nodiscard]] engine::skeleton::AnimationState* state() const;

 private:
  struct Running {
    LoadedSkeleton loaded;
    engine::Handle<engine::Group> group;
    std::unique_ptr<engine::Scope> scope;
    double previousSeconds = 0;
  };
  std::unique_ptr<Running> running_;
};

}  // namespace varnolo::game
