#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/text/text.hpp"
#include "game/foundation/texture_manager.hpp"
#include "game/round/round_ui_state.hpp"
#include "game/screen_context.hpp"

namespace varnolo::game {

class GuessBox;
class RoundEffects;

namespace hint_frames {
inline constexpr FrameRef kUp{Atlas::InGame, "hintup"};
inline constexpr FrameRef kDown{Atlas::InGame, "hintdow"};
inline constexpr FrameRef kGlow{Atlas::InGame, "hintglow"};
inline constexpr FrameRef kShine{Atlas::InGame, "buttonshine"};
inline constexpr FrameRef kHeartCount{Atlas::InGame, "heartscount"};
inline constexpr std::array kAll{kUp, kDown, kGlow, kShine, kHeartCount};
}  // namespace hint_frames

// What the hint bar asks of the screen around it. Every member may be empty.
struct HintBarHooks {
  // The right edge of the round timer's base in the drawing group, when the timer exists.
  std::function<std::optional<float>()> timerBaseRight;
  // Hint 4 moves the players-guessed counter down, out of its panel's way.
  std::function<void()> lowerGuessedCounter;
};

// The hint bar at the top left of the drawing: a shining hint button with its price, the player's hearts and
// four panels that show once their hint is bought. Hints come strictly in the order 1 to 4: the dashes of the
// word, its group, one letter in its place, a description. The server takes the hearts and says whether a
// purchase went through.
class HintBar {
 public:
  static constexpr int kHintCount = 4;
  static constexpr std::int64_t kHintPrice = 10;
  static constexpr double kRestoreMs = 1000;
  static constexpr std::size_t kDescriptionWidth = 30;

  HintBar(const ScreenContext& context, RoundUiState& state, GuessBox& guessBox, RoundEffects& effects,
          engine::Handle<engine::Group> keyBoardGroup, HintBarHooks hooks);
  HintBar(const HintBar&) = delete;
  HintBar& operator=(const HintBar&) = delete;
  ~HintBar();

  // Builds the bar into `drawingGrp` for a round: the button, the hearts and the four hidden panels filled
  // with the round's hints.
  void setupHintPanels(engine::Group& drawingGrp, std::size_t position, const std::string& category,
                       const std::string& letter, const std::string& description);
  [[nodiscard]] bool exists() const;
  // The hint button's release.
  void buyHint();
  void greyOutHintButton();
  void restoreHintButton();
  // One second or less of the round left: the button takes no more taps (not greyed).
  void disableHintButton();
  // The every-500-ms refresh of the player's hearts.
  void setHeartCount(std::optional<std::int64_t> hearts);
  // The round's end: everything of the bar goes.
  void removeHintPanels();
  // The round reset: the next hint is hint 1 again.
  void resetCounters();

  [[nodiscard]] engine::Handle<engine::Group> hintGroup() const;
  [[nodiscard]] int nextHint() const;  // `clickedHintBtnCount`, 1 to 5
  [[nodiscard]] bool hintIsClicked() const;
  [[nodiscard]] bool refusalShown() const;
  [[nodiscard]] bool panelShown(int hint) const;
  [[nodiscard]] std::string panelText(int hint) const;

 private:
  // The button greyed out for a purchase under way (the right guess greys it out for good instead).
  void greyOut();
  // The reply of the purchase of `hint` on the bar that still stands.
  void settle(int hint, std::optional<bool> success, std::optional<std::int64_t> hearts);

  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace varnolo::game
