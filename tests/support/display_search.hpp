#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "engine/display/group.hpp"
#include "engine/widgets/button.hpp"

namespace varnolo::testing {

// The visible object labelled `label` inside `root`, searched depth first. A hidden object hides what it
// holds; a button counts as one object, so its looks are not searched.
inline std::shared_ptr<engine::DisplayObject> findVisible(const engine::Group& root, std::string_view label) {
  for (const auto& child : root.children()) {
    if (!child->visible()) continue;
    if (child->label() == label) return child;
    if (const auto* group = dynamic_cast<const engine::Group*>(child.get());
        group != nullptr && dynamic_cast<const engine::Button*>(child.get()) == nullptr) {
      if (auto found = findVisible(*group, label)) return found;
    }
  }
  return nullptr;
}

// How many display objects `object` is and holds, hidden ones too.
inline std::size_t countObjects(const engine::DisplayObject& object) {
  std::size_t count = 1;
  if (const auto* group = dynamic_cast<const engine::Group*>(&object)) {
    for (const auto& child : group->children()) count += countObjects(*child);
  }
  return count;
}

}  // namespace varnolo::testing
