#include "game/menu/menu_pages.hpp"

#include "game/foundation/texture_manager.hpp"

namespace varnolo::game {

// The carousel, its dots and swipes, the top-guessers list and the weekly picture come with the pages
// themselves; until then only the statistics values exist, in a page that is not drawn.

namespace {
constexpr Color kStatsGreen = Color::rgb(0x58ad45);
}  // namespace

MenuPages::MenuPages(const ScreenContext& context) : context_(&context) {}

MenuPages::~MenuPages() = default;

std::optional<StatsTextRecord> MenuPages::createScrollArea(engine::Group& view,
                                                           TopGuesserHeartHandler onHeart) {
  (void)view;
  if (statsPage_) return std::nullopt;
  onHeart_ = std::move(onHeart);
  statsPage_ = std::make_shared<engine::Group>();
  const auto style = context_->style(FontKey::Bold, kStatsTextSize, kStatsGreen);
  const auto text = [&] { return statsPage_->add<engine::Text>(context_->fonts(), std::string(), style); };
  StatsTextRecord record;
  record.bestRank = text();
  record.fastestGuess = text();
  record.gamesPlayed = text();
  record.consecutiveGames = text();
  record.heartsSent = text();
  record.heartsReceived = text();
  record.correctGuesses = text();
  record.friends = text();
  return record;
}

void MenuPages::createCenterArea() {}

void MenuPages::clearPreviousGuesserPic() {}

void MenuPages::clearAnimation() {}

void MenuPages::clear() {}

}  // namespace varnolo::game
