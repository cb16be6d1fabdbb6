#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/texture.hpp"
#include "engine/skeleton/curve.hpp"
#include "platform/geometry.hpp"

namespace varnolo::engine::skeleton {

// The parsed, shared description of a skeleton: its setup pose, its pictures and its animations. Lengths are
// already multiplied by the reader's scale; y grows upwards and angles turn anticlockwise, as authored.
struct BoneData {
  std::string name;
  std::optional<std::size_t> parent;  // none: a root bone; a parent always comes before its children
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, length = 0;
};

// A picture of the atlas as a slot shows it: its size in skeleton units and the point of it that sits on the
// bone, as a fraction of its size from the top-left corner.
struct RegionAttachment {
  std::string name;
  TextureRegion region;
  Size size;
  Vec2 pivot{0.5f, 0.5f};
};

struct SlotData {
  std::string name;
  std::size_t bone = 0;
  std::optional<std::size_t> attachment;  // index into SkeletonData::attachments; none shows nothing
  Color color;
};

// Keyed values are relative to the setup pose: angles and offsets are added to it, scales multiply it.
struct RotateKey {
  float time = 0;
  float angle = 0;
  Curve curve;
};
struct VectorKey {
  float time = 0;
  float x = 0, y = 0;
  Curve curve;
};
struct AttachmentKey {
  float time = 0;
  std::optional<std::size_t> attachment;
};
struct ColorKey {
  float time = 0;
  Color color;
  Curve curve;
};

struct BoneTimelines {
  std::size_t bone = 0;
  std::vector<RotateKey> rotate;
  std::vector<VectorKey> translate;
  std::vector<VectorKey> scale;
};
struct SlotTimelines {
  std::size_t slot = 0;
  std::vector<AttachmentKey> attachment;
  std::vector<ColorKey> color;
};

struct Animation {
  std::string name;
  float duration = 0;  // seconds: the time of its last key
  std::vector<BoneTimelines> bones;
  std::vector<SlotTimelines> slots;
};

struct SkeletonData {
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;  // in draw order, the first at the back
  std::vector<RegionAttachment> attachments;
  std::vector<Animation> animations;

  [[nodiscard]] std::optional<std::size_t> findBone(std::string_view name) const;
  [[nodiscard]] std::optional<std::size_t> findSlot(std::string_view name) const;
  [[nodiscard]] const Animation* findAnimation(std::string_view name) const;
};

}  // namespace varnolo::engine::skeleton
