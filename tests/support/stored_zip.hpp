/*
 * Builds a zip archive in memory in one pass over the entries. Each local header and its data go
 * straight to the output, while the matching central directory record collects in a second string.
 * That string is appended after the last entry, and the end record closes the archive.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varnolo::testing {

// A zip archive of uncompressed entries, for tests that hand the game an archive.
inline std::string storedZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  static constexpr auto kTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[i] = c;
    }
    return table;
  }();
  const auto crc = [](std::string_view data) {
    // Empty data skips the loop and gives 0xFFFFFFFF ^ 0xFFFFFFFF = 0.
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : data) c = kTable[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
  };
  std::string out;
  const auto u16 = [](std::string& s, std::uint32_t v) {
    // Low byte first whatever the host's byte order: 0x0201 becomes 01 02.
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
  };
  const auto u32 = [&](std::string& s, std::uint32_t v) {
    u16(s, v & 0xFFFF);
    u16(s, v >> 16);
  };
  std::string central;
  for (const auto& [name, data] : entries) {
    // Taken before the local header is written, so that the central record points at it: after a
    // first entry "a" holding "hi", the second starts at 30 + 1 + 2 = 33.
    const auto offset = static_cast<std::uint32_t>(out.size());
    const auto sum = crc(data);
    const auto size = static_cast<std::uint32_t>(data.size());
    const auto header = [&](std::string& s, bool centralEntry) {
      u32(s, centralEntry ? 0x02014b50u : 0x04034b50u);
      if (centralEntry) u16(s, 20);
      u16(s, 20);
      u16(s, 0);
      u16(s, 0);  // stored
      u16(s, 0);
      u16(s, 0);
      u32(s, sum);
      // Compressed, then uncompressed size: equal, as the data is stored as it is.
      u32(s, size);
      u32(s, size);
      u16(s, static_cast<std::uint32_t>(name.size()));
      u16(s, 0);
      if (centralEntry) {
        u16(s, 0);
        u16(s, 0);
        u16(s, 0);
        u32(s, 0);
        u32(s, offset);
      }
      s += name;
    };
    header(out, false);
    out += data;
    header(central, true);
  }
  // Read before the directory is appended, since the end record needs its start.
  const auto centralOffset = static_cast<std::uint32_t>(out.size());
  out += central;
  u32(out, 0x06054b50u);
  u16(out, 0);
  u16(out, 0);
  u16(out, static_cast<std::uint32_t>(entries.size()));
  u16(out, static_cast<std::uint32_t>(entries.size()));
  u32(out, static_cast<std::uint32_t>(central.size()));
  u32(out, centralOffset);
  u16(out, 0);
  return out;
}

}  // namespace varnolo::testing
