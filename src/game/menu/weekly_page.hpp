#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/text/text.hpp"
#include "engine/time/scope.hpp"
#include "game/screen_context.hpp"

namespace varnolo::game {

class MainMenuView;

// The weekly challenge's page, the middle one of the menu: the week's picture revealed tile by tile as the
// player's progress reaches its goal (the tiles seen before at once, the new ones 500 ms apart with the quill
// drawing each), the challenge's text and the count or the completed badge. "achieve" carries what was shown
// from one visit to the next.
class WeeklyPage {
 public:
  static constexpr int kTilesPerSide = 10;
  static constexpr int kTiles = kTilesPerSide * kTilesPerSide;
  static constexpr float kPictureSize = 550;
  static constexpr float kTileSize = 55;
  static constexpr double kRevealStepMs = 500;
  static constexpr float kTextSize = 48;

  // `view` plays the quill; it outlives the page.
  WeeklyPage(const ScreenContext& context, MainMenuView& view);
  WeeklyPage(const WeeklyPage&) = delete;
  WeeklyPage& operator=(const WeeklyPage&) = delete;
  ~WeeklyPage();

  // Where the page lives: the carousel group, the page's base and its title, made by the carousel.
  void attach(const engine::Handle<engine::Group>& carousel, const engine::Handle<engine::Image>& base,
              const engine::Handle<engine::Image>& title);
  // Rebuilds the content from a fresh progress fetch.
  void createCenterArea();
  // Shows the next tile; `last` is the number of the batch's last tile.
  void showImageFragments(int last);
  // Reveals `n` further tiles, one every 500 ms.
  void showDrawing(int n);
  // Stops a running reveal.
  void stopReveal();

  // The whole part of 100 * c / t, computed exactly; 0 for a goal of 0 or less.
  [[nodiscard]] static int tileCount(std::int64_t c, std::int64_t t);
  [[nodiscard]] int tilesShown() const;
  [[nodiscard]] bool revealing() const;
  // The content group of the current build.
  [[nodiscard]] engine::Handle<engine::Group> content() const { return content_; }

 private:
  const ScreenContext* context_;
  MainMenuView* view_;
  std::unique_ptr<engine::Scope> scope_;
  engine::Handle<engine::Group> carousel_;
  engine::Handle<engine::Image> base_;
  engine::Handle<engine::Image> title_;
  engine::Handle<engine::Group> content_;
};

}  // namespace varnolo::game
