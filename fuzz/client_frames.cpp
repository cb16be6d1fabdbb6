// Reads fuzzed bytes as the local server reads a frame from a client: its packages, the message of each data
// package, and the narrowing of widened text, which must give back exactly the text that widens to the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "server/rules/wire.hpp"

namespace {
void require(bool holds) {
  if (!holds) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace varnolo::server;
  const std::string_view frame(reinterpret_cast<const char*>(data), size);
  if (const auto packages = readClientPackages(frame)) {
    std::size_t used = 0;
    for (const Package& package : *packages) {
      used += 4 + package.body.size();
      require(package.body.size() <= kMaxClientBody);
      if (package.type == PackageType::Data) {
        if (const auto message = readClientMessage(package.body)) {
          require(message->type == MessageType::Request || message->type == MessageType::Notify);
          require(message->route.has_value() != message->routeCode.has_value());
        }
      }
    }
    require(used == frame.size());
  }
  if (const auto message = readClientMessage(frame)) {
    if (message->route) require(widen(*message->route).size() <= frame.size());
  }
  if (const auto narrowed = narrow(frame)) require(widen(*narrowed) == frame);
  return 0;
}
