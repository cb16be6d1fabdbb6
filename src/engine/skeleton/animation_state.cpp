/*
 * Keeps the clock of the playing animation, the one fading out beneath it and the queue of those
 * to follow. start() is the one place where an entry becomes current: it moves the old entry to
 * from_ and fires the listeners. update() advances the times, ends finished fades and starts
 * queued entries, while apply() only reads that state to pose the skeleton.
 */
#include "engine/skeleton/animation_state.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/skeleton/animation.hpp"

namespace varnolo::engine::skeleton {

namespace {

// The reference points into the skeleton data, so it is good only while that data lives.
const Animation& animationNamed(const SkeletonData& data, std::string_view name) {
  const Animation* animation = data.findAnimation(name);
  if (animation == nullptr) throw std::invalid_argument("no animation '" + std::string(name) + "'");
  return *animation;
}

float lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

// Turns the short way round, so that a fade from 350 to 10 degrees passes 0 and not 180.
float lerpAngle(float a, float b, float t) {
  // From 350 to 10 the difference is -340, which becomes 20, so halfway gives 360. The result is
  // not wrapped back below 360.
  float delta = std::fmod(b - a, 360.f);
  if (delta > 180) delta -= 360;
  if (delta < -180) delta += 360;
  return a + delta * t;
}

}  // namespace

void AnimationStateData::setMix(std::string_view from, std::string_view to, float seconds) {
  // The key is the ordered pair of animation addresses, so a mix from one to the other says
  // nothing of the way back.
  mixes_[{&animationNamed(*data_, from), &animationNamed(*data_, to)}] = seconds;
}

float AnimationStateData::mix(const Animation& from, const Animation& to) const {
  const auto it = mixes_.find({&from, &to});
  return it == mixes_.end() ? defaultMix_ : it->second;
}

float TrackEntry::animationTime() const {
  const float duration = animation->duration;
  if (!loop) return std::min(trackTime, duration);
  // With a duration of 2, a track time of 5 gives 1. A zero duration is kept from fmod, which
  // would return NaN.
  return duration > 0 ? std::fmod(trackTime, duration) : 0.f;
}

const Animation& AnimationState::find(int track, std::string_view name) const {
  if (track < 0 || track >= kTracks) throw std::out_of_range("no track " + std::to_string(track));
  return animationNamed(data_->skeletonData(), name);
}

void AnimationState::notify(const std::function<void(const TrackEntry&)>& listener, TrackEntry entry) const {
  if (!listener) return;
  const auto copy = listener;  // the listener may replace itself
  copy(entry);
}

void AnimationState::setAnimation(int track, std::string_view name, bool loop) {
  TrackEntry entry;
  // Looked up before the queue is cleared, so an unknown name or track throws with the playback
  // unchanged.
  entry.animation = &find(track, name);
  entry.loop = loop;
  queue_.clear();
  start(entry);
}

void AnimationState::addAnimation(int track, std::string_view name, bool loop, float delay) {
  TrackEntry entry;
  entry.animation = &find(track, name);
  entry.loop = loop;
  const TrackEntry* before = !queue_.empty() ? &queue_.back() : current_ ? &*current_ : nullptr;
  // With nothing to wait for, the entry starts at once and its delay is ignored.
  if (before == nullptr) {
    start(entry);
    return;
  }
  // Aims for the fade to finish as the entry before ends: with a duration of 1, a mix of 0.2 and a
  // delay of 0, it starts after 0.8 seconds. The max covers a mix longer than the animation.
  if (delay <= 0)
    delay += std::max(0.f, before->animation->duration - data_->mix(*before->animation, *entry.animation));
  entry.delay = delay;
  queue_.push_back(entry);
}

void AnimationState::start(TrackEntry entry) {
  if (current_) {
    entry.mixDuration = data_->mix(*current_->animation, *entry.animation);
    // Only one entry can fade out at a time, so one still fading ends here to make room.
    if (from_) notify(listeners.end, *from_);
    from_ = std::exchange(current_, std::nullopt);
    notify(listeners.interrupt, *from_);
    // Without a mix time there is no fade, so the old entry gets its end event right after
    // interrupt.
    if (entry.mixDuration <= 0) {
      const TrackEntry gone = *std::exchange(from_, std::nullopt);
      notify(listeners.end, gone);
    }
  }
  current_ = entry;
  notify(listeners.start, *current_);
}

void AnimationState::update(float seconds) {
  if (!current_) return;
  const float dt = seconds * timeScale_;
  current_->trackTime += dt;
  if (from_) {
    from_->trackTime += dt;  // the old animation plays on while it fades out
    current_->mixTime += dt;
    if (current_->mixTime >= current_->mixDuration) {
      const TrackEntry gone = *std::exchange(from_, std::nullopt);
      notify(listeners.end, gone);
    }
  }
  const float duration = current_->animation->duration;
  // An animation without length counts as having run through once.
  const int reached = duration > 0 ? static_cast<int>(std::floor(current_->trackTime / duration)) : 1;
  // At track time 5 with a duration of 2, a looping entry has 2 completions and any other has 1.
  const int completions = current_->loop ? reached : std::min(reached, 1);
  if (current_ && completions > current_->completions) {
    // Stored before the call, so the listener's copy carries the new count.
    current_->completions = completions;
    notify(listeners.complete, *current_);
  }
  if (current_ && !queue_.empty() && current_->trackTime >= queue_.front().delay) {
    TrackEntry next = queue_.front();
    queue_.erase(queue_.begin());
    // The time past the due moment carries over: with a delay of 0.8 and the old track at 0.9, the
    // new one begins at 0.1.
    next.trackTime = current_->trackTime - next.delay;
    start(next);
  }
}

bool AnimationState::apply(Skeleton& skeleton) const {
  if (!current_) return false;
  skeleton.setToSetupPose();
  const bool mixing = from_ && current_->mixDuration > 0 && current_->mixTime < current_->mixDuration;
  if (!mixing) {
    applyAnimation(*current_->animation, skeleton, current_->animationTime());
    return true;
  }
  // Both poses start from the setup pose; the new one takes over as its mix time runs.
  applyAnimation(*from_->animation, skeleton, from_->animationTime());
  // Copies are needed because the second pose is written over the first in the same skeleton.
  const std::vector<Bone> fromBones = skeleton.bones();
  const std::vector<Slot> fromSlots = skeleton.slots();
  skeleton.setToSetupPose();
  applyAnimation(*current_->animation, skeleton, current_->animationTime());
  const float t = current_->mixTime / current_->mixDuration;
  for (std::size_t i = 0; i < fromBones.size(); ++i) {
    Bone& bone = skeleton.bones()[i];
    const Bone& old = fromBones[i];
    bone.x = lerp(old.x, bone.x, t);
    bone.y = lerp(old.y, bone.y, t);
    bone.rotation = lerpAngle(old.rotation, bone.rotation, t);
    bone.scaleX = lerp(old.scaleX, bone.scaleX, t);
    bone.scaleY = lerp(old.scaleY, bone.scaleY, t);
  }
  for (std::size_t i = 0; i < fromSlots.size(); ++i) {
    // Only the colour is blended; the attachment stays as the new animation's pose has it from the
    // first moment of the fade.
    Color& c = skeleton.slots()[i].color;
    const Color& old = fromSlots[i].color;
    c = {lerp(old.r, c.r, t), lerp(old.g, c.g, t), lerp(old.b, c.b, t), lerp(old.a, c.a, t)};
  }
  return true;
}

// The pointer leads into the state itself, so it should not be kept past a call that may change
// the entry.
const TrackEntry* AnimationState::current(int track) const {
  if (track < 0 || track >= kTracks || !current_) return nullptr;
  return &*current_;
}

}  // namespace varnolo::engine::skeleton
