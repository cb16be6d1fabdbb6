#pragma once

#include <string>

namespace varnolo::server {

// The portraits of the local social-network accounts, drawn by code in the game's sketchbook look: a
// friendly head and shoulders on a coloured ground, inked outlines. Each is a square PNG of kSize pixels.
enum class Portrait { Ada, Bruno };

inline constexpr int kPortraitSize = 200;

[[nodiscard]] std::string drawPortrait(Portrait who);

}  // namespace varnolo::server
