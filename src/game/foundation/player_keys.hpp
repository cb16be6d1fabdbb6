#pragma once

#include <string>
#include <string_view>

namespace varnolo::game::player_keys {

// Player ids come from the server and from other players' pushes, so they are never trusted as names. An
// ordinary id (letters, digits and "_-.@", not too long) keeps its name; any other id becomes "~" followed by
// its bytes in hexadecimal, or "~~" and its SHA-1 when long. No ordinary id starts with "~", so two ids never
// share a name.

// The preference key under which a player's own record (a friend's chat history) is kept. It never equals one
// of the game's own keys (preference_keys::kAll) nor falls in one of their groups ("app."), in any letter
// case.
[[nodiscard]] std::string preferenceKey(std::string_view playerId);

// A file name for a player's file in the temporary directory: the id's safe name followed by `suffix` (which
// the caller chooses from its own constants). Always one plain name: no separator, never "." or "..".
[[nodiscard]] std::string fileName(std::string_view playerId, std::string_view suffix);

}  // namespace varnolo::game::player_keys
