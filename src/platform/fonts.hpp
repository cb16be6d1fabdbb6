#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/bitmap.hpp"
#include "platform/geometry.hpp"

namespace varnolo::platform {

struct FontId {
  int value = 0;
  friend constexpr bool operator==(FontId, FontId) = default;
  friend constexpr auto operator<=>(FontId, FontId) = default;
};

struct LineMetrics {
  float ascent = 0;   // pixels above the baseline
  float descent = 0;  // pixels below it, positive
  float lineHeight = 0;
};

// Turns text into pixels. A font is a primary face and the fallback faces behind it: a character that the
// primary lacks (accents of other scripts, emoji) comes from the first fallback that has it.
class FontRasterizer {
 public:
  virtual ~FontRasterizer() = default;
  // An empty id when the file cannot be opened; text in it then uses the default face.
  virtual FontId open(const std::filesystem::path& file) = 0;
  // The default face: the first fallback.
  [[nodiscard]] virtual FontId defaultFont() const = 0;
  [[nodiscard]] virtual LineMetrics metrics(FontId font, float pixelSize) = 0;
  // Advance width of one line of text, in pixels.
  [[nodiscard]] virtual float measure(FontId font, float pixelSize, std::string_view utf8) = 0;
  // One line of text in `ink` (its alpha is not used) with coverage as alpha; colour glyphs such as emoji
  // keep their own colours. Premultiplied; its height is the line height and its baseline lies at the ascent.
  virtual Bitmap render(FontId font, float pixelSize, std::string_view utf8, Color ink) = 0;
};

}  // namespace varnolo::platform
