#include "protocol/package_codec.hpp"

namespace varnolo::protocol {
namespace {

constexpr std::uint8_t kSevenBits = 0x7F;
constexpr int kGroupBits = 7;
constexpr int kByteBits = 8;

std::uint8_t byteAt(std::string_view bytes, std::size_t i) {
  return static_cast<std::uint8_t>(bytes[i]);
}

}  // namespace

std::optional<std::string> encodePackage(PackageType type, std::string_view body) {
  const std::size_t length = body.size();
  if (length > kMaxOutgoingBody) return std::nullopt;
  std::string out;
  out.reserve(kPackageHeadBytes + length);
  out.push_back(static_cast<char>(static_cast<std::uint8_t>(type) & kSevenBits));
  out.push_back(static_cast<char>((length >> (2 * kGroupBits)) & kSevenBits));
  out.push_back(static_cast<char>((length >> kGroupBits) & kSevenBits));
  out.push_back(static_cast<char>(length & kSevenBits));
  out.append(body);
  return out;
}

std::optional<PackageHead> decodeHead(std::string_view bytes) {
  if (bytes.size() < kPackageHeadBytes) return std::nullopt;
  const std::size_t length = (std::size_t{byteAt(bytes, 1)} << (2 * kByteBits)) |
                             (std::size_t{byteAt(bytes, 2)} << kByteBits) | std::size_t{byteAt(bytes, 3)};
  return PackageHead{byteAt(bytes, 0), length};
}

std::vector<Package> splitFrame(std::string_view frame) {
  std::vector<Package> packages;
  while (const auto head = decodeHead(frame)) {
    const std::size_t span = kPackageHeadBytes + head->bodyLength;
    if (frame.size() < span) break;
    packages.push_back({head->type, frame.substr(kPackageHeadBytes, head->bodyLength)});
    frame.remove_prefix(span);
  }
  return packages;
}

}  // namespace varnolo::protocol
