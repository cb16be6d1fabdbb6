#include "game/leaderboard/rank_record.hpp"

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

namespace varnolo::game {
namespace {

using nlohmann::json;

TEST(RankRecordTest, ReadsWhatItCanAndSkipsTheRest) {
  const auto records =
      RankRecord::readList(json::parse(R"([["ada", 1200, 3], [42, "x"], [], "bruno", [null, 5], ["cy"]])"));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].id, "ada");
  EXPECT_EQ(records[0].timeMs, 1200);
  EXPECT_EQ(records[0].rank, 3);
  EXPECT_EQ(records[1].id, "42");  // a numeric id reads as its text; a mistyped time as 0
  EXPECT_EQ(records[1].timeMs, 0);
  EXPECT_EQ(records[2].id, "cy");
  EXPECT_TRUE(RankRecord::readList(json::object()).empty());
}

// A ranking of a hundred thousand rows built a row each in one frame: a minute under the sanitizers.
TEST(RankRecordTest, AHugeListIsCutToItsFirstRecords) {
  json list = json::array();
  for (int i = 0; i < 100000; ++i) list.push_back(json::array({"p" + std::to_string(i), i, i + 1}));
  const auto records = RankRecord::readList(list);
  ASSERT_EQ(records.size(), RankRecord::kMostRecords);
  EXPECT_EQ(records.front().id, "p0");
  EXPECT_EQ(records.back().id, "p" + std::to_string(RankRecord::kMostRecords - 1));
}

}  // namespace
}  // namespace varnolo::game
