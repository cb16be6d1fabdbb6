/*
 * Checks and tidies user names byte by byte with plain ASCII ranges, so the locale plays no part.
 * The two checks call neither trimmed nor cutToBytes, so blanks at the ends count towards the
 * length unless the caller removes them first.
 */
#include "game/dialogs/username_rules.hpp"

#include "engine/text/utf8.hpp"

namespace varnolo::game::username_rules {
namespace {

bool isAsciiPunctuation(char c) {
  // The ranges include "-" and "_", which is why filterUsername exempts them.
  return (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') || (c >= '{' && c <= '~');
}

bool isKept(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

}  // namespace

std::optional<std::string_view> checkUsernameLength(std::string_view name) {
  if (name.size() >= kMinBytes && name.size() <= kMaxBytes) return std::nullopt;
  return kLengthMessage;
}

Filtered filterUsername(std::string_view name) {
  Filtered out;
  for (const char c : name) {
    if (c == ' ' || (isAsciiPunctuation(c) && c != '-' && c != '_')) {
      return {{}, kCharsetMessage};
    }
    // Both UTF-8 bytes of "ñ" fail isKept, so "añb" becomes "ab".
    if (isKept(c)) out.name.push_back(c);
  }
  return out;
}

std::optional<std::string_view> usernameProblem(std::string_view name) {
  if (auto message = checkUsernameLength(name)) return message;
  return filterUsername(name).message;
}

std::string cutToBytes(std::string_view text, std::size_t maxBytes) {
  // A cut inside a character goes back to that character's first byte.
  return std::string(engine::utf8::wholePrefix(text, maxBytes));
}

std::string trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kBlanks);
  // For " ab " first is 1 and last is 2, giving a length of 2.
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace varnolo::game::username_rules
