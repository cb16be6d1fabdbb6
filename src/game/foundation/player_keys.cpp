#include "game/foundation/player_keys.hpp"

#include <algorithm>
#include <cctype>

#include "game/foundation/preferences.hpp"
#include "platform/digest.hpp"

namespace varnolo::game::player_keys {
namespace {

// Longer ids are named by their digest, which keeps every name well inside the file systems' limits.
constexpr std::size_t kLongestPlainId = 64;
constexpr char kEscape = '~';
// A digest is marked twice, so that it never reads as the hexadecimal of a shorter id.
constexpr std::string_view kDigestMark = "~~";
constexpr std::string_view kHex = "0123456789abcdef";

bool plainCharacter(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) != 0 || c == '_' || c == '-' || c == '.' || c == '@';
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool ordinary(std::string_view id) {
  return !id.empty() && id.size() <= kLongestPlainId && std::all_of(id.begin(), id.end(), plainCharacter);
}

std::string escaped(std::string_view id) {
  if (id.size() > kLongestPlainId / 2) return std::string(kDigestMark) + platform::sha1Hex(id);
  constexpr unsigned kNibble = 4;
  constexpr unsigned kLowNibble = 0xf;
  std::string out(1, kEscape);
  for (const char c : id) {
    const auto u = static_cast<unsigned char>(c);
    out += kHex[u >> kNibble];
    out += kHex[u & kLowNibble];
  }
  return out;
}

// Equal to a game key, or inside one of the game's key groups ("group.KEY"), in any letter case.
bool touchesGameKey(std::string_view id) {
  return std::any_of(preference_keys::kAll.begin(), preference_keys::kAll.end(), [&](std::string_view key) {
    const auto dot = key.find('.');
    if (dot != std::string_view::npos && equalsIgnoringCase(id.substr(0, dot + 1), key.substr(0, dot + 1))) {
      return true;
    }
    return equalsIgnoringCase(key, id);
  });
}

}  // namespace

std::string preferenceKey(std::string_view playerId) {
  const bool gameKey = touchesGameKey(playerId);
  if (ordinary(playerId) && !gameKey) return std::string(playerId);
  return escaped(playerId);
}

std::string fileName(std::string_view playerId, std::string_view suffix) {
  // A leading dot would make "." or ".." or a hidden file.
  const bool plain = ordinary(playerId) && playerId.front() != '.';
  return (plain ? std::string(playerId) : escaped(playerId)) + std::string(suffix);
}

}  // namespace varnolo::game::player_keys
