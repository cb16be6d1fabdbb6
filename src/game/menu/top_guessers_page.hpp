#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/display/display_object.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/text/text.hpp"
#include "engine/time/scope.hpp"
#include "engine/widgets/scroll_view.hpp"
#include "game/menu/menu_pages.hpp"
#include "game/menu/top_guesser_rows.hpp"
#include "game/screen_context.hpp"

namespace varnolo::game {

class MainMenuView;

// The top guessers' page, the left one of the menu: the leaderboard file's players in rank order, each with
// the avatar in its frame, the name, the guess figure and a heart button. Each build asks the game server for
// the players' pictures, avatar kinds and frames, and matches every answer to its row by player id.
//
// Every build replaces the list, and the answers of an earlier build (or of a list since removed) build
// nothing; a picture download that ends late still leaves its file for the next build.
class TopGuessersPage {
 public:
  // A sideways move of a touch on the list beyond this hands the touch to the carousel's swipe.
  static constexpr float kSwipeHandOver = 260;
  static constexpr std::string_view kPictureSuffix = "Topic";
  static constexpr std::string_view kHeader = "Send Love";
  // The list is this much shorter than the page's base and stands this far below the base's centre.
  static constexpr float kListShorter = 162;
  static constexpr float kListBelowCentre = 50;
  // Rows, in the list's own units: the first stands this far above the base's centre height, each further
  // one a step lower.
  static constexpr float kFirstRowAboveCentre = 450;
  static constexpr float kRowStep = 110;

  // `view` plays the busy spinner; it outlives the page.
  TopGuessersPage(const ScreenContext& context, MainMenuView& view);
  TopGuessersPage(const TopGuessersPage&) = delete;
  TopGuessersPage& operator=(const TopGuessersPage&) = delete;
  ~TopGuessersPage();

  // Rebuilds the page in `carousel` over the page's base; a heart button calls `onHeart`, and a sideways
  // drag on the list goes to `swipe`.
  void createLeftArea(engine::Group& carousel, const engine::Image& base, TopGuesserHeartHandler onHeart,
                      std::function<void(const engine::TouchEvent&)> swipe);
  // Deletes the cached picture of each id; a missing file is no error.
  void deleteProfilePicDatabase(const std::vector<std::string>& ids);
  // Deletes the pictures of the last build's players ("previousTopGuessers").
  void clearPreviousGuesserPic();
  // Removes the list and the header; the look-ups still under way then build nothing.
  void removeList();
  [[nodiscard]] engine::Handle<engine::ScrollView> list() const { return list_; }
  [[nodiscard]] engine::Handle<engine::Text> header() const { return header_; }

 private:
  struct Build;

  void makeList(engine::Group& carousel, const engine::Image& base);
  void watchSwipes(const std::shared_ptr<engine::ScrollView>& list);
  void lookUp(const std::shared_ptr<Build>& build);
  void drawRows(const Build& build);
  void createRow(engine::ScrollView& list, const TopGuesserRow& row);
  void showPicture(const engine::Handle<engine::Group>& rowGroup, const engine::Handle<engine::Image>& avatar,
                   const TopGuesserRow& row);
  void stopSpinner();

  const ScreenContext* context_;
  MainMenuView* view_;
  // The current build's replies, downloads, buttons and swipe watch; each build and `removeList` reset it.
  std::unique_ptr<engine::Scope> scope_;
  engine::Handle<engine::Group> carousel_;
  engine::Handle<engine::ScrollView> list_;
  engine::Handle<engine::Text> header_;
  TopGuesserHeartHandler onHeart_;
  std::function<void(const engine::TouchEvent&)> swipe_;
  float firstRowY_ = 0;
  bool spinnerShown_ = false;
};

}  // namespace varnolo::game
