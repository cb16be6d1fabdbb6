/*
 * Turns a pose, the local values in bones and slots, into placed images. Bones are composed into
 * world transforms first, then each slot's image is placed from its bone's result, so a change to
 * a bone, a slot or the flip shows only after the next updateWorldTransform. Bones, slots and
 * images are parallel to the lists in the shared data, so one index serves both sides.
 */
#include "engine/skeleton/skeleton.hpp"

#include <cmath>
#include <numbers>

namespace varnolo::engine::skeleton {

void Bone::setToSetupPose() {
  x = data->x;
  y = data->y;
  rotation = data->rotation;
  scaleX = data->scaleX;
  scaleY = data->scaleY;
}

void Slot::setToSetupPose() {
  attachment = data->attachment;
  color = data->color;
}

// The body reads data_ because the parameter has been moved from. Bones and slots keep pointers
// into that data, which data_ keeps alive.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data)
    : data_(std::move(data)), group_(std::make_shared<Group>()) {
  bones_.reserve(data_->bones.size());
  for (const auto& bone : data_->bones) bones_.push_back({&bone});
  slots_.reserve(data_->slots.size());
  for (const auto& slot : data_->slots) {
    slots_.push_back({&slot});
    images_.push_back({group_->add<Image>(TextureRegion{}, Size{}), std::nullopt});
  }
  setToSetupPose();
  updateWorldTransform();
}

Bone* Skeleton::findBone(std::string_view name) {
  const auto index = data_->findBone(name);
  return index ? &bones_[*index] : nullptr;
}

Slot* Skeleton::findSlot(std::string_view name) {
  const auto index = data_->findSlot(name);
  return index ? &slots_[*index] : nullptr;
}

void Skeleton::setToSetupPose() {
  setBonesToSetupPose();
  setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
  for (auto& bone : bones_) bone.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
  for (auto& slot : slots_) slot.setToSetupPose();
}

void Skeleton::updateWorldTransform() {
  for (auto& bone : bones_) {
    const Affine local = Affine::translate(bone.x, bone.y) * Affine::rotate(bone.rotation) *
                         Affine::scale(bone.scaleX, bone.scaleY);
    // The right-hand factor acts first: scale, rotation, offset, then the parent. A child at x 5
    // under a parent at x 10 turned a quarter anticlockwise lands at (10, 5).
    bone.world = bone.data->parent ? bones_[*bone.data->parent].world * local : local;
  }
  for (std::size_t i = 0; i < slots_.size(); ++i) placeImage(i);
}

void Skeleton::placeImage(std::size_t index) {
  const Slot& slot = slots_[index];
  SlotImage& shown = images_[index];
  Image* image = shown.image.get();
  if (image == nullptr) return;  // someone took it out of the group
  // The region is set again only when the attachment changed; position, colour and visibility are
  // refreshed on each call.
  if (shown.shown != slot.attachment) {
    shown.shown = slot.attachment;
    if (slot.attachment) {
      const RegionAttachment& attachment = data_->attachments[*slot.attachment];
      image->setRegion(attachment.region, attachment.name);
      image->setSize(attachment.size);
      image->setAnchor(attachment.pivot.x, attachment.pivot.y);
    }
  }
  image->setVisible(slot.attachment.has_value());
  if (!slot.attachment) return;

  // The flip conjugates the bone's linear part, so that a picture drawn upright stays upright on the screen.
  const Affine& w = bones_[slot.data->bone].world;
  const float f = flipY_ ? -1.f : 1.f;
  const float a = w.a, b = w.b * f, c = w.c * f, d = w.d;
  // A display object holds rotation and scale but no shear, which our skeletons never make.
  const float scaleX = std::hypot(a, b);
  // Dividing the determinant by scaleX keeps a mirroring as a negative scaleY. A bone with scaleX
  // -1 comes out as scale (1, -1) turned by 180 degrees, the same picture.
  const float scaleY = scaleX > 0 ? (a * d - b * c) / scaleX : 0.f;
  const float degrees = std::atan2(b, a) * 180.f / std::numbers::pi_v<float>;
  const Vec2 at = toGroup({w.tx, w.ty});
  image->setPosition(at.x, at.y);
  image->setRotation(degrees);
  image->setScale(scaleX, scaleY);
  image->setTint({slot.color.r, slot.color.g, slot.color.b, 1});
  image->setAlpha(slot.color.a);
}

}  // namespace varnolo::engine::skeleton
