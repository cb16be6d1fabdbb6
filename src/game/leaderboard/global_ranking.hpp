#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "game/leaderboard/rank_record.hpp"
#include "game/leaderboard/ranking_shared.hpp"

namespace varnolo::engine {
class ScrollView;
}  // namespace varnolo::engine

namespace varnolo::game {

// The right half of the leaderboard: everybody's result in the round that just ended, with the player's own
// rank in the heading, and the list scrolled to the player's own row. Players are looked up in one chain
// (names, crowns, frames, avatar kinds, pictures) before any row is drawn.
class GlobalRanking {
 public:
  // From this own rank on, rows show the ranks their records carry, with dots before the eleventh row.
  static constexpr std::int64_t kNumberedBelow = 15;
  static constexpr std::size_t kDotsBeforeRow = 10;  // zero-based position of the row after the dots
  // The server's own rank when it has none; shown as 1.
  static constexpr std::int64_t kNoRank = 999;
  static constexpr double kScrollMs = 500;

  // `onLoaded` runs once, after the rows of a chain that ran to its end.
  GlobalRanking(LeaderboardShared& shared, std::function<void()> onLoaded);
  GlobalRanking(const GlobalRanking&) = delete;
  GlobalRanking& operator=(const GlobalRanking&) = delete;
  ~GlobalRanking();

  // Builds once: true when it was built before. Without a group it only marks itself built.
  bool build(engine::Group* group, const std::vector<RankRecord>& list, std::int64_t rank, std::int64_t max);
  [[nodiscard]] bool built() const { return built_; }
  // Removes the list view.
  void clear();

 private:
  struct Row {
    engine::Handle<engine::Group> group;
    std::optional<float> scrollTarget;
  };

  void lookUp();
  void drawRows();
  Row createRankRow(std::int64_t shownRank, const RankRecord& record, bool crown, const std::string& name,
                    const std::string& frame, bool separator, const std::optional<std::string>& picture);

  LeaderboardShared* shared_;
  std::function<void()> onLoaded_;
  bool built_ = false;
  std::int64_t ownRank_ = 0;
  std::vector<RankRecord> list_;
  std::vector<std::string> ids_;
  // What the look-ups found, one per position of the list.
  std::vector<std::string> names_;
  std::vector<bool> crowns_;
  std::vector<std::string> frames_;
  std::vector<std::optional<std::string>> pictures_;
  engine::Handle<engine::ScrollView> view_;
  float rowCursor_ = 0;
};

}  // namespace varnolo::game
