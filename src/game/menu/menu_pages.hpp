#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/text/text.hpp"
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

// The menu's three pages side by side: top guessers, the weekly challenge (shown first) and the statistics,
// turned by swipes and dots.
class MenuPages {
 public:
  static constexpr float kStatsTextSize = 43;

  explicit MenuPages(const ScreenContext& context);
  MenuPages(const MenuPages&) = delete;
  MenuPages& operator=(const MenuPages&) = delete;
  ~MenuPages();

  // The first call builds the pages into `view` and returns the statistics texts, empty; later calls
  // rebuild only the top-guessers page from the store and return nothing.
  std::optional<StatsTextRecord> createScrollArea(engine::Group& view, TopGuesserHeartHandler onHeart);
  // Rebuilds the weekly page from a fresh progress fetch.
  void createCenterArea();
  // Deletes the cached pictures of the top guessers shown last.
  void clearPreviousGuesserPic();
  // Removes the top-guessers list and the weekly page's quill.
  void clearAnimation();
  // Stops the weekly page's reveal and every running page move, and deletes the top guessers' pictures.
  void clear();

 private:
  const ScreenContext* context_;
  // The statistics texts, kept whole until the page that shows them is drawn.
  std::shared_ptr<engine::Group> statsPage_;
  TopGuesserHeartHandler onHeart_;
};

}  // namespace varnolo::game
