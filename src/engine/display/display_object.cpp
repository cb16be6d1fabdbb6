/*
 * Links display objects into a tree, works out where each one lies, and draws and hit-tests groups
 * through their children. A group's children_ owns the objects while parent_ is a bare pointer
 * back, so insertion, removal and destruction keep the two in step. Positions are found by
 * multiplying local transforms up the parent chain; drawing goes down it, handing each child the
 * combined transform and colour. Changes climb the same chain and mark the stage dirty if one is
 * at the top.
 */
#include "engine/display/display_object.hpp"

#include <algorithm>

#include "engine/display/group.hpp"
#include "engine/display/stage.hpp"
#include "engine/render/render_context.hpp"

namespace varnolo::engine {

void DisplayObject::setVisible(bool v) {
  set(visible_, v);
}
void DisplayObject::setGrayscale(bool on) {
  set(grayscale_, on);
}

void DisplayObject::setTint(Color c) {
  if (!(tint_ == c)) {
    tint_ = c;
    invalidate();
  }
}

void DisplayObject::setMask(std::optional<MaskSpec> mask) {
  mask_ = std::move(mask);
  invalidate();
}

void DisplayObject::removeFromParent() {
  if (parent_ != nullptr) parent_->remove(this);
}

Affine DisplayObject::localTransform() const {
  // The rightmost factor acts first: a point is scaled, then rotated, then moved. With scale 2, no
  // rotation and position (10, 0), the point (3, 0) lands at (16, 0).
  return Affine::translate(x_, y_) * Affine::rotate(rotation_) * Affine::scale(xScale_, yScale_);
}

Affine DisplayObject::contentTransform() const {
  Affine t = localTransform();
  for (const Group* p = parent_; p != nullptr; p = p->parent_) t = p->localTransform() * t;
  return t;
}

Rect DisplayObject::localBounds() const {
  const Size s = size();
  return {-anchor_.x * s.width, -anchor_.y * s.height, s.width, s.height};
}

namespace {

// The box that holds `rect` once `t` has moved its corners.
Rect boxOf(const Affine& t, Rect rect) {
  const Vec2 corners[4] = {t.apply({rect.x, rect.y}), t.apply({rect.right(), rect.y}),
                           t.apply({rect.right(), rect.bottom()}), t.apply({rect.x, rect.bottom()})};
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vec2& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace

Rect DisplayObject::contentBounds() const {
  return boxOf(contentTransform(), localBounds());
}

Rect DisplayObject::parentBounds() const {
  return boxOf(localTransform(), localBounds());
}

bool DisplayObject::onStage() const {
  const DisplayObject* o = this;
  while (o->parent_ != nullptr) {
    if (!o->visible_) return false;
    o = o->parent_;
  }
  // A chain that ends in a plain group is detached, so its objects are off stage however visible
  // they are.
  return const_cast<DisplayObject*>(o)->asStage() !=
         nullptr;  // NOLINT(cppcoreguidelines-pro-type-const-cast)
}

bool DisplayObject::hits(Vec2 content) const {
  const Vec2 local = toLocal(content);
  return localBounds().contains(local);
}

void DisplayObject::invalidate() const {
  const DisplayObject* o = this;
  while (o->parent_ != nullptr) o = o->parent_;
  if (Stage* stage = const_cast<DisplayObject*>(o)->asStage()) stage->markDirty();  // NOLINT
}

Group::~Group() {
  // A child held elsewhere outlives the group and must not keep a pointer to it.
  for (auto& child : children_) child->parent_ = nullptr;
}

void Group::insertAt(std::size_t index, const std::shared_ptr<DisplayObject>& child) {
  if (!child || child.get() == this) return;
  // `child` may be the old group's own slot, which the removal frees; the copy keeps the object.
  const std::shared_ptr<DisplayObject> keep = child;  // NOLINT(performance-unnecessary-copy-initialization)
  if (child->parent_ != nullptr) child->parent_->remove(child.get());
  // Clamped after the removal, since the child may come from this same group: re-inserting one of
  // 3 children at index 3 finds 2 left, and the index becomes 2, the top.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), keep);
  keep->parent_ = this;
  invalidate();
}

std::size_t Group::indexOf(const DisplayObject* child) const {
  const auto it =
      std::find_if(children_.begin(), children_.end(), [child](const auto& c) { return c.get() == child; });
  return static_cast<std::size_t>(it - children_.begin());
}

void Group::remove(const DisplayObject* child) {
  const std::size_t i = indexOf(child);
  if (i == children_.size()) return;
  invalidate();
  // The link is cleared first because the erase may free the object.
  children_[i]->parent_ = nullptr;
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
}

void Group::clear() {
  if (children_.empty()) return;
  invalidate();
  // The children are released when `old` goes out of scope, by which time this group is empty and
  // their parent_ is null.
  auto old = std::move(children_);
  children_.clear();
  for (auto& child : old) child->parent_ = nullptr;
}

void Group::toFront(const DisplayObject* child) {
  const std::size_t i = indexOf(child);
  if (i == children_.size() || i + 1 == children_.size()) return;
  auto keep = children_[i];
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
  children_.push_back(std::move(keep));
  invalidate();
}

void Group::toBack(const DisplayObject* child) {
  const std::size_t i = indexOf(child);
  if (i == children_.size() || i == 0) return;
  auto keep = children_[i];
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
  children_.insert(children_.begin(), std::move(keep));
  invalidate();
}

Rect Group::localBounds() const {
  bool any = false;
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (const auto& child : children_) {
    if (!child->visible()) continue;
    const Rect b = child->localBounds();
    const Affine t = child->localTransform();
    for (Vec2 c :
         {Vec2{b.x, b.y}, Vec2{b.right(), b.y}, Vec2{b.right(), b.bottom()}, Vec2{b.x, b.bottom()}}) {
      const Vec2 p = t.apply(c);
      // The first corner seeds the box, so the group's origin is not pulled in: children spanning
      // 10..30 give 10..30, not 0..30. With no visible child the box is empty and lies at the
      // origin.
      if (!any) {
        minX = maxX = p.x;
        minY = maxY = p.y;
        any = true;
      }
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

Size Group::size() const {
  const Rect b = localBounds();
  return {b.width, b.height};
}

bool Group::hits(Vec2 content) const {
  return std::any_of(children_.begin(), children_.end(), [content](const auto& c) {
    // An invisible group is skipped with everything in it unless the group itself is hit-testable.
    return (c->visible() || c->hitTestable()) && c->hits(content);
  });
}

void Group::draw(RenderContext& context, const Affine& toTarget, Color color) const {
  for (const auto& child : children_) {
    if (!child->visible() || child->alpha() <= 0 || culls(*child)) continue;
    const Color childColor = color.modulate(child->tint()).modulate({1, 1, 1, child->alpha()});
    const Affine childTransform = toTarget * child->localTransform();
    // Saved and put back around each child, so that its effects reach its own subtree but not its
    // next sibling. Grayscale is only ever turned on here, so a child cannot opt out of its
    // group's.
    const bool grayWas = context.grayscale();
    const auto maskWas = context.mask();
    if (child->grayscale()) context.setGrayscale(true);
    // A mask without area would give a transform that has no inverse. At scale 1, a mask 200 wide
    // with offset 0 spans -100..100, so -50 maps to 0.25.
    if (const auto& m = child->mask(); m && m->texture && m->size.width > 0 && m->size.height > 0) {
      // Target pixels -> mask units -> 0..1 across the mask picture.
      const Affine maskToTarget = childTransform * Affine::translate(m->offset.x, m->offset.y) *
                                  Affine::scale(m->scale.x * m->size.width, m->scale.y * m->size.height) *
                                  Affine::translate(-0.5f, -0.5f);
      context.setMask(platform::Mask{m->texture->id(), maskToTarget.inverse()});
    }
    child->draw(context, childTransform, childColor);
    context.setGrayscale(grayWas);
    context.setMask(maskWas);
  }
}

}  // namespace varnolo::engine
