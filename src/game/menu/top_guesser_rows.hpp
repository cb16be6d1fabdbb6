#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/account/entry_records.hpp"
#include "game/network/player_lookup.hpp"

namespace varnolo::game {

// One top guesser as the page shows it, from the leaderboard file's record and the three look-ups.
struct TopGuesserRow {
  std::int64_t rank = 1;  // the place in the file, from 1
  std::string id;
  std::string name;
  std::int64_t guessed = 1;
  std::int64_t frame = 0;  // the avatar frame's id; 0 when the server named none
  std::int64_t avatarKind = PlayerLookup::kLetterAvatar;
  std::optional<std::string> picture;  // the social picture's address, only when it is one
  friend bool operator==(const TopGuesserRow&, const TopGuesserRow&) = default;
};

// A leaderboard record with its gaps filled: a record without an id goes by its name, and a guest (or a
// player without a name) shows the id as the name.
struct FilledTopGuesser {
  std::string id;
  std::string name;
  std::int64_t guessed = 1;
};

// The ids the file itself names, in file order: the pictures and avatar kinds are asked for these.
[[nodiscard]] std::vector<std::string> namedTopGuesserIds(const std::vector<TopGuesserRecord>& records);
// The records with their gaps filled, in file order; a record with neither id nor name is left out.
[[nodiscard]] std::vector<FilledTopGuesser> fillInTopGuessers(const std::vector<TopGuesserRecord>& records);

// The look-up answers of one build, each matched to its row by `uid`; where several entries carry the same
// `uid`, the last one counts.
struct TopGuesserAnswers {
  std::vector<LookupEntry<std::string>> pictures;
  std::vector<LookupEntry<std::int64_t>> avatars;
  std::vector<LookupEntry<std::int64_t>> frames;
};
[[nodiscard]] std::vector<TopGuesserRow> topGuesserRows(const std::vector<FilledTopGuesser>& players,
                                                        const TopGuesserAnswers& answers);

}  // namespace varnolo::game
