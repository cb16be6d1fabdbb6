#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/skeleton/skeleton.hpp"

namespace varnolo::engine::skeleton {

// Mix times between pairs of animations of one skeleton, and the default for every other pair.
class AnimationStateData {
 public:
  static constexpr float kDefaultMixSeconds = 0.2f;

  explicit AnimationStateData(std::shared_ptr<const SkeletonData> data, float defaultMix = kDefaultMixSeconds)
      : data_(std::move(data)), defaultMix_(defaultMix) {}

  [[nodiscard]] const SkeletonData& skeletonData() const { return *data_; }
  [[nodiscard]] float defaultMix() const { return defaultMix_; }
  // Throws std::invalid_argument for an animation the skeleton does not have.
  void setMix(std::string_view from, std::string_view to, float seconds);
  [[nodiscard]] float mix(const Animation& from, const Animation& to) const;

 private:
  std::shared_ptr<const SkeletonData> data_;
  float defaultMix_;
  std::map<std::pair<const Animation*, const Animation*>, float> mixes_;
};

// One animation playing on a track. Times are seconds.
struct TrackEntry {
  const Animation* animation = nullptr;
  bool loop = false;
  float trackTime = 0;
  float delay = 0;        // for a queued entry: how long after the current one began it starts
  float mixDuration = 0;  // how long it fades in over the one before
  float mixTime = 0;
  int completions = 0;

  // Where in the animation the track stands: wrapped round when looping, held at the end otherwise.
  [[nodiscard]] float animationTime() const;
};

// Plays animations on the skeleton: one track (0) with a queue, crossfading from the previous animation over
// the mix time. Advance it with update and pose the skeleton with apply, then update the skeleton's world
// transforms.
class AnimationState {
 public:
  static constexpr int kTracks = 1;

  struct Listeners {
    std::function<void(const TrackEntry&)> start;      // an entry becomes current
    std::function<void(const TrackEntry&)> interrupt;  // another entry replaced it; it still fades out
    std::function<void(const TrackEntry&)> end;        // it no longer plays, not even fading out
    std::function<void(const TrackEntry&)> complete;   // it reached its end (each loop, when looping)
  };

  explicit AnimationState(std::shared_ptr<const AnimationStateData> data) : data_(std::move(data)) {}

  // Throws std::invalid_argument for an unknown animation and std::out_of_range for a track other than 0.
  void setAnimation(int track, std::string_view name, bool loop);
  // Queues the animation to start `delay` seconds after the entry before it starts (when at or below 0: that
  // many seconds before the one before ends, counting one pass of a looping animation).
  void addAnimation(int track, std::string_view name, bool loop, float delay = 0);

  void update(float seconds);
  // Poses the skeleton from its setup pose; returns false (and leaves it alone) when nothing plays.
  bool apply(Skeleton& skeleton) const;

  [[nodiscard]] const TrackEntry* current(int track = 0) const;
  void setTimeScale(float scale) { timeScale_ = scale; }
  [[nodiscard]] const AnimationStateData& data() const { return *data_; }

  Listeners listeners;

 private:
  const Animation& find(int track, std::string_view name) const;
  void start(TrackEntry entry);
  // The entry is a copy: a listener may start another animation and replace it.
  void notify(const std::function<void(const TrackEntry&)>& listener, TrackEntry entry) const;

  std::shared_ptr<const AnimationStateData> data_;
  std::optional<TrackEntry> current_;
  std::optional<TrackEntry> from_;
  std::vector<TrackEntry> queue_;
  float timeScale_ = 1;
};

}  // namespace varnolo::engine::skeleton
