/*
 * Converts single values to and from the bytes of a body: varints, zigzag integers, and
 * floating-point numbers in little-endian order. The append functions add to the caller's string,
 * while WireReader moves one position forward through a view that it does not own. The fixed-width
 * readers go through take(), and like varint() it checks the bounds before it reads, so the
 * position stays within the body.
 */
#include "protocol/protobuf_wire.hpp"

#include <bit>
#include <cmath>
#include <limits>

namespace varnolo::protocol::protobuf {
namespace {

constexpr std::uint8_t kGroupMask = 0x7F;
constexpr std::uint8_t kMoreGroups = 0x80;
constexpr int kGroupBits = 7;
constexpr int kByteBits = 8;
constexpr int kMaxVarintBytes = 10;
constexpr int kFloatBytes = 4;
constexpr int kDoubleBytes = 8;
constexpr int kFloatMantissaBits = 23;
constexpr std::uint32_t kFloatExponentMask = 0xFF;
constexpr int kFloatBias = 127;
constexpr int kDoubleMantissaBits = 52;
constexpr std::uint64_t kDoubleExponentMask = 0x7FF;
constexpr int kDoubleBias = 1023;
constexpr int kFloatSignBit = 31;
constexpr int kDoubleSignBit = 63;

template <class Unsigned>
void appendLittleEndian(std::string& out, Unsigned bits, int count) {
  for (int i = 0; i < count; ++i) {
    out.push_back(static_cast<char>(bits & 0xFF));
    bits >>= kByteBits;
  }
}

// Starts at the last byte, the most significant one: 00 00 C0 3F becomes 0x3FC00000. The cast to
// an unsigned byte matters, as a negative char such as C0 would otherwise fill the higher bits
// with ones.
template <class Unsigned>
Unsigned readLittleEndian(std::string_view bytes) {
  Unsigned bits = 0;
  for (std::size_t i = bytes.size(); i-- > 0;) {
    bits = static_cast<Unsigned>((bits << kByteBits) | static_cast<std::uint8_t>(bytes[i]));
  }
  return bits;
}

}  // namespace

void appendVarint(std::string& out, std::uint64_t value) {
  // The body runs before the test, so 0 is still written, as the single byte 00.
  do {
    const auto group = static_cast<std::uint8_t>(value & kGroupMask);
    value >>= kGroupBits;
    out.push_back(static_cast<char>(value != 0 ? (group | kMoreGroups) : group));
  } while (value != 0);
}

std::uint64_t zigzag(std::int64_t value) {
  // Adding 1 before negating keeps the smallest int64 from overflowing. For -3: -(-3 + 1) = 2,
  // then (2 + 1) * 2 - 1 = 5.
  if (value < 0) return (static_cast<std::uint64_t>(-(value + 1)) + 1) * 2 - 1;
  return static_cast<std::uint64_t>(value) * 2;
}

std::int64_t unzigzag(std::uint64_t value) {
  // Halving first keeps the result within int64: 5 gives -(4 / 2) - 1 = -3, and the largest uint64
  // gives the smallest int64.
  if (value % 2 == 1) return -static_cast<std::int64_t>((value - 1) / 2) - 1;
  return static_cast<std::int64_t>(value / 2);
}

void appendFloat(std::string& out, float value) {
  appendLittleEndian(out, std::bit_cast<std::uint32_t>(value), kFloatBytes);
}

void appendDouble(std::string& out, double value) {
  appendLittleEndian(out, std::bit_cast<std::uint64_t>(value), kDoubleBytes);
}

// AC 02 reads as 44 | (2 << 7) = 300. The tenth byte is shifted by 63, so only its lowest bit fits
// into the result. The bytes read before a failure stay consumed, so a caller cannot simply try
// again.
std::optional<std::uint64_t> WireReader::varint() {
  std::uint64_t value = 0;
  for (int i = 0; i < kMaxVarintBytes; ++i) {
    if (at_ >= bytes_.size()) return std::nullopt;
    const auto b = static_cast<std::uint8_t>(bytes_[at_++]);
    value |= static_cast<std::uint64_t>(b & kGroupMask) << (kGroupBits * i);
    if ((b & kMoreGroups) == 0) return value;
  }
  return std::nullopt;
}

std::optional<double> WireReader::float32() {
  const auto bytes = take(kFloatBytes);
  if (!bytes) return std::nullopt;
  const auto bits = readLittleEndian<std::uint32_t>(*bytes);
  // For 0x3FC00000 the exponent field is 127 and the mantissa 2^22, so the result is (1 + 0.5) *
  // 2^0 = 1.5.
  const auto exponent = static_cast<int>((bits >> kFloatMantissaBits) & kFloatExponentMask);
  if (exponent == 0) return 0.0;
  const double sign = (bits >> kFloatSignBit) != 0 ? -1.0 : 1.0;
  const double mantissa = static_cast<double>(bits & ((1U << kFloatMantissaBits) - 1));
  return sign * std::ldexp(1.0 + std::ldexp(mantissa, -kFloatMantissaBits), exponent - kFloatBias);
}

std::optional<double> WireReader::float64() {
  const auto bytes = take(kDoubleBytes);
  if (!bytes) return std::nullopt;
  const auto bits = readLittleEndian<std::uint64_t>(*bytes);
  const auto exponent = static_cast<int>((bits >> kDoubleMantissaBits) & kDoubleExponentMask);
  const std::uint64_t mantissaBits = bits & ((std::uint64_t{1} << kDoubleMantissaBits) - 1);
  const double sign = (bits >> kDoubleSignBit) != 0 ? -1.0 : 1.0;
  // Zero has to be caught before the formula below, which always adds the implicit leading 1.
  // Negative zero comes back as plain 0.
  if (exponent == 0 && mantissaBits == 0) return 0.0;
  if (exponent == static_cast<int>(kDoubleExponentMask)) {
    return mantissaBits == 0 ? sign * std::numeric_limits<double>::infinity() : 0.0;
  }
  const double mantissa = static_cast<double>(mantissaBits);
  return sign * std::ldexp(1.0 + std::ldexp(mantissa, -kDoubleMantissaBits), exponent - kDoubleBias);
}

std::optional<std::string_view> WireReader::take(std::size_t count) {
  // The position is never past the end, so the subtraction cannot wrap, while at_ + count could.
  // On failure the position does not move. The view returned points into the caller's bytes and
  // lives only as long as they do.
  if (bytes_.size() - at_ < count) return std::nullopt;
  const auto out = bytes_.substr(at_, count);
  at_ += count;
  return out;
}

}  // namespace varnolo::protocol::protobuf
