#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/text/text.hpp"
#include "engine/time/scope.hpp"
#include "engine/widgets/button.hpp"
#include "game/foundation/shine_button.hpp"
#include "game/foundation/skeleton_loader.hpp"
#include "game/foundation/texture_manager.hpp"
#include "game/menu/menu_pages.hpp"
#include "game/menu/profile_badge.hpp"
#include "game/screen_context.hpp"
#include "platform/geometry.hpp"

namespace varnolo::game {

// The heart button and the counter beside it.
struct HeartCounter {
  engine::Handle<engine::Button> heartBtn;
  engine::Handle<engine::Text> heartCount;
};

// The main menu's view: background, title, the play, shop and heart buttons, the menu's three skeletal
// animations, and the badge and pages it owns. One per visit of the menu; the scene is its only user.
// Everything it starts runs in its own scope and ends with it.
class MainMenuView {
 public:
  static constexpr std::string_view kBackground = "images/mainmenu/background.jpg";
  static constexpr float kTitleHeight = 0.08f;
  static constexpr float kPlayHeight = 0.93f;
  // The play button ignores presses this long after it appears, so a tap meant for the screen before it
  // does not start a round.
  static constexpr double kPlayEnableDelayMs = 700;
  // The heart button's left edge lies this far left of the point it is given.
  static constexpr float kHeartButtonShiftLeft = 50;
  static constexpr float kHeartCountGap = 10;
  static constexpr float kHeartCountDrop = 10;
  static constexpr float kHeartCountShrink = 5;

  static constexpr float kSpinnerScale = 0.8f;
  static constexpr const char* kSpinnerFolder = "images/progresscircle/";
  static constexpr const char* kCrownFolder = "images/crown/";
  static constexpr float kCrownShiftLeft = 50;
  static constexpr float kCrownRaise = 15;

  explicit MainMenuView(const ScreenContext& context);
  MainMenuView(const MainMenuView&) = delete;
  MainMenuView& operator=(const MainMenuView&) = delete;
  ~MainMenuView();

  void setBackground(engine::Group& parent);
  void createGameTitle(engine::Group& parent);
  // The shining play button at the bottom centre; disabled for its first 700 ms.
  engine::Handle<engine::Button> createPlayButton(engine::Group& parent, std::function<void()> onRelease);
  engine::Handle<engine::Button> shopButtonUI(engine::Group& parent, float x, float y,
                                              std::function<void()> open);
  // The counter shows the player's hearts, "0" while none are known.
  HeartCounter heartBtnUI(engine::Group& parent, float x, float y, std::function<void()> open);

  // The top guessers' busy spinner, at the bottom centre unless placed; an earlier one ends first.
  void createSpinnerAnimationForTopGuesser(engine::Group& parent, std::optional<Vec2> at = std::nullopt);
  // The quill of a revealed weekly tile, played once at double speed, on top of `parent`.
  void createAnimationForQuill(engine::Group& parent, float x, float y);
  // The crown, played once above the whole menu at the point (x, y) of `parent`; once it has played the
  // static crown stays in `parent`.
  void animationForWeeklyChallenge(const engine::Handle<engine::Group>& parent, float x, float y);
  // The static crown, left edge 50 units left of x; nothing when `parent` is gone.
  void crownDisplay(const engine::Handle<engine::Group>& parent, float x, float y);
  void removeAnimationSpinnerOfTopGuesser();
  void removeAnimationQuill();
  void removeAnimation();
  // Ends the crown animation and removes the static crown.
  void removeCrown();

  // Hides or shows the play button with its glow and shine.
  void setPlayButtonShown(bool shown);
  // Ends the play button: the shine's and glow's motion stop and all three are removed.
  void clearShine();
  // Removes the top-guessers list and the badge, the quill, the spinner and the crown animation.
  void clearAnimation();
  // Stops the pages' work and removes the crown, animated and static.
  void clear();

  [[nodiscard]] ProfileBadge& badge() { return badge_; }
  [[nodiscard]] MenuPages& pages() { return pages_; }
  [[nodiscard]] engine::Handle<engine::Button> playButton() const;
  [[nodiscard]] const ShineButton* shineButton() const { return play_.get(); }
  [[nodiscard]] engine::Handle<engine::Image> crown() const { return crown_; }
  [[nodiscard]] const SkeletalAnimation& crownAnimation() const { return crownAnimation_; }
  [[nodiscard]] const SkeletalAnimation& topGuesserSpinner() const { return spinner_; }
  [[nodiscard]] const SkeletalAnimation& quill() const { return quill_; }

 private:
  const ScreenContext* context_;
  std::unique_ptr<engine::Scope> scope_;
  std::shared_ptr<AtlasTexture> mainMenu_;
  std::shared_ptr<AtlasTexture> profilePic_;
  ProfileBadge badge_;
  MenuPages pages_;
  std::unique_ptr<ShineButton> play_;
  engine::Handle<engine::Image> crown_;
  SkeletalAnimation spinner_;
  SkeletalAnimation quill_;
  SkeletalAnimation crownAnimation_;
  // Numbers the crown's plays, so that only the latest one leaves its static crown.
  std::uint64_t crownPlay_ = 0;
};

}  // namespace varnolo::game
