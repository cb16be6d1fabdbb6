#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/skeleton/skeleton_data.hpp"

namespace varnolo::engine::skeleton {

// A bone's pose: local values relative to its parent, and the world transform that updateWorldTransform
// derives from them (skeleton units, y up, before the vertical flip).
struct Bone {
  const BoneData* data = nullptr;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  Affine world;

  [[nodiscard]] Vec2 worldPosition() const { return {world.tx, world.ty}; }
  void setToSetupPose();
};

struct Slot {
  const SlotData* data = nullptr;
  std::optional<std::size_t> attachment;
  Color color;

  void setToSetupPose();
};

// One posed instance of shared skeleton data. It owns a display group with one image per slot, in draw order;
// updateWorldTransform places the images from the bones. Put the group into a parent group to show it: the
// skeleton keeps it alive too, so removing it from the screen leaves the skeleton usable.
class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);
  Skeleton(const Skeleton&) = delete;
  Skeleton& operator=(const Skeleton&) = delete;

  [[nodiscard]] const SkeletonData& data() const { return *data_; }
  [[nodiscard]] std::vector<Bone>& bones() { return bones_; }
  [[nodiscard]] const std::vector<Bone>& bones() const { return bones_; }
  [[nodiscard]] std::vector<Slot>& slots() { return slots_; }
  [[nodiscard]] const std::vector<Slot>& slots() const { return slots_; }
  [[nodiscard]] Bone* findBone(std::string_view name);
  [[nodiscard]] Slot* findSlot(std::string_view name);

  void setToSetupPose();
  void setBonesToSetupPose();
  void setSlotsToSetupPose();

  // Derives every bone's world transform (parents first) and places the slot images.
  void updateWorldTransform();

  // With the flip on, the skeleton's y-up data shows upright on the screen, whose y grows downwards.
  void setFlipY(bool flip) { flipY_ = flip; }
  [[nodiscard]] bool flipY() const { return flipY_; }
  // Where the skeleton's origin lies in its parent group.
  void setPosition(float x, float y) { group_->setPosition(x, y); }

  [[nodiscard]] const std::shared_ptr<Group>& group() const { return group_; }
  // The image that shows the slot at `index`; hidden while the slot has no attachment.
  [[nodiscard]] Handle<Image> slotImage(std::size_t index) const { return images_.at(index).image; }
  // A point in skeleton world units as it lies in the skeleton's group, after the flip.
  [[nodiscard]] Vec2 toGroup(Vec2 world) const { return {world.x, flipY_ ? -world.y : world.y}; }

 private:
  struct SlotImage {
    Handle<Image> image;
    std::optional<std::size_t> shown;
  };
  void placeImage(std::size_t index);

  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  std::shared_ptr<Group> group_;
  std::vector<SlotImage> images_;
  bool flipY_ = false;
};

}  // namespace varnolo::engine::skeleton
