#pragma once

#include <memory>

#include "engine/widgets/button.hpp"
#include "game/foundation/texture_manager.hpp"

// Small placing rules that the friends panel's frame and its search bar share.
namespace varnolo::game::panel_layout {

inline std::shared_ptr<engine::Button> frameButton(TextureManager& textures, FrameRef up, FrameRef down) {
  return engine::Button::make(textures.frameImage(up), textures.frameImage(down));
}

// Places an object by its left edge, centred on `y`.
inline void placeLeft(engine::DisplayObject& object, float left, float y) {
  object.setAnchor(0, 0.5f);
  object.setPosition(left, y);
}

// A button stands by its centre: this puts its left edge at `left`, centred on `y`.
inline void placeButtonLeft(engine::Button& button, float left, float y) {
  button.setPosition(left + button.width() / 2, y);
}

}  // namespace varnolo::game::panel_layout
