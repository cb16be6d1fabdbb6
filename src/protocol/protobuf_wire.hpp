#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varnolo::protocol::protobuf {

// Base-128 groups, least significant first, each but the last with its top bit set: 300 is AC 02.
void appendVarint(std::string& out, std::uint64_t value);
// Negative n is written as |n| * 2 - 1, any other n as n * 2: -1 is 01, 1 is 02.
[[nodiscard]] std::uint64_t zigzag(std::int64_t value);
[[nodiscard]] std::int64_t unzigzag(std::uint64_t value);
// IEEE 754, least significant byte first.
void appendFloat(std::string& out, float value);
void appendDouble(std::string& out, double value);

// Reads values off a body; a read past the end, or a varint of more than ten bytes, fails and leaves the
// reader failed.
class WireReader {
 public:
  explicit WireReader(std::string_view bytes) : bytes_(bytes) {}

  [[nodiscard]] std::optional<std::uint64_t> varint();
  // The four-byte pattern read by its fields: exponent 0 reads as 0, exponent 255 is not treated apart.
  [[nodiscard]] std::optional<double> float32();
  // Exponent 0 reads as 0; exponent 2047 as infinity when the mantissa is 0 and as 0 otherwise.
  [[nodiscard]] std::optional<double> float64();
  [[nodiscard]] std::optional<std::string_view> take(std::size_t count);

  [[nodiscard]] std::size_t position() const { return at_; }
  [[nodiscard]] std::size_t size() const { return bytes_.size(); }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

}  // namespace varnolo::protocol::protobuf
