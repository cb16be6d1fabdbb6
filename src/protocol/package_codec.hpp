#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnolo::protocol {

// The kinds of package on the wire.
enum class PackageType : std::uint8_t {
  kHandshake = 1,
  kHandshakeAck = 2,
  kHeartbeat = 3,
  kData = 4,
  kKick = 5,
};

inline constexpr std::size_t kPackageHeadBytes = 4;
// The server reads an outgoing length as three 7-bit groups, so no more than 21 bits reach it.
inline constexpr std::size_t kMaxOutgoingBody = (std::size_t{1} << 21) - 1;

// An outgoing package in the form the server reads: type and length below 0x80 in each header byte, then the
// body. Nothing when the body is too long for its header.
[[nodiscard]] std::optional<std::string> encodePackage(PackageType type, std::string_view body = {});

// The header of a received package: its type byte and a 24-bit big-endian length.
struct PackageHead {
  std::uint8_t type = 0;
  std::size_t bodyLength = 0;
};
[[nodiscard]] std::optional<PackageHead> decodeHead(std::string_view bytes);

// A received package; its body views the frame it came in.
struct Package {
  std::uint8_t type = 0;
  std::string_view body;
};

// The whole packages of a received frame, in order. A package never spans frames: a rest shorter than the
// package its header announces is dropped, and so is a rest shorter than a header.
[[nodiscard]] std::vector<Package> splitFrame(std::string_view frame);

}  // namespace varnolo::protocol
