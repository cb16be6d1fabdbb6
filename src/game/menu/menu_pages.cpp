#include "game/menu/menu_pages.hpp"

#include "game/foundation/texture_manager.hpp"
#include "game/menu/main_menu_view.hpp"
#include "game/menu/top_guessers_page.hpp"
#include "game/menu/weekly_page.hpp"

namespace varnolo::game {

// The carousel, its dots and swipes come with the pages themselves; until then only the statistics values
// exist, in a page that is not drawn.

namespace {
constexpr Color kStatsGreen = Color::rgb(0x58ad45);
}  // namespace

MenuPages::MenuPages(const ScreenContext& context, MainMenuView& view)
    : context_(&context),
      view_(&view),
      scope_(context.engine.makeScope()),
      weekly_(std::make_unique<WeeklyPage>(context, view)),
      topGuessers_(std::make_unique<TopGuessersPage>(context, view)) {}

MenuPages::~MenuPages() = default;

std::optional<StatsTextRecord> MenuPages::createScrollArea(engine::Group& view,
                                                           TopGuesserHeartHandler onHeart) {
  if (carousel_) return std::nullopt;
  onHeart_ = std::move(onHeart);
  carousel_ = view.add<engine::Group>();
  const auto style = context_->style(FontKey::Bold, kStatsTextSize, kStatsGreen);
  const auto text = [&] { return carousel_->add<engine::Text>(context_->fonts(), std::string(), style); };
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

void MenuPages::createCenterArea() {
  weekly_->createCenterArea();
}

void MenuPages::moveCarousel(Direction direction) {
  (void)direction;
}

void MenuPages::moveCarousel(float target) {
  (void)target;
}

void MenuPages::sensor(const engine::TouchEvent& event) {
  (void)event;
}

void MenuPages::clearPreviousGuesserPic() {
  topGuessers_->clearPreviousGuesserPic();
}

void MenuPages::clearAnimation() {}

void MenuPages::clear() {}

}  // namespace varnolo::game
