#include "server/rules/challenge_archive.hpp"

#include <fmt/format.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "server/rules/zip_writer.hpp"

namespace varnolo::server {
namespace {

constexpr int kChannels = 3;
using Colour = std::array<std::uint8_t, kChannels>;
// The game's sketchbook look: warm paper, dark ink, a red heart.
constexpr Colour kPaper = {0xF6, 0xEC, 0xD6};
constexpr Colour kInk = {0x2B, 0x22, 0x1C};
constexpr Colour kHeartRed = {0xD8, 0x33, 0x3F};
constexpr Colour kShade = {0xEA, 0xDB, 0xBE};
// The heart's size in units of the picture's half width, and its outline's thickness in those units.
constexpr double kHeartScale = 1.35;
constexpr double kOutline = 0.045;
// Faint ruled lines, as on a sketchbook page.
constexpr int kRuleSpacing = 22;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // rows of RGB

  void set(int x, int y, const Colour& c) {
    const auto at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
        kChannels;
    std::copy(c.begin(), c.end(), pixels.begin() + static_cast<std::ptrdiff_t>(at));
  }
};

// Inside the classic heart curve (x² + y² − 1)³ − x²y³ ≤ 0, for y pointing up.
bool inHeart(double x, double y) {
  const double r = x * x + y * y - 1;
  return r * r * r - x * x * y * y * y <= 0;
}

Picture drawPicture() {
  constexpr int size = ChallengeArchive::kPictureSize;
  Picture picture{size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * kChannels)};
  const double half = size / 2.0;
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      const double x = (px - half) / half * kHeartScale;
      const double y = (half - py) / half * kHeartScale + 0.15;
      const bool inner = inHeart(x / (1 - kOutline), y / (1 - kOutline));
      const bool outer = inHeart(x, y);
      if (inner) {
        picture.set(px, py, kHeartRed);
      } else if (outer) {
        picture.set(px, py, kInk);
      } else {
        picture.set(px, py, py % kRuleSpacing == 0 ? kShade : kPaper);
      }
    }
  }
  return picture;
}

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

void appendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

std::string encodePng(const Picture& picture) {
  std::string out;
  if (stbi_write_png_to_func(appendBytes, &out, picture.width, picture.height, kChannels,
                             picture.pixels.data(), picture.width * kChannels) == 0) {
    throw std::runtime_error("the challenge picture could not be encoded");
  }
  return out;
}

}  // namespace

std::string ChallengeArchive::tileName(int n) {
  return fmt::format("Weeklyimage_{:02}.png", n);
}

std::string ChallengeArchive::build() {
  const Picture whole = drawPicture();
  std::vector<std::pair<std::string, std::string>> entries;
  entries.emplace_back(kFullPicture, encodePng(whole));
  for (int n = 1; n <= kTilesPerSide * kTilesPerSide; ++n) {
    const int row = (n - 1) / kTilesPerSide;
    const int column = (n - 1) % kTilesPerSide;
    entries.emplace_back(tileName(n), encodePng(cut(whole, column * kTileSize, row * kTileSize, kTileSize)));
  }
  return writeZip(entries);
}

}  // namespace varnolo::server
