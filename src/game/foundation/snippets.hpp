#pragma once

#include <ranges>

namespace varnolo::game {

// True when an element of `list` equals `value`; false for an empty list.
template <std::ranges::input_range List, class Value>
[[nodiscard]] bool isInArray(const List& list, const Value& value) {
  for (const auto& element : list) {
    if (element == value) return true;
  }
  return false;
}

}  // namespace varnolo::game
