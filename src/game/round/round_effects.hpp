#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/display/sprite.hpp"
#include "engine/time/scope.hpp"
#include "game/foundation/skeleton_loader.hpp"
#include "game/foundation/texture_manager.hpp"
#include "game/screen_context.hpp"

namespace varnolo::game {

namespace effect_frames {
inline constexpr FrameRef kHourlyHeart{Atlas::InGame, "hourlyheart"};
inline constexpr FrameRef kGameModeBase{Atlas::Bonus, "gamemodebase"};
inline constexpr FrameRef kFastRoundText{Atlas::Bonus, "fastroundtxt"};
inline constexpr FrameRef kSlowRoundText{Atlas::Bonus, "slowroundtxt"};
inline constexpr std::array kAll{kHourlyHeart, kGameModeBase, kFastRoundText, kSlowRoundText};
}  // namespace effect_frames

// The round's timed effects over the drawing: the word-guessed celebration, the reveal of a bought hint, the
// reveal sprite on a hint's letter and the friends panel's spinner. Each effect lives until it removes itself
// or is removed; removing one ends its timers and its frame work.
class RoundEffects {
 public:
  static constexpr double kCelebrationMs = 5000;
  static constexpr double kCelebrationTextsMs = 100;
  static constexpr double kHintRevealMs = 1000;
  static constexpr double kRevealSpriteMs = 400;

  explicit RoundEffects(const ScreenContext& context);
  RoundEffects(const RoundEffects&) = delete;
  RoundEffects& operator=(const RoundEffects&) = delete;
  ~RoundEffects();

  // The celebration of the player's own right guess: the word, the guess time and the hearts won, over a dark
  // backdrop in `parent` (the drawing group); removes itself after 5000 ms.
  void createAnimation(const std::string& word, const std::optional<std::string>& timeText,
                       std::optional<std::int64_t> hearts, engine::Group* parent);
  void removeAnimation();
  [[nodiscard]] bool celebrating() const;
  // The reveal of a bought hint at (x, y) in `parent`; removes itself after 1000 ms.
  void playHintAnimation(engine::Group* parent, float x, float y);
  void removeHintAnims();
  // The reveal sprite on hint 3's letter: played once in `parent` with its top edge at y, then hidden.
  void spriteAnimation(engine::Group& parent, float x, float y);
  // The friends panel's spinner while its rows load.
  void createSpinnerAnimationFriends(engine::Group* parent, float x, float y);
  void removeSpinnerAnimationFriends();
  // The general spinner; nothing in the round makes one.
  void removeSpinnerAnimation();
  // Everything at once (the round's end and leaving).
  void clear();

  // What shows now; empty when the effect is not on screen.
  [[nodiscard]] engine::Handle<engine::Group> celebrationGroup() const;
  [[nodiscard]] engine::Handle<engine::Group> hintRevealGroup() const;
  [[nodiscard]] engine::Handle<engine::Sprite> revealSprite() const;
  [[nodiscard]] engine::Handle<engine::Group> friendsSpinnerGroup() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

// The banner that announces a bonus round as fast or slow, over a dark backdrop that swallows touches.
class BonusBanner {
 public:
  explicit BonusBanner(const ScreenContext& context);
  BonusBanner(const BonusBanner&) = delete;
  BonusBanner& operator=(const BonusBanner&) = delete;
  ~BonusBanner();

  // A missing type counts as "fast"; a type other than "fast" and "slow" shows the backdrop and the base
  // only.
  void createBonusRoundUI(const std::optional<std::string>& roundType, engine::Group* parent);
  void clear();
  [[nodiscard]] bool showing() const;
  [[nodiscard]] engine::Handle<engine::Group> group() const { return grp_; }

 private:
  const ScreenContext* context_;
  engine::Handle<engine::Group> grp_;
};

}  // namespace varnolo::game
