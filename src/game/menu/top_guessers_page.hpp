#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/display/display_object.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/time/scope.hpp"
#include "engine/widgets/scroll_view.hpp"
#include "game/menu/menu_pages.hpp"
#include "game/screen_context.hpp"

namespace varnolo::game {

class MainMenuView;

// The top guessers' page, the left one of the menu: the leaderboard file's players in rank order, each with
// the avatar in its frame, the name, the guess figure and a heart button. Each build asks the game server for
// the players' pictures, avatar kinds and frames, and matches every answer to its row by player id.
class TopGuessersPage {
 public:
  // A sideways move of a touch on the list beyond this hands the touch to the carousel's swipe.
  static constexpr float kSwipeHandOver = 260;
  static constexpr std::string_view kPictureSuffix = "Topic";

  // `view` plays the busy spinner; it outlives the page.
  TopGuessersPage(const ScreenContext& context, MainMenuView& view);
  TopGuessersPage(const TopGuessersPage&) = delete;
  TopGuessersPage& operator=(const TopGuessersPage&) = delete;
  ~TopGuessersPage();

  // Rebuilds the page in `carousel` over the page's base; a heart button calls `onHeart`, and a sideways
  // drag on the list goes to `swipe`.
  void createLeftArea(engine::Group& carousel, const engine::Image& base, TopGuesserHeartHandler onHeart,
                      std::function<void(const engine::TouchEvent&)> swipe);
  // Deletes the cached picture of each id.
  void deleteProfilePicDatabase(const std::vector<std::string>& ids);
  // Deletes the pictures of the last build's players ("previousTopGuessers").
  void clearPreviousGuesserPic();
  // Removes the list and the header.
  void removeList();
  [[nodiscard]] engine::Handle<engine::ScrollView> list() const { return list_; }

 private:
  const ScreenContext* context_;
  MainMenuView* view_;
  std::unique_ptr<engine::Scope> scope_;
  engine::Handle<engine::ScrollView> list_;
  engine::Handle<engine::Text> header_;
};

}  // namespace varnolo::game
