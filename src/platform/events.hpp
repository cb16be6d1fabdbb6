#pragma once

#include <string>
#include <variant>

namespace varnolo::platform {

// The mouse is the touch: one pointer, coordinates in window pixels.
struct PointerEvent {
  enum class Phase { Began, Moved, Ended, Cancelled };
  Phase phase = Phase::Began;
  float x = 0;
  float y = 0;
};

struct WheelEvent {
  float x = 0;  // pointer position in window pixels
  float y = 0;
  float dx = 0;  // wheel steps
  float dy = 0;
};

// Hardware keys by their phone names: "back", "volumeUp", "volumeDown", and desktop keys by name.
struct KeyEvent {
  enum class Phase { Down, Up };
  std::string keyName;
  Phase phase = Phase::Down;
};

struct TextInputEvent {
  std::string text;  // UTF-8
};

enum class AppEvent { Suspend, Resume, Quit };

struct ResizeEvent {};

using Event = std::variant<PointerEvent, WheelEvent, KeyEvent, TextInputEvent, AppEvent, ResizeEvent>;

}  // namespace varnolo::platform
