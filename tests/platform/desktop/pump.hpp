#pragma once

#include <chrono>
#include <thread>

namespace varnolo::platform::desktop {

// Polls each loop until `done` holds or a short real-time budget runs out; sockets on loopback need a few
// turns.
template <class Done, class... Loops>
bool pumpUntil(const Done& done, Loops&... loops) {
  constexpr auto kBudget = std::chrono::seconds(2);
  constexpr auto kTurn = std::chrono::milliseconds(1);
  const auto until = std::chrono::steady_clock::now() + kBudget;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) {
      return false;
    }
    (loops.poll(), ...);
    std::this_thread::sleep_for(kTurn);
  }
  return true;
}

// Polls each loop for a while, for checking that nothing more happens.
template <class... Loops>
void pumpFor(std::chrono::milliseconds span, Loops&... loops) {
  const auto until = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < until) {
    (loops.poll(), ...);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace varnolo::platform::desktop
