#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/fonts.hpp"

namespace varnolo::platform::desktop {

// The faces tried after a font's own face, in order: the general Noto face, then faces of other scripts and
// symbols, then colour emoji. Some may be missing; the rasterizer skips those.
[[nodiscard]] std::vector<std::filesystem::path> defaultFallbackFaces();

// Fonts through SDL2_ttf. Each face is read once and opened at each pixel size on first use; a face that has
// a single fixed strike (colour emoji) is opened at that strike and its glyphs are scaled to the wanted size.
// A line is split into runs by the first face that has each character, and the runs share one baseline.
class SdlFontRasterizer final : public FontRasterizer {
 public:
  explicit SdlFontRasterizer(const std::vector<std::filesystem::path>& fallbacks = defaultFallbackFaces());
  SdlFontRasterizer(const SdlFontRasterizer&) = delete;
  SdlFontRasterizer& operator=(const SdlFontRasterizer&) = delete;
  ~SdlFontRasterizer() override;

  FontId open(const std::filesystem::path& file) override;
  [[nodiscard]] FontId defaultFont() const override;
  [[nodiscard]] LineMetrics metrics(FontId font, float pixelSize) override;
  [[nodiscard]] float measure(FontId font, float pixelSize, std::string_view utf8) override;
  Bitmap render(FontId font, float pixelSize, std::string_view utf8, Color ink) override;

  // How many fallback faces were found: the default list names some that most systems lack.
  [[nodiscard]] std::size_t fallbackCount() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace varnolo::platform::desktop
