// Splits fuzzed bytes into packages as a frame from the game server is split, and checks that the packages
// lie back to back in the frame, each behind its four-byte header.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "protocol/package_codec.hpp"

namespace {
void require(bool holds) {
  if (!holds) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace varnolo::protocol;
  const std::string_view frame(reinterpret_cast<const char*>(data), size);
  const char* expected = frame.data() + kPackageHeadBytes;
  std::size_t used = 0;
  for (const Package& package : splitFrame(frame)) {
    require(package.body.data() == expected);
    used += kPackageHeadBytes + package.body.size();
    require(used <= frame.size());
    expected = frame.data() + used + kPackageHeadBytes;
  }
  // What is left over is never a whole package.
  if (const auto head = decodeHead(frame.substr(used))) {
    require(frame.size() - used < kPackageHeadBytes + head->bodyLength);
  }
  return 0;
}
