/*
 * Checks how player ids become preference keys and file names. Plain ids pass through unchanged,
 * others are rewritten to a short name that starts with a tilde, and no id may end up equal to one
 * of the game's own keys.
 */
#include "game/foundation/player_keys.hpp"

#include <gtest/gtest.h>

#include <set>

#include "game/foundation/preferences.hpp"

namespace varnolo::game {
namespace {

TEST(PlayerKeysTest, OrdinaryIdsKeepTheirNames) {
  for (const char* id : {"12345678", "guest_42", "ann.lee@mail", "x-1"}) {
    EXPECT_EQ(player_keys::preferenceKey(id), id);
    EXPECT_EQ(player_keys::fileName(id, "fpic"), std::string(id) + "fpic");
  }
}

TEST(PlayerKeysTest, OddIdsBecomeOnePlainDistinctName) {
  // The ids that already begin with a tilde are here because an escaped name begins with one too;
  // passed through unchanged, they could equal another id's escaped form.
  const std::vector<std::string> odd{"",
                                     ".",
                                     "..",
                                     "../../etc/passwd",
                                     "a/b",
                                     "a\\b",
                                     "~x",
                                     "~~x",
                                     "é",
                                     "a b",
                                     ".hide",
                                     std::string(200, 'a'),
                                     std::string(1, '\0')};
  std::set<std::string> names;
  for (const auto& id : odd) {
    SCOPED_TRACE(id);
    const auto name = player_keys::fileName(id, "fpic");
    EXPECT_EQ(name.find_first_of("/\\"), std::string::npos);
    EXPECT_EQ(name.front(), '~');
    // The limit includes the four letters of fpic, so at most 96 characters remain for the id.
    EXPECT_LE(name.size(), 100U);
    names.insert(name);
  }
  // Two ids sharing a name would leave the set smaller than the list.
  EXPECT_EQ(names.size(), odd.size());
}

TEST(PlayerKeysTest, NoIdTouchesTheGamesOwnKeys) {
  for (const auto key : preference_keys::kAll) {
    EXPECT_NE(player_keys::preferenceKey(key), key);
    std::string upper(key);
    // Upper case is tried as well, so that an id differing from a key only in case does not turn
    // into that key.
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto escaped = player_keys::preferenceKey(upper);
    for (const auto other : preference_keys::kAll) EXPECT_NE(escaped, other);
  }
  // The whole app. prefix is reserved, not just the listed keys.
  EXPECT_NE(player_keys::preferenceKey("app.OTHER").substr(0, 4), "app.");
}

}  // namespace
}  // namespace varnolo::game
