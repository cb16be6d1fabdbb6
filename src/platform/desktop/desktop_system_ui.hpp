#pragma once

#include "platform/phone.hpp"

namespace varnolo::platform::desktop {

// The phone's own interface as far as a desktop has one: links open in the browser, leaving the game closes
// the window, and the screen saver stays off while the game wants the screen awake.
class DesktopSystemUi final : public SystemUi {
 public:
  void setIdleTimerEnabled(bool enabled) override;
  // A desktop window has no status bar.
  void setStatusBarHidden(bool) override {}
  bool openUrl(const std::string& url) override;
  void exitApplication() override;
};

}  // namespace varnolo::platform::desktop
