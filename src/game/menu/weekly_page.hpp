#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/render/texture.hpp"
#include "engine/text/text.hpp"
#include "engine/time/scope.hpp"
#include "game/screen_context.hpp"
#include "platform/geometry.hpp"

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
  // The challenge's text and the footer stand this far below the page's centre.
  static constexpr float kTextDrop = 290;
  // Fractions of the title's width: the text's indent from the page's left edge, and the footer's distance
  // right of the page's centre (the badge, or the count).
  static constexpr float kTextIndent = 0.12f;
  static constexpr float kBadgeRight = 0.98f;
  static constexpr float kCountRight = 1.17f;
  // Where the text runs over the picture's lowest tiles, a strip of paper behind it keeps it readable on any
  // colour of the picture: this much wider than the text on each side, and as tall as its letters.
  static constexpr float kTextPlatePad = 12;
  static constexpr float kTextPlateHeight = 1.1f;  // of the text's size
  static constexpr float kTextPlateAlpha = 0.85f;
  // The quill rests this far right of, and above, the centre of the last tile shown.
  static constexpr float kQuillRight = 55;
  static constexpr float kQuillRaise = 32;
  // The archive as the connect procedure unpacks it into the temporary directory.
  static constexpr std::string_view kFullPicture = "Fullimage.png";

  // `view` plays the quill; it outlives the page.
  WeeklyPage(const ScreenContext& context, MainMenuView& view);
  WeeklyPage(const WeeklyPage&) = delete;
  WeeklyPage& operator=(const WeeklyPage&) = delete;
  ~WeeklyPage();

  // Where the page lives: the carousel group, the page's base and its title, made by the carousel.
  void attach(const engine::Handle<engine::Group>& carousel, const engine::Handle<engine::Image>& base,
              const engine::Handle<engine::Image>& title);
  // Rebuilds the content from a fresh progress fetch. A reply that comes after the page was rebuilt or left
  // still stores the progress and what was revealed, and shows nothing.
  void createCenterArea();
  // Shows the next tile; `last` is the number of the batch's last tile, beside which the quill then rests.
  void showImageFragments(int last);
  // Reveals `n` further tiles, one every 500 ms.
  void showDrawing(int n);
  // Stops a running reveal.
  void stopReveal();

  // The whole part of 100 * c / t, computed exactly; 0 for a goal of 0 or less, 100 from c = t on.
  [[nodiscard]] static int tileCount(std::int64_t c, std::int64_t t);
  // The archive's file of tile n (1 to 100): "Weeklyimage_01.png" to "Weeklyimage_100.png".
  [[nodiscard]] static std::string tileFile(int n);
  [[nodiscard]] int tilesShown() const;
  [[nodiscard]] bool revealing() const;
  // The content group of the current build.
  [[nodiscard]] engine::Handle<engine::Group> content() const { return content_; }

 private:
  // What a reply shows: the goal, the progress, the text, the whole picture, and the tiles shown at once and
  // then revealed over time.
  struct Shown {
    std::int64_t max = 0;
    std::int64_t present = 0;  // at most `max`
    std::string text;
    std::shared_ptr<engine::Texture> picture;
    int atOnce = 0;
    int overTime = 0;
  };
  void show(const Shown& shown);
  // Places tile n in its cell; the centre of the cell. A tile missing from the archive leaves its cell to
  // the whole picture beneath, and the reveal goes on.
  Vec2 placeTile(int n);
  void restQuill(Vec2 tileCentre);

  const ScreenContext* context_;
  MainMenuView* view_;
  std::unique_ptr<engine::Scope> scope_;
  engine::Handle<engine::Group> carousel_;
  engine::Handle<engine::Image> base_;
  engine::Handle<engine::Image> title_;
  engine::Handle<engine::Group> content_;
  engine::Handle<engine::Image> quill_;  // the static quill beside the last tile shown
  engine::Handle<engine::Text> text_;
  engine::Handle<engine::RectShape> textPlate_;  // behind the text, in front of the tiles
  // Numbers the builds, so that a reply shows only in the build that asked for it.
  std::uint64_t build_ = 0;
  int nextTile_ = 1;
  engine::TaskId reveal_;
};

}  // namespace varnolo::game
