#pragma once

#include <cstdlib>
#include <string_view>

namespace varnolo::testing {

// Whether the fault runs take their long forms (VARNOLO_LONG=1) rather than the short, seeded ones.
inline bool longRun() {
  const char* v = std::getenv("VARNOLO_LONG");
  return v != nullptr && std::string_view(v) == "1";
}

}  // namespace varnolo::testing
