#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "game/screen_context.hpp"

namespace varnolo::game {

// The menu's three image swaps. Each takes over the old image's position and horizontal anchor; given an
// image that is gone (or no longer in a group) it does nothing and returns nothing. The new image goes into
// `parent` when one is given, in the old one's layer when that was the same group (so a frame above an
// avatar stays above it), else on top; without a parent the caller owns it.

// The badge avatar: the player's own letter avatar (sent to the back of `parent`), or with `picture` the
// social picture "pic" under the profile mask at 0.9. A picture that cannot be made leaves the old image in
// place and returns nothing.
std::shared_ptr<engine::Image> swapProfilePic(const ScreenContext& context,
                                              const engine::Handle<engine::Image>& old, engine::Group* parent,
                                              bool picture = false);

// Another "mainmenu" avatar frame in place of `old`, at its own size times `scale`.
std::shared_ptr<engine::Image> swapFrame(TextureManager& textures, const engine::Handle<engine::Image>& old,
                                         std::string_view frameName, engine::Group* parent, float scale = 1);

// A cached picture of the temporary directory, 6 units left of the old place, under the profile mask at 0.7.
// Without a file name, or when the picture cannot be made, the old image stays and nothing is returned.
std::shared_ptr<engine::Image> changeProfileFunction(engine::Engine& engine,
                                                     const engine::Handle<engine::Image>& old,
                                                     engine::Group* parent,
                                                     std::optional<std::string_view> fileName);

}  // namespace varnolo::game
