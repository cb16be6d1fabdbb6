#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace varnolo::testing {

// Bytes written out by hand, as a frame carries them.
inline std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (const int v : values) out.push_back(static_cast<char>(static_cast<std::uint8_t>(v)));
  return out;
}

inline std::string cat(std::string_view a, std::string_view b) {
  return std::string(a).append(b);
}

}  // namespace varnolo::testing
