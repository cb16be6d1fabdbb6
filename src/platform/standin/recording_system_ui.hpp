/*
 * Keeps the latest idle-timer and status-bar settings, the URLs in the order they were opened and
 * a count of exit requests in public fields; an exit request returns to the caller like any other
 * call.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/phone.hpp"

namespace varnolo::platform {

// The phone's own interface, recorded instead of acted on.
class RecordingSystemUi final : public SystemUi {
 public:
  void setIdleTimerEnabled(bool enabled) override { idleTimerEnabled = enabled; }
  void setStatusBarHidden(bool hidden) override { statusBarHidden = hidden; }
  bool openUrl(const std::string& url) override {
    openedUrls.push_back(url);
    return true;
  }
  void exitApplication() override { ++exits; }

  bool idleTimerEnabled = true;
  bool statusBarHidden = false;
  std::vector<std::string> openedUrls;
  int exits = 0;
};

}  // namespace varnolo::platform
