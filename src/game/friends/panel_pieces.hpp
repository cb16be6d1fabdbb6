#pragma once

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/text/text.hpp"

namespace varnolo::engine {
class Button;
class TextField;
}  // namespace varnolo::engine

namespace varnolo::game {

// The pieces of the friends panel's frame; empty until built (a guest has no search pieces, a signed-in
// player no card).
struct PanelPieces {
  engine::Handle<engine::Image> tab;  // `friendsTabImage`
  engine::Handle<engine::Button> openButton;
  engine::Handle<engine::Button> closeButton;
  engine::Handle<engine::Image> chatLabel;    // `friendschattxt`, outside the panel group
  engine::Handle<engine::Group> searchGroup;  // `frndAndSearchGrp`
  engine::Handle<engine::Image> searchTab;
  engine::Handle<engine::TextField> searchField;
  engine::Handle<engine::Text> placeholder;
  engine::Handle<engine::Button> closeSearchButton;
  engine::Handle<engine::Button> inviteButton;
  engine::Handle<engine::Group> guestGroup;  // `guestGrp`
};

}  // namespace varnolo::game
