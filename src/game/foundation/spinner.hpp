#pragma once

#include <optional>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "game/foundation/skeleton_loader.hpp"

namespace varnolo::engine {
class Engine;
}

namespace varnolo::game {

// The busy spinner: the looping progress circle that shows the game is waiting. Make one, create it once,
// stop it; the next spinner is a new object.
class Spinner {
 public:
  static constexpr float kScale = 0.4f;
  // Without a full position it sits at the bottom centre of the content area.
  static constexpr float kBottomFraction = 0.93f;
  static constexpr const char* kFolder = "images/progresscircle/";
  static constexpr const char* kAtlas = "progresscirlce.atlas";
  static constexpr const char* kSkeleton = "progresscirlce.json";
  static constexpr const char* kAnimation = "progress";

  explicit Spinner(engine::Engine& engine) : engine_(&engine) {}

  // Starts the spinner in `parent`, or in a new group of its own on the stage when there is none, at (x, y),
  // or at the bottom centre when either is missing. A second call does nothing. Throws std::runtime_error
  // when the animation's files are missing or broken.
  void create(engine::Group* parent = nullptr, std::optional<float> x = std::nullopt,
              std::optional<float> y = std::nullopt);
  // Takes the spinner off the screen (with its own group, if it made one) and ends its frame work. Stopping
  // before create or twice does nothing.
  void stop();

  [[nodiscard]] bool running() const { return animation_.playing(); }
  // The animation group inside the parent; empty before create and after stop.
  [[nodiscard]] engine::Handle<engine::Group> group() const { return animation_.group(); }
  // The group the spinner made for itself when given no parent.
  [[nodiscard]] engine::Handle<engine::Group> ownGroup() const { return ownGroup_; }
  [[nodiscard]] const SkeletalAnimation& animation() const { return animation_; }

 private:
  engine::Engine* engine_;
  SkeletalAnimation animation_;
  engine::Handle<engine::Group> ownGroup_;
  bool created_ = false;
};

}  // namespace varnolo::game
