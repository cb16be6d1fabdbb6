#include "game/menu/weekly_page.hpp"

#include "game/menu/main_menu_view.hpp"

namespace varnolo::game {

WeeklyPage::WeeklyPage(const ScreenContext& context, MainMenuView& view)
    : context_(&context), view_(&view), scope_(context.engine.makeScope()) {}

WeeklyPage::~WeeklyPage() = default;

void WeeklyPage::attach(const engine::Handle<engine::Group>& carousel,
                        const engine::Handle<engine::Image>& base,
                        const engine::Handle<engine::Image>& title) {
  carousel_ = carousel;
  base_ = base;
  title_ = title;
}

void WeeklyPage::createCenterArea() {}

void WeeklyPage::showImageFragments(int last) {
  (void)last;
}

void WeeklyPage::showDrawing(int n) {
  (void)n;
}

void WeeklyPage::stopReveal() {}

int WeeklyPage::tileCount(std::int64_t c, std::int64_t t) {
  (void)c;
  (void)t;
  return 0;
}

int WeeklyPage::tilesShown() const {
  return 0;
}

bool WeeklyPage::revealing() const {
  return false;
}

}  // namespace varnolo::game
