#include "game/foundation/system_events.hpp"

#include <utility>

namespace varnolo::game {

SystemEvents::SystemEvents(const Registration& addAppListener) : hooks_(std::make_shared<Hooks>()) {
  addAppListener([weak = std::weak_ptr<Hooks>(hooks_)](platform::AppEvent event) {
    if (const auto hooks = weak.lock()) dispatch(*hooks, event);
  });
}

void SystemEvents::handle(platform::AppEvent event) {
  // Kept alive through the hook, which may destroy this object.
  const std::shared_ptr<Hooks> hooks = hooks_;
  dispatch(*hooks, event);
}

void SystemEvents::dispatch(Hooks& hooks, platform::AppEvent event) {
  switch (event) {
    case platform::AppEvent::Suspend:
      runOnce(hooks.pause);
      break;
    case platform::AppEvent::Resume:
      runOnce(hooks.resume);
      break;
    case platform::AppEvent::Quit:
      break;
  }
}

void SystemEvents::runOnce(Hook& slot) {
  if (!slot) return;
  // Moved out so that the hook may replace its slot while it runs; what it puts there is then dropped.
  Hook hook = std::move(slot);
  slot = nullptr;
  try {
    hook();
  } catch (...) {
    slot = nullptr;
    throw;
  }
  slot = nullptr;
}

}  // namespace varnolo::game
