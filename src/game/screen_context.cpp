#include "game/screen_context.hpp"

#include "game/foundation/analytics.hpp"
#include "game/game.hpp"

namespace varnolo::game {

namespace {
// The iPhone screens whose rounded corners push the round's layout 100 units right.
constexpr float kWideIosWidth = 2336;
constexpr float kWideIosHeight = 1080;
}  // namespace

void ScreenContext::log(std::string_view event) const {
  if (analytics != nullptr) analytics->log(event);
}

bool ScreenContext::wideIos() const {
  const Size v = view();
  return game.settings().isIos() && v.width >= kWideIosWidth && v.height >= kWideIosHeight;
}

}  // namespace varnolo::game
