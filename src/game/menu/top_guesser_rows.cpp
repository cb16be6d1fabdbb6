/*
 * Turns leaderboard records into display rows in two steps: gaps are filled first, so that each
 * kept player has an id, and the look-up answers are then joined by that id. The functions share
 * no state and keep the input order. A missing answer costs no row, only leaves its defaults.
 */
#include "game/menu/top_guesser_rows.hpp"

#include <algorithm>

#include "game/account/avatars.hpp"

namespace varnolo::game {
namespace {

// The name the leaderboard gives a player who has none.
constexpr std::string_view kGuestName = "Guest";
constexpr std::int64_t kNoFrame = 0;
constexpr std::int64_t kDefaultGuessed = 1;

// The value of the last entry about `id`; nothing when there is no entry or that entry lacks the field.
template <class Value>
std::optional<Value> lastAbout(const std::vector<LookupEntry<Value>>& entries, const std::string& id) {
  const auto it = std::find_if(entries.rbegin(), entries.rend(),
                               [&](const LookupEntry<Value>& e) { return e.uid == id; });
  // A last entry without a value hides an earlier one that has it.
  return it != entries.rend() ? it->value : std::nullopt;
}

}  // namespace

std::vector<std::string> namedTopGuesserIds(const std::vector<TopGuesserRecord>& records) {
  std::vector<std::string> ids;
  for (const auto& record : records) {
    if (record.userId) ids.push_back(*record.userId);
  }
  return ids;
}

std::vector<FilledTopGuesser> fillInTopGuessers(const std::vector<TopGuesserRecord>& records) {
  std::vector<FilledTopGuesser> out;
  for (const auto& record : records) {
    if (!record.userId && !record.username) continue;
    std::string id = record.userId ? *record.userId : *record.username;
    // Copies the id, so this must come before the move below: id "u7" with name "Guest" shows
    // "u7".
    std::string name = record.username && *record.username != kGuestName ? *record.username : id;
    out.push_back({std::move(id), std::move(name), record.guessed.value_or(kDefaultGuessed)});
  }
  return out;
}

std::vector<TopGuesserRow> topGuesserRows(const std::vector<FilledTopGuesser>& players,
                                          const TopGuesserAnswers& answers) {
  std::vector<TopGuesserRow> rows;
  rows.reserve(players.size());
  std::int64_t rank = 0;
  for (const auto& player : players) {
    TopGuesserRow row;
    // Counts kept players, so a record dropped earlier leaves no gap in the ranks or in the row
    // positions computed from them.
    row.rank = ++rank;
    row.id = player.id;
    row.name = player.name;
    row.guessed = player.guessed;
    row.frame = lastAbout(answers.frames, player.id).value_or(kNoFrame);
    row.avatarKind = lastAbout(answers.avatars, player.id).value_or(PlayerLookup::kLetterAvatar);
    auto picture = lastAbout(answers.pictures, player.id);
    // Otherwise the picture stays empty and the page keeps the letter avatar, whatever the avatar
    // kind.
    if (picture_cache::isPictureAddress(picture)) row.picture = std::move(picture);
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace varnolo::game
