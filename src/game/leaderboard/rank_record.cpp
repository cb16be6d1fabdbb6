/*
 * Turns ranking JSON into `RankRecord` values: `readList` runs `read` on the elements of a list
 * and leaves out those without a player id.
 */
#include "game/leaderboard/rank_record.hpp"

#include <nlohmann/json.hpp>

#include "game/foundation/json_fields.hpp"

namespace varnolo::game {

std::optional<RankRecord> RankRecord::read(const nlohmann::json& value) {
  if (!value.is_array() || value.empty()) return std::nullopt;
  auto id = json_fields::playerId(value[0]);
  if (!id) return std::nullopt;
  const auto at = [&](std::size_t i) {
    // A short list is accepted: ["p1", 850] gives a time of 850 and a rank of 0.
    return i < value.size() ? json_fields::wholeNumber(value[i]).value_or(0) : 0;
  };
  return RankRecord{std::move(*id), at(1), at(2)};
}

std::vector<RankRecord> RankRecord::readList(const nlohmann::json& value) {
  std::vector<RankRecord> out;
  if (!value.is_array()) return out;
  for (const auto& element : value) {
    // Counts the records kept, not the elements seen, so skipped elements do not use up the limit.
    if (out.size() == kMostRecords) break;
    if (auto record = read(element)) out.push_back(std::move(*record));
  }
  return out;
}

}  // namespace varnolo::game
