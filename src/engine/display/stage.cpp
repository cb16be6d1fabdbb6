/*
 * Sizes the content area, fits it onto the target and finds the objects under a point. The search
 * visits the last child first and lists children before their group, which gives touch routing its
 * front-to-back order.
 */
#include "engine/display/stage.hpp"

#include <algorithm>
#include <cmath>

namespace varnolo::engine {

Size Viewport::contentFor(Size screenPixels) {
  const float longSide = std::max(screenPixels.width, screenPixels.height);
  // A short side below 1 counts as 1, so the ratio does not divide by zero.
  const float shortSide = std::max(1.f, std::min(screenPixels.width, screenPixels.height));
  const float ratio = longSide / shortSide;
  // A 2400 by 1080 screen has ratio 2.22 and gets about 2397 by 1080 units; 1024 by 768 has 1.33
  // and gets 1920 by about 1442.
  if (ratio > kAspectThreshold) return {kDesignWidth * ratio / kAspectThreshold, kDesignHeight};
  return {kDesignWidth, kDesignHeight * kAspectThreshold / ratio};
}

Viewport Viewport::fit(Size content, Size pixels) {
  Viewport v;
  v.content = content;
  v.pixels = pixels;
  // The smaller scale makes both sides fit: 1920 by 1080 units on 1000 by 1000 pixels gives 0.52,
  // with bands of 218.75 pixels above and below.
  v.pixelsPerUnit = std::min(pixels.width / content.width, pixels.height / content.height);
  v.offset = {(pixels.width - content.width * v.pixelsPerUnit) / 2,
              (pixels.height - content.height * v.pixelsPerUnit) / 2};
  return v;
}

namespace {

void collect(const std::shared_ptr<DisplayObject>& object, Vec2 content, bool taps,
             std::vector<std::shared_ptr<DisplayObject>>& out) {
  // Returning here or at the mask drops the whole subtree, not just this object.
  if (!object->visible() && !object->hitTestable()) return;
  if (const auto& m = object->mask(); m && m->texture && m->size.width > 0 && m->size.height > 0) {
    // What a mask hides cannot be touched: the rows of a scroll view outside its viewport are not hit.
    const Vec2 p = object->toLocal(content) - m->offset;
    // The point is measured from the mask's centre, so half the scaled size is the limit; a
    // negative scale counts by its magnitude.
    if (std::abs(p.x) > std::abs(m->size.width * m->scale.x) / 2 ||
        std::abs(p.y) > std::abs(m->size.height * m->scale.y) / 2) {
      return;
    }
  }
  if (const auto* group = dynamic_cast<const Group*>(object.get())) {
    const auto& children = group->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) collect(*it, content, taps, out);
  }
  const bool listens = taps ? object->hasTapListener() : object->hasTouchListener();
  if (listens && object->hits(content)) out.push_back(object);
}

}  // namespace

std::vector<std::shared_ptr<DisplayObject>> Stage::hitsAt(Vec2 content, bool taps) const {
  std::vector<std::shared_ptr<DisplayObject>> out;
  const auto& all = children();
  for (auto it = all.rbegin(); it != all.rend(); ++it) collect(*it, content, taps, out);
  return out;
}

}  // namespace varnolo::engine
