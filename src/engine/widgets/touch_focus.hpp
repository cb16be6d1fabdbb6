#pragma once

#include "engine/display/display_object.hpp"

namespace varnolo::engine {

class Stage;

// The stage at the top of `object`'s chain, or none while it is off the stage.
[[nodiscard]] Stage* stageOf(const DisplayObject& object);

// Gives `object` the touch focus, so that the rest of the touch goes to it alone.
void takeTouchFocus(DisplayObject& object);
// Gives the focus up, only when `object` still holds it (a scroll view may have taken it since).
void releaseTouchFocus(DisplayObject& object);

}  // namespace varnolo::engine
