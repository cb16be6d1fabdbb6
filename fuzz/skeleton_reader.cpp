// Reads fuzzed bytes as skeleton JSON against a small atlas. A broken skeleton throws std::runtime_error;
// anything else escaping, or a crash, is a fault.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "engine/skeleton/skeleton_json.hpp"

namespace {

const varnolo::engine::skeleton::Atlas& atlas() {
  static const auto* const a = new varnolo::engine::skeleton::Atlas{
      varnolo::engine::skeleton::parseAtlas("page.png\nbody 0 0 40 20\nhand 40 0 10 10 0 5\nstar 50 0 8 8\n"),
      nullptr};
  return *a;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view json(reinterpret_cast<const char*>(data), size);
  try {
    (void)varnolo::engine::skeleton::readSkeletonData(json, atlas(), 1.0F);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
