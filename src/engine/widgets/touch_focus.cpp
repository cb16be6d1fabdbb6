/*
 * Finds an object's stage by climbing its parents and sets or clears the touch focus there, doing
 * nothing for an object off the stage.
 */
#include "engine/widgets/touch_focus.hpp"

#include "engine/display/stage.hpp"

namespace varnolo::engine {

Stage* stageOf(const DisplayObject& object) {
  // An object without a parent is its own top, so a stage passed in is itself the answer.
  const DisplayObject* top = &object;
  while (top->parent() != nullptr) top = top->parent();
  return dynamic_cast<Stage*>(
      const_cast<DisplayObject*>(top));  // NOLINT(cppcoreguidelines-pro-type-const-cast)
}

void takeTouchFocus(DisplayObject& object) {
  if (Stage* stage = stageOf(object)) stage->setFocus(object.shared_from_this());
}

void releaseTouchFocus(DisplayObject& object) {
  Stage* stage = stageOf(object);
  if (stage != nullptr && stage->focus().get() == &object) stage->setFocus(nullptr);
}

}  // namespace varnolo::engine
