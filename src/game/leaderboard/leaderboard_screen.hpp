#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/text/text.hpp"
#include "game/leaderboard/rank_record.hpp"
#include "game/screen_context.hpp"

namespace varnolo::engine {
class Button;
}  // namespace varnolo::engine

namespace varnolo::game {

class HeartBar;

// The between-rounds leaderboard: title, the header with the player's requests and hearts, the friends
// ranking (or a guest's perks) on the left, the round's global ranking on the right and the countdown with
// the return button at the bottom. One object per leaderboard phase; its panels fill in as the server's
// look-ups answer, and after `clear` nothing more is drawn.
class LeaderboardScreen {
 public:
  static constexpr std::size_t kFriendsPageSize = 10;
  static constexpr double kReturnGuardMs = 2000;

  struct Header {
    engine::Handle<engine::Image> requestIcon;
    engine::Handle<engine::Text> requestCount;
    engine::Handle<engine::Text> heartCount;
  };
  struct Bottom {
    engine::Handle<engine::Text> countdownBlack;
    engine::Handle<engine::Button> returnButton;
    engine::Handle<engine::Text> countdownRed;
  };

  explicit LeaderboardScreen(const ScreenContext& context);
  LeaderboardScreen(const LeaderboardScreen&) = delete;
  LeaderboardScreen& operator=(const LeaderboardScreen&) = delete;
  ~LeaderboardScreen();

  // The object's own group (placed 100 right on wide iOS screens); the round scene may build into another.
  [[nodiscard]] const std::shared_ptr<engine::Group>& leaderboardGroup() const;

  // Each builder does nothing without a group.
  void setBackground(engine::Group* group);
  void createTitleAndSeparator(engine::Group* group);
  Header createHeartAndFriendRequest(engine::Group* group, std::int64_t hearts, std::int64_t pendingRequests);
  void getHeartBarTable(HeartBar& bar);
  Bottom createBottomArea(engine::Group* group, std::function<void()> onReturn);
  // The round's global ranking, once: true when it was built before.
  bool createTopRankArea(engine::Group* group, const std::vector<RankRecord>& list, std::int64_t rank,
                         std::int64_t max);
  // The friends ranking of a signed-in player, or a guest's perks with the sign-up button: once per object
  // (false on a second call).
  bool createFriendsRankArea(engine::Group* group, bool signedIn, const std::optional<FriendsRanks>& ranks,
                             std::function<void()> onLogin, std::function<void()> onChat);
  [[nodiscard]] bool leaderBoardCreated() const;
  [[nodiscard]] engine::Handle<engine::Group> friendRankGroup() const;
  void clear();
  [[nodiscard]] bool cleared() const;

  // The round scene's rate-us check, run once when the global ranking has loaded.
  std::function<void()> showAd;
  // Opens the shop from the header's heart icon. The round scene holds that dialog, which lies above the
  // scene's view and outlives this leaderboard.
  std::function<void()> openShop;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace varnolo::game
