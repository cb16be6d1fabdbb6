#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/render/texture.hpp"
#include "platform/fonts.hpp"
#include "platform/graphics.hpp"

namespace varnolo::engine {

// The game's fonts: names resolved to the rasterizer's fonts once, and lines of text turned into textures
// that texts showing the same line at the same pixel size share. The rasterizer outlives this object, which
// outlives every text.
class Fonts {
 public:
  // `folder` holds the font files (the resource folder's data/fonts).
  Fonts(platform::FontRasterizer& rasterizer, std::filesystem::path folder);
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // "CHANGA-SEMIBOLD" or "data/fonts/CHANGA-SEMIBOLD" (a .ttf of the folder); empty or missing: the default
  // face.
  [[nodiscard]] platform::FontId resolve(std::string_view name);

  // In pixels at `pixelSize`; a text at its design size passes its size in content units and reads content
  // units.
  [[nodiscard]] platform::LineMetrics metrics(platform::FontId font, float pixelSize);
  [[nodiscard]] float measure(platform::FontId font, float pixelSize, std::string_view line);

  // The texture of one line in `ink` (emoji in their own colours), coverage as alpha; shared while anyone
  // holds it. Nothing for an empty line or when the device cannot make it.
  [[nodiscard]] std::shared_ptr<Texture> line(platform::Graphics& graphics, platform::FontId font,
                                              int pixelSize, const std::string& line, Color ink);

  [[nodiscard]] platform::FontRasterizer& rasterizer() const { return *rasterizer_; }

 private:
  using LineKey = std::tuple<const platform::Graphics*, int, int, std::uint32_t, std::string>;
  void dropExpired();

  platform::FontRasterizer* rasterizer_;
  std::filesystem::path folder_;
  std::map<std::string, platform::FontId, std::less<>> resolved_;
  std::map<LineKey, std::weak_ptr<Texture>> lines_;
  std::size_t expiredCheckAt_;
};

}  // namespace varnolo::engine
