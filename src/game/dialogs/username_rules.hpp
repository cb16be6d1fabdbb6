#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace varnolo::game::username_rules {

// Names are counted in bytes, as the server counts them.
inline constexpr std::size_t kMinBytes = 4;
inline constexpr std::size_t kMaxBytes = 16;

inline constexpr std::string_view kLengthMessage = "Username should be of length 4 to 16 characters";
inline constexpr std::string_view kCharsetMessage = "Only a-z, 0-9 and special characters  - _ are allowed";

// Nothing when the name is 4 to 16 bytes long, else the length message.
[[nodiscard]] std::optional<std::string_view> checkUsernameLength(std::string_view name);

// A name holding a space or ASCII punctuation other than "-" and "_" gets the charset message; any other name
// is reduced to a-z, A-Z, 0-9, "_" and "-", dropping every other character without a word.
struct Filtered {
  std::string name;
  std::optional<std::string_view> message;
};
[[nodiscard]] Filtered filterUsername(std::string_view name);

// The first message of the length check and then the filter, or nothing when the name passes both.
[[nodiscard]] std::optional<std::string_view> usernameProblem(std::string_view name);

// The longest start of `text` of at most `maxBytes` bytes that ends on a whole UTF-8 character.
[[nodiscard]] std::string cutToBytes(std::string_view text, std::size_t maxBytes);

// Without the spaces, tabs and line breaks at either end.
[[nodiscard]] std::string trimmed(std::string_view text);

}  // namespace varnolo::game::username_rules
