/*
 * Builds the pieces both ranking panels are made of (atlas images, buttons, texts, crowns,
 * spinners, list views) and answers their questions about the local player. Images come from the
 * atlas held here until it is dropped, then through the texture manager. Heart taps from the rows
 * of either panel end in the one gift batch, which works only once a heart bar has been handed in.
 */
#include "game/leaderboard/ranking_shared.hpp"

#include <algorithm>

#include "engine/engine.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/scroll_view.hpp"
#include "game/account/player_state.hpp"
#include "game/foundation/analytics.hpp"
#include "game/foundation/spinner.hpp"
#include "game/leaderboard/leaderboard_frames.hpp"

namespace varnolo::game {
namespace {

// The leaderboard's spinners are larger than the busy spinner widget's.
constexpr float kLoadingSpinnerScale = 0.5f;
constexpr std::string_view kHeartAnalytics = analytics_events::kLeaderboardSendHeart;
constexpr std::int64_t kMsPerSecond = 1000;

}  // namespace

LeaderboardShared::LeaderboardShared(const ScreenContext& screen)
    : context(screen),
      ui(screen.engine.makeScope()),
      replies(screen.engine.makeScope()),
      lookup(screen.network),
      atlas(screen.textures.getTexture(Atlas::Leaderboard)),
      gifting(screen) {}

std::string LeaderboardShared::localId() const {
  return context.player.localId().value_or("");
}

// A linear search, so each call can walk the whole friends list.
bool LeaderboardShared::isFriend(const std::string& id) const {
  const auto& friends = context.player.friends();
  return std::find(friends.begin(), friends.end(), id) != friends.end();
}

// Goes by the missing user name of the local player, while `isGuestId` judges an id by its prefix.
bool LeaderboardShared::isGuest() const {
  return !context.player.userName().has_value();
}

// Without the atlas the frame is asked for by atlas key instead, so that callers such as
// `crownDisplay`, which use the result unchecked, still get an image object.
std::shared_ptr<engine::Image> LeaderboardShared::image(std::string_view frame) const {
  if (atlas) return TextureManager::newFrameImage(*atlas, frame);
  return context.textures.frameImage({Atlas::Leaderboard, frame});
}

std::shared_ptr<engine::Button> LeaderboardShared::button(FrameRef up, FrameRef down) const {
  return engine::Button::make(image(up), image(down));
}

std::shared_ptr<engine::Text> LeaderboardShared::text(std::string value, FontKey font, float size,
                                                      Color color, engine::TextAlign align) const {
  return std::make_shared<engine::Text>(context.fonts(), std::move(value),
                                        context.style(font, size, color, align));
}

std::shared_ptr<engine::Image> LeaderboardShared::crownDisplay(float x, float y, float scale) const {
  auto crown = image(leaderboard_frames::kCrown);
  // With the anchor on the left edge, scaling keeps that edge at x and the crown grows to the
  // right only.
  crown->setAnchor(0, 0.5f);
  crown->setPosition(x, y);
  crown->setScale(scale);
  crown->setVisible(false);
  return crown;
}

SkeletalAnimation LeaderboardShared::spinner(engine::Group& parent, float x, float y) const {
  SkeletalAnimation::Setup setup{Spinner::kFolder, Spinner::kAtlas, Spinner::kSkeleton, Spinner::kAnimation};
  setup.x = x;
  setup.y = y;
  setup.scale = kLoadingSpinnerScale;
  setup.loop = true;
  return {context.engine, parent, std::move(setup)};
}

void LeaderboardShared::giftHeart(const std::string& receiver, engine::Group& parent, Vec2 at) {
  // Until the round scene has handed in its bar, a tap has no effect.
  if (heartBar == nullptr) return;
  // `shared_from_this` needs a parent that is already owned by a shared pointer; the standard
  // library throws otherwise.
  const engine::Handle<engine::Group> where(
      std::static_pointer_cast<engine::Group>(parent.shared_from_this()));
  gifting.sendLoveBtn({receiver, where, at, kHeartAnalytics}, *heartBar);
}

std::shared_ptr<engine::ScrollView> makeRankingList(engine::Engine& engine, Size size) {
  engine::ScrollViewOptions options;
  options.size = size;
  options.horizontal = false;
  options.vertical = true;
  return engine::ScrollView::make(engine, options);
}

GuessTime splitGuessTime(std::int64_t timeMs) {
  // Zero means no guess, and it and negative times give 0 and 0. Otherwise 12345 splits into 12
  // seconds and 345 milliseconds.
  if (timeMs <= 0) return {};
  return {timeMs / kMsPerSecond, timeMs % kMsPerSecond};
}

}  // namespace varnolo::game
