/*
 * Draws the challenge picture once and derives the archive's entries from that one drawing: a
 * paled copy of the whole, then the square tiles cut from the untouched original. Each picture is
 * encoded as PNG into a string in memory, and the named strings go to the zip writer in the order
 * they were added. An encoder failure ends the build with an exception, so no partial archive is
 * returned.
 */
#include "server/rules/challenge_archive.hpp"

#include <fmt/format.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

#include "server/rules/challenge_picture.hpp"
#include "server/rules/zip_writer.hpp"

namespace varnolo::server {
namespace {

constexpr int kChannels = RgbPicture::kChannels;
using Picture = RgbPicture;

// There is no bounds check: the square must lie inside the picture. For tile 12, left and top are
// both 55, so the first row starts at byte (55 * 550 + 55) * 3 = 90915.
Picture cut(const Picture& whole, int left, int top, int size) {
  Picture tile{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * kChannels)};
  for (int y = 0; y < size; ++y) {
    const auto from = (static_cast<std::size_t>(top + y) * static_cast<std::size_t>(whole.width) +
                       static_cast<std::size_t>(left)) *
                      kChannels;
    std::copy_n(whole.pixels.begin() + static_cast<std::ptrdiff_t>(from), size * kChannels,
                tile.pixels.begin() + static_cast<std::ptrdiff_t>(y) * size * kChannels);
  }
  return tile;
}

// The whole picture as the page shows it before any tile: a faint grey ghost of it on the page's paper, so
// that every tile revealed over it brings its colours.
Picture ghost(const Picture& whole) {
  constexpr std::array<float, 3> kPaper = {0.969f, 0.925f, 0.839f};
  constexpr float kStrength = 0.22f;  // of the picture's own lightness
  Picture out = whole;
  for (std::size_t i = 0; i + kChannels <= out.pixels.size(); i += kChannels) {
    const float grey =
        (0.30f * static_cast<float>(whole.pixels[i]) + 0.59f * static_cast<float>(whole.pixels[i + 1]) +
         0.11f * static_cast<float>(whole.pixels[i + 2])) /
        255.f;
    for (std::size_t c = 0; c < 3; ++c) {
      const float paper = kPaper[c];
      // Dark lines of the picture darken the paper a little; light areas leave it as it is.
      const float value = paper * (1 - kStrength * (1 - grey));
      // Adding 0.5 before the cast, which truncates, rounds to the nearest byte. In the red
      // channel a black pixel becomes 193 and a white one 247, the paper itself.
      out.pixels[i + c] = static_cast<std::uint8_t>(std::clamp(value * 255.f + 0.5f, 0.f, 255.f));
    }
  }
  return out;
}

// The context is the output string of encodePng; appending keeps the bytes in order however many
// calls deliver them.
void appendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

std::string encodePng(const Picture& picture) {
  std::string out;
  // The last argument is the length of a row in bytes, as rows are packed without padding.
  if (stbi_write_png_to_func(appendBytes, &out, picture.width, picture.height, kChannels,
                             picture.pixels.data(), picture.width * kChannels) == 0) {
    throw std::runtime_error("the challenge picture could not be encoded");
  }
  return out;
}

}  // namespace

// Two digits are a minimum, so 1 gives "01" and 100 stays "100".
std::string ChallengeArchive::tileName(int n) {
  return fmt::format("Weeklyimage_{:02}.png", n);
}

std::string ChallengeArchive::build() {
  const Picture whole = drawChallengePicture(kPictureSize);
  std::vector<std::pair<std::string, std::string>> entries;
  entries.emplace_back(kFullPicture, encodePng(ghost(whole)));
  // Names count from 1 but the grid from 0: tile 12 is row 1, column 1, and tile 100 is row 9,
  // column 9.
  for (int n = 1; n <= kTilesPerSide * kTilesPerSide; ++n) {
    const int row = (n - 1) / kTilesPerSide;
    const int column = (n - 1) % kTilesPerSide;
    entries.emplace_back(tileName(n), encodePng(cut(whole, column * kTileSize, row * kTileSize, kTileSize)));
  }
  return writeZip(entries);
}

}  // namespace varnolo::server
