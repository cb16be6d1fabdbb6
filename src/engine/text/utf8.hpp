#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

// What the game's texts need to know of UTF-8. Every byte that does not continue a character starts one, so a
// broken sequence still counts its bytes as characters and nothing reads past the text.
namespace varnolo::engine::utf8 {

// Whether `byte` continues a character begun before it.
[[nodiscard]] constexpr bool isContinuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80U;
}

// The characters (code points) of `text`.
[[nodiscard]] constexpr std::size_t characterCount(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return !isContinuation(c); }));
}

// The first `bytes` bytes of `text`, or fewer, so that no character is cut.
[[nodiscard]] constexpr std::string_view wholePrefix(std::string_view text, std::size_t bytes) {
  if (bytes >= text.size()) return text;
  while (bytes > 0 && isContinuation(text[bytes])) --bytes;
  return text.substr(0, bytes);
}

}  // namespace varnolo::engine::utf8
