#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/text/text.hpp"
#include "engine/time/scope.hpp"
#include "game/screen_context.hpp"
#include "platform/geometry.hpp"

namespace varnolo::game {

// The eight value texts of the statistics page, which the menu fills from the player's profile.
struct StatsTextRecord {
  engine::Handle<engine::Text> bestRank;
  engine::Handle<engine::Text> fastestGuess;
  engine::Handle<engine::Text> gamesPlayed;
  engine::Handle<engine::Text> consecutiveGames;
  engine::Handle<engine::Text> heartsSent;
  engine::Handle<engine::Text> heartsReceived;
  engine::Handle<engine::Text> correctGuesses;
  engine::Handle<engine::Text> friends;
};

// A tap on the heart button of a top guesser's row: whom it gives to, the list the row is in and where the
// row's avatar frame stands in it.
struct TopGuesserHeart {
  std::string receiver;
  engine::Handle<engine::Group> list;
  Vec2 rowFrame;
};
using TopGuesserHeartHandler = std::function<void(const TopGuesserHeart& tap)>;

class MainMenuView;
class TopGuessersPage;
class WeeklyPage;

// The menu's three pages side by side in one group, the carousel: the top guessers on the left, the weekly
// challenge in the middle (shown first) and the statistics on the right. Swipes across the middle of the
// screen and the three dots below turn the pages, one page width in 500 ms.
class MenuPages {
 public:
  static constexpr float kStatsTextSize = 43;
  static constexpr float kPageStep = 0.8f;  // of the content width
  static constexpr double kMoveMs = 500;
  static constexpr float kSwipeDistance = 60;
  static constexpr std::size_t kPages = 3;
  // Placement, in fractions of the content area: the pages' centre height, the top-guessers base's right
  // edge, the statistics base's left edge, and the dots' height.
  static constexpr float kPageHeight = 0.48f;
  static constexpr float kLeftPageRight = 0.06f;
  static constexpr float kRightPageLeft = 0.94f;
  static constexpr float kDotHeight = 0.839f;
  static constexpr float kDotGap = 100;
  static constexpr float kDotSmall = 0.5f;
  // The swipe area: as wide as the content, 0.65 of its height, a little above the middle.
  static constexpr float kSwipeHeight = 0.65f;
  static constexpr float kSwipeRaise = 20;
  // The statistics: two columns at these fractions of the base's width, rows from 170 above the base's
  // centre 125 apart, the fastest guess a little left of its column.
  static constexpr float kStatsLeftColumn = 0.47f;
  static constexpr float kStatsRightColumn = 0.9f;
  static constexpr float kStatsFirstRow = 170;
  static constexpr float kStatsRowStep = 125;
  static constexpr float kFastestGuessLeft = 50;

  enum class Direction { Right, Left };

  // `view` plays the quill and the spinner of the pages; it outlives them.
  MenuPages(const ScreenContext& context, MainMenuView& view);
  MenuPages(const MenuPages&) = delete;
  MenuPages& operator=(const MenuPages&) = delete;
  ~MenuPages();

  // The first call builds the pages into `view` and returns the statistics texts, empty; later calls
  // rebuild only the top-guessers page from the store and return nothing.
  std::optional<StatsTextRecord> createScrollArea(engine::Group& view, TopGuesserHeartHandler onHeart);
  // Rebuilds the weekly page from a fresh progress fetch.
  void createCenterArea();
  // One page in a direction ("R" shows the page on the left), within the three pages.
  void moveCarousel(Direction direction);
  // Straight to the page shown at `target` (one of +0.8, 0 and -0.8 of the content width).
  void moveCarousel(float target);
  // The swipe handler of the swipe area and of the top-guessers list.
  void sensor(const engine::TouchEvent& event);
  // Deletes the cached pictures of the top guessers shown last.
  void clearPreviousGuesserPic();
  // Removes the top-guessers list and the weekly page's quill.
  void clearAnimation();
  // Stops the weekly page's reveal and every running page move, and deletes the top guessers' pictures.
  void clear();

  // The carousel's target offset: +0.8 W on the top guessers, 0 on the weekly page, -0.8 W on the
  // statistics.
  [[nodiscard]] float moveX() const;
  [[nodiscard]] engine::Handle<engine::Group> carousel() const { return carousel_; }
  // The dots from left to right: the top guessers', the weekly page's and the statistics'.
  [[nodiscard]] const std::array<engine::Handle<engine::Image>, kPages>& dots() const { return dots_; }
  [[nodiscard]] WeeklyPage& weekly() { return *weekly_; }
  [[nodiscard]] TopGuessersPage& topGuessers() { return *topGuessers_; }

 private:
  // Pages by where they lie: +1 the top guessers (on the left), 0 the weekly challenge, -1 the statistics;
  // the carousel's offset is the page times 0.8 of the content width.
  [[nodiscard]] float offsetOf(int page) const;
  [[nodiscard]] static std::string_view eventOf(int page);
  void startMove(int page, Direction direction);
  void buildStats(engine::Group& carousel);
  void buildDots(engine::Group& view);

  const ScreenContext* context_;
  MainMenuView* view_;
  std::unique_ptr<engine::Scope> scope_;
  std::unique_ptr<WeeklyPage> weekly_;
  std::unique_ptr<TopGuessersPage> topGuessers_;
  engine::Handle<engine::Group> carousel_;
  engine::Handle<engine::Image> leftArea_;
  std::array<engine::Handle<engine::Image>, kPages> dots_;
  engine::Handle<engine::RectShape> swipeArea_;
  StatsTextRecord stats_;
  int page_ = 0;
  // The running move of each direction.
  std::array<engine::TaskId, 2> moves_{};
  // The swipe: where the touch began, and whether it may still move a page right, or left.
  float sx_ = 0;
  bool fR_ = true;
  bool fL_ = true;
};

}  // namespace varnolo::game
