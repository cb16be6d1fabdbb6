#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/text/text.hpp"
#include "engine/time/scope.hpp"
#include "game/foundation/skeleton_loader.hpp"
#include "game/foundation/texture_manager.hpp"
#include "game/hearts/heart_gifting.hpp"
#include "game/network/player_lookup.hpp"
#include "game/screen_context.hpp"

namespace varnolo::engine {
class Button;
class ScrollView;
}  // namespace varnolo::engine

namespace varnolo::game {

class HeartBar;

// What the leaderboard's two ranking panels share with the leaderboard that owns them: its scopes, its
// atlas, the one gift batch of all its heart buttons and its two loading spinners.
struct LeaderboardShared {
  explicit LeaderboardShared(const ScreenContext& screen);

  const ScreenContext& context;
  // The buttons' and the return guard's work: lives as long as the leaderboard object.
  std::unique_ptr<engine::Scope> ui;
  // Look-up replies and picture downloads; `clear` resets it, so that nothing answers afterwards.
  std::unique_ptr<engine::Scope> replies;
  PlayerLookup lookup;
  // The "leaderboard" atlas; dropped by `clear`.
  std::shared_ptr<AtlasTexture> atlas;
  HeartGifting gifting;
  HeartBar* heartBar = nullptr;  // the round scene's gift-heart bar, once handed in
  SkeletalAnimation topSpinner;
  SkeletalAnimation friendsSpinner;

  [[nodiscard]] bool cleared() const { return atlas == nullptr; }
  [[nodiscard]] Size view() const { return context.view(); }
  [[nodiscard]] std::string localId() const;
  [[nodiscard]] bool isFriend(const std::string& id) const;
  [[nodiscard]] bool isGuest() const;

  // An image of a frame of the leaderboard atlas (an empty one after `clear`).
  [[nodiscard]] std::shared_ptr<engine::Image> image(std::string_view frame) const;
  [[nodiscard]] std::shared_ptr<engine::Image> image(FrameRef frame) const { return image(frame.name); }
  [[nodiscard]] std::shared_ptr<engine::Button> button(FrameRef up, FrameRef down) const;
  [[nodiscard]] std::shared_ptr<engine::Text> text(std::string value, FontKey font, float size, Color color,
                                                   engine::TextAlign align = engine::TextAlign::Center) const;
  // The weekly-challenge crown: left-anchored at (x, y), scaled, hidden.
  [[nodiscard]] std::shared_ptr<engine::Image> crownDisplay(float x, float y, float scale) const;
  // One loading spinner of an area at (x, y) in `parent`.
  [[nodiscard]] SkeletalAnimation spinner(engine::Group& parent, float x, float y) const;
  // One tap of a row's heart button, into the leaderboard's batch; the hearts fly up at `at` in `parent`.
  void giftHeart(const std::string& receiver, engine::Group& parent, Vec2 at);
};

// Players who have not signed up play under ids that begin with this.
[[nodiscard]] inline bool isGuestId(std::string_view id) {
  return id.starts_with("guest");
}

// The list view of a ranking panel: vertical only, with no background of its own.
[[nodiscard]] std::shared_ptr<engine::ScrollView> makeRankingList(engine::Engine& engine, Size size);

// A guess time split for showing: whole seconds and the milliseconds left over.
struct GuessTime {
  std::int64_t seconds = 0;
  std::int64_t millis = 0;
};
[[nodiscard]] GuessTime splitGuessTime(std::int64_t timeMs);

}  // namespace varnolo::game
