/*
 * Resolves font names and renders lines of text, remembering both. A resolved name is kept for
 * good, while a line's texture is held only weakly, so it lives as long as some text uses it and
 * the cache alone never keeps it.
 */
#include "engine/text/fonts.hpp"

#include <system_error>

namespace varnolo::engine {

namespace {
constexpr std::string_view kFontExtension = ".ttf";
// Expired textures are swept when the cache has doubled since the last sweep, so lookups stay cheap.
constexpr std::size_t kFirstSweepAt = 64;
}  // namespace

Fonts::Fonts(platform::FontRasterizer& rasterizer, std::filesystem::path folder)
    : rasterizer_(&rasterizer), folder_(std::move(folder)), expiredCheckAt_(kFirstSweepAt) {}

platform::FontId Fonts::resolve(std::string_view name) {
  if (name.empty()) return rasterizer_->defaultFont();
  if (const auto it = resolved_.find(name); it != resolved_.end()) return it->second;
  // The texture manager names fonts with their folder; only the file name matters here.
  const std::string stem = std::filesystem::path(name).filename().string();
  std::filesystem::path file = folder_ / stem;
  // Appends the extension instead of replacing one, so "Face.Bold" leads to "Face.Bold.ttf".
  file += kFontExtension;
  std::error_code error;
  platform::FontId id{};
  if (std::filesystem::is_regular_file(file, error)) id = rasterizer_->open(file);
  if (id == platform::FontId{}) id = rasterizer_->defaultFont();
  // Fallbacks are remembered too, so a missing file is looked for once per name.
  resolved_.emplace(std::string(name), id);
  return id;
}

platform::LineMetrics Fonts::metrics(platform::FontId font, float pixelSize) {
  return rasterizer_->metrics(font, pixelSize);
}

float Fonts::measure(platform::FontId font, float pixelSize, std::string_view line) {
  return line.empty() ? 0.f : rasterizer_->measure(font, pixelSize, line);
}

std::shared_ptr<Texture> Fonts::line(platform::Graphics& graphics, platform::FontId font, int pixelSize,
                                     const std::string& text, Color ink) {
  if (text.empty() || pixelSize <= 0) return nullptr;
  // Opacity is left out of both picture and key, so texts that differ only in alpha share a
  // texture.
  const Color opaque{ink.r, ink.g, ink.b, 1};
  LineKey key{&graphics, font.value, pixelSize, opaque.premultiplied(), text};
  if (const auto it = lines_.find(key); it != lines_.end()) {
    if (auto texture = it->second.lock()) return texture;
  }
  const Bitmap bitmap = rasterizer_->render(font, static_cast<float>(pixelSize), text, opaque);
  if (bitmap.empty()) return nullptr;
  auto texture = Texture::fromBitmap(graphics, bitmap);
  if (!texture) return nullptr;
  // Assignment also replaces an expired entry under the same key, which emplace would leave in
  // place.
  lines_[std::move(key)] = texture;
  if (lines_.size() >= expiredCheckAt_) dropExpired();
  return texture;
}

void Fonts::dropExpired() {
  std::erase_if(lines_, [](const auto& entry) { return entry.second.expired(); });
  // With 100 live lines the next sweep comes at 200 entries; with 10 it comes at 64.
  expiredCheckAt_ = std::max(kFirstSweepAt, lines_.size() * 2);
}

}  // namespace varnolo::engine
