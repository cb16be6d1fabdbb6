#include "game/menu/top_guessers_page.hpp"

#include "game/menu/main_menu_view.hpp"

namespace varnolo::game {

TopGuessersPage::TopGuessersPage(const ScreenContext& context, MainMenuView& view)
    : context_(&context), view_(&view), scope_(context.engine.makeScope()) {}

TopGuessersPage::~TopGuessersPage() = default;

void TopGuessersPage::createLeftArea(engine::Group& carousel, const engine::Image& base,
                                     TopGuesserHeartHandler onHeart,
                                     std::function<void(const engine::TouchEvent&)> swipe) {
  (void)carousel;
  (void)base;
  (void)onHeart;
  (void)swipe;
}

void TopGuessersPage::deleteProfilePicDatabase(const std::vector<std::string>& ids) {
  (void)ids;
}

void TopGuessersPage::clearPreviousGuesserPic() {}

void TopGuessersPage::removeList() {}

}  // namespace varnolo::game
