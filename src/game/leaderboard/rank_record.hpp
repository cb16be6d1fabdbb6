#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace varnolo::game {

// One player's result in a round: the id, the best guess time in milliseconds (0: did not guess) and the
// rank (0 or less: none).
struct RankRecord {
  std::string id;
  std::int64_t timeMs = 0;
  std::int64_t rank = 0;

  // A list whose first value is a player id (a text, or a number read as its decimal text); absent or
  // mistyped others read as 0. Nothing otherwise.
  [[nodiscard]] static std::optional<RankRecord> read(const nlohmann::json& value);
  // The records of a JSON list, skipping elements that do not read; empty for anything but a list. Only the
  // first kMostRecords are read: each becomes a row of its own, built in one frame, and a ranking is the top
  // ten and the player's neighbours, or the player's friends.
  [[nodiscard]] static std::vector<RankRecord> readList(const nlohmann::json& value);
  static constexpr std::size_t kMostRecords = 1000;
};

// The friends ranking as the server sends it.
struct FriendsRanks {
  std::vector<RankRecord> online;
  std::vector<RankRecord> offline;  // not shown: every friend without an online record is listed as offline
};

}  // namespace varnolo::game
