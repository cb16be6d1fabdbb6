#pragma once

#include <optional>

#include "platform/events.hpp"
#include "platform/graphics.hpp"

namespace varnolo::platform {

// The game's window, or its stand-in when nothing is shown.
class Window {
 public:
  virtual ~Window() = default;

  // The next pending event, without waiting.
  virtual std::optional<Event> poll() = 0;
  // Waits at most `ms` for an event; returns whether one is pending. Used while idle or minimised.
  virtual bool waitForEvent(int ms) = 0;
  virtual Graphics& graphics() = 0;
  // Logical window size; the drawable may have more pixels on a high-density screen.
  [[nodiscard]] virtual Size size() const = 0;
  virtual void setTitle(const char* title) = 0;
  virtual void startTextInput() = 0;
  virtual void stopTextInput() = 0;
};

}  // namespace varnolo::platform
