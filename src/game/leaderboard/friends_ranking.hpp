#pragma once

#include <cstddef>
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
class Text;
}  // namespace varnolo::engine

namespace varnolo::game {

class ShineButton;

// The left half of the leaderboard. A signed-in player's friends ranked by their guess in the round, the
// friends without a result after them with an invite button; rows come in pages of ten, each page after
// its look-ups and strictly after the page before. A guest sees the perks of signing up instead.
class FriendsRanking {
 public:
  static constexpr std::size_t kPageSize = 10;

  explicit FriendsRanking(LeaderboardShared& shared);
  FriendsRanking(const FriendsRanking&) = delete;
  FriendsRanking& operator=(const FriendsRanking&) = delete;
  ~FriendsRanking();

  // Builds once: false on a later call and without a group (which still counts as built). The guest form
  // (`signedIn` false) calls `onLogin` from its sign-up button; the ranking calls `onChat` from a row's chat
  // button. Signed in without ranks, only the panel's group is made.
  bool build(engine::Group* group, bool signedIn, const std::optional<FriendsRanks>& ranks,
             std::function<void()> onLogin, std::function<void()> onChat);
  [[nodiscard]] bool built() const { return built_; }
  [[nodiscard]] engine::Handle<engine::Group> group() const { return panel_; }
  // Removes the list view and stops the sign-up button's motion.
  void clear();

  // The ids to show, in order: the online records as the server ranks them, then every friend without one
  // (as a record with no time and no rank); nobody when no friend has an online record.
  struct Lists {
    std::vector<RankRecord> merged;
    std::size_t onlineCount = 0;
    std::size_t offlineCount = 0;
    [[nodiscard]] std::vector<std::string> idsToShow() const;
  };
  [[nodiscard]] static Lists mergeLists(const std::vector<RankRecord>& online,
                                        const std::vector<std::string>& friends);

 private:
  struct RowData {
    bool online = false;
    RankRecord record;
    std::string name;
    std::string frame;
    bool crown = false;
    std::int64_t avatar = PlayerLookup::kLetterAvatar;
  };

  void buildGuest(engine::Group& panel, std::function<void()> onLogin);
  void buildRanking(engine::Group& panel, const FriendsRanks& ranks);
  // Whether the chain of pages may go on; removes the spinner when the panel is gone.
  [[nodiscard]] bool mayGoOn();
  void loadPage();
  void drawPage(const std::vector<RowData>& rows);
  void createFriendRankRow(const RowData& row);

  LeaderboardShared* shared_;
  bool built_ = false;
  engine::Handle<engine::Group> panel_;
  engine::Handle<engine::ScrollView> view_;
  engine::Handle<engine::Text> noFriendsText_;
  std::unique_ptr<ShineButton> signUp_;
  std::function<void()> onChat_;
  Lists lists_;
  std::vector<std::string> ids_;
  std::size_t next_ = 0;  // the position of the next page's first id
  float rowCursor_ = 0;
};

}  // namespace varnolo::game
