#pragma once

#include <functional>
#include <memory>

#include "platform/events.hpp"

namespace varnolo::game {

// Turns the application's suspend and resume into one-shot hooks that the active screen installs. A hook runs
// at most once; its slot is emptied after it returns, so a hook that installs one of its own kind while it
// runs loses it (a screen that wants its hook again installs it later).
class SystemEvents {
 public:
  using Hook = std::function<void()>;
  using AppListener = std::function<void(platform::AppEvent)>;
  // How the listener of app events is registered, e.g. with Engine::addAppListener.
  using Registration = std::function<void(AppListener)>;

  static constexpr const char* kClassName = "SystemEventHandler";

  // The registered listener holds the hooks weakly: an event after this object is gone does nothing.
  explicit SystemEvents(const Registration& addAppListener);

  void setPause(Hook hook) { hooks_->pause = std::move(hook); }
  void setResume(Hook hook) { hooks_->resume = std::move(hook); }
  [[nodiscard]] bool hasPause() const { return static_cast<bool>(hooks_->pause); }
  [[nodiscard]] bool hasResume() const { return static_cast<bool>(hooks_->resume); }

  // What the registered listener does; Quit does nothing.
  void handle(platform::AppEvent event);

 private:
  struct Hooks {
    Hook pause;
    Hook resume;
  };
  static void dispatch(Hooks& hooks, platform::AppEvent event);
  static void runOnce(Hook& slot);

  std::shared_ptr<Hooks> hooks_;
};

}  // namespace varnolo::game
