/*
 * Finds bones, slots and animations by exact name, scanning from the front so that the first match
 * wins and an unknown name gives an empty result.
 */
#include "engine/skeleton/skeleton_data.hpp"

#include <algorithm>

namespace varnolo::engine::skeleton {

namespace {

template <class T>
std::optional<std::size_t> indexByName(const std::vector<T>& items, std::string_view name) {
  const auto it =
      std::find_if(items.begin(), items.end(), [name](const T& item) { return item.name == name; });
  if (it == items.end()) return std::nullopt;
  return static_cast<std::size_t>(it - items.begin());
}

}  // namespace

std::optional<std::size_t> SkeletonData::findBone(std::string_view name) const {
  return indexByName(bones, name);
}

std::optional<std::size_t> SkeletonData::findSlot(std::string_view name) const {
  return indexByName(slots, name);
}

// The pointer leads into the animations vector, so it holds only while that vector is neither
// changed nor destroyed.
const Animation* SkeletonData::findAnimation(std::string_view name) const {
  const auto index = indexByName(animations, name);
  return index ? &animations[*index] : nullptr;
}

}  // namespace varnolo::engine::skeleton
