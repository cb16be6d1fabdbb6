#pragma once

#include <cstdint>
#include <vector>

namespace varnolo::server {

// A picture as rows of 8-bit RGB.
struct RgbPicture {
  static constexpr int kChannels = 3;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// The weekly challenge's picture, `size` pixels square, drawn in the game's sketchbook style: a hot-air
// balloon over hills with a cottage, a tree, the sun and clouds, in ink outlines and watercolour washes on
// warm paper. Every part of the grid holds something of the drawing, so each revealed tile shows a piece of
// it.
[[nodiscard]] RgbPicture drawChallengePicture(int size);

}  // namespace varnolo::server
