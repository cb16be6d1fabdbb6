/*
 * Samples the key lists of an animation at one time and writes the results into the bones and
 * slots of a skeleton. Each list is searched for the key in force and the progress towards the
 * next, and the two values are blended by that progress. Keys must be sorted by time.
 */
#include "engine/skeleton/animation.hpp"

#include <algorithm>

namespace varnolo::engine::skeleton {

namespace {

// The index of the last key at or before `time` (the first key when none is).
template <class Key>
std::size_t keyAt(const std::vector<Key>& keys, float time) {
  // Finds the first key later than `time`, so the one before it is in force. With keys at 0, 1 and
  // 2, both 1 and 1.5 give index 1.
  const auto next =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  return next == keys.begin() ? 0 : static_cast<std::size_t>(next - keys.begin() - 1);
}

// The key in force at `time` and how far the value has moved on towards the next key.
template <class Key>
std::pair<std::size_t, float> locate(const std::vector<Key>& keys, float time) {
  // The list must not be empty; applyAnimation checks that before each call.
  const std::size_t index = keyAt(keys, time);
  const Key& key = keys[index];
  // Before the first key and from the last key on, the value stands still.
  if (index + 1 == keys.size() || time <= key.time) return {index, 0.f};
  const float span = keys[index + 1].time - key.time;
  // Between keys at 1 and 3, time 2 asks the curve for its value at 0.5.
  return {index, span > 0 ? key.curve.at((time - key.time) / span) : 1.f};
}

float lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

}  // namespace

void applyAnimation(const Animation& animation, Skeleton& skeleton, float time) {
  time = std::clamp(time, 0.f, animation.duration);
  for (const auto& lines : animation.bones) {
    Bone& bone = skeleton.bones()[lines.bone];
    if (!lines.rotate.empty()) {
      const auto [i, t] = locate(lines.rotate, time);
      const float to = i + 1 < lines.rotate.size() ? lines.rotate[i + 1].angle : lines.rotate[i].angle;
      // Key angles are offsets from the setup angle: with setup 30, halfway from 0 to 90 on a
      // straight curve gives 75. The blend is plain, so keys 0 and 350 turn the long way.
      bone.rotation = bone.data->rotation + lerp(lines.rotate[i].angle, to, t);
    }
    if (!lines.translate.empty()) {
      const auto [i, t] = locate(lines.translate, time);
      const VectorKey& from = lines.translate[i];
      const VectorKey& to = i + 1 < lines.translate.size() ? lines.translate[i + 1] : from;
      bone.x = bone.data->x + lerp(from.x, to.x, t);
      bone.y = bone.data->y + lerp(from.y, to.y, t);
    }
    if (!lines.scale.empty()) {
      const auto [i, t] = locate(lines.scale, time);
      const VectorKey& from = lines.scale[i];
      const VectorKey& to = i + 1 < lines.scale.size() ? lines.scale[i + 1] : from;
      // Scale keys multiply the setup scale, so a key of 1 leaves it unchanged.
      bone.scaleX = bone.data->scaleX * lerp(from.x, to.x, t);
      bone.scaleY = bone.data->scaleY * lerp(from.y, to.y, t);
    }
  }
  for (const auto& lines : animation.slots) {
    Slot& slot = skeleton.slots()[lines.slot];
    if (!lines.attachment.empty()) {
      // An attachment key holds until the next one: there is nothing to blend.
      const AttachmentKey& key = lines.attachment[keyAt(lines.attachment, time)];
      // Ahead of the first key, keyAt still returns index 0; this test keeps the slot's present
      // attachment until that key is due.
      if (time >= key.time) slot.attachment = key.attachment;
    }
    if (!lines.color.empty()) {
      const auto [i, t] = locate(lines.color, time);
      const Color& from = lines.color[i].color;
      const Color& to = i + 1 < lines.color.size() ? lines.color[i + 1].color : from;
      // Unlike the bone values, the keyed colour replaces the slot's colour outright.
      slot.color = {lerp(from.r, to.r, t), lerp(from.g, to.g, t), lerp(from.b, to.b, t),
                    lerp(from.a, to.a, t)};
    }
  }
}

}  // namespace varnolo::engine::skeleton
