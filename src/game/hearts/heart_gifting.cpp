#include "game/hearts/heart_gifting.hpp"

namespace varnolo::game {

// Taps gather into batches once heart gifting lands; until then a heart button does nothing.

HeartGifting::HeartGifting(const ScreenContext& context) {
  (void)context;
}

HeartGifting::~HeartGifting() = default;

void HeartGifting::sendLoveBtn(const Tap& tap, HeartBar& bar) {
  (void)tap;
  (void)bar;
}

}  // namespace varnolo::game
