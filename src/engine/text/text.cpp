#include "engine/text/text.hpp"

#include <algorithm>
#include <cmath>

#include "engine/display/image.hpp"
#include "engine/render/render_context.hpp"
#include "engine/text/fonts.hpp"
#include "engine/text/word_wrap.hpp"

namespace varnolo::engine {

namespace {
// Beyond this a line's picture would outgrow what a phone's texture can hold; bigger text is drawn scaled up.
constexpr int kMaxPixelSize = 512;
// How close a transform must come to one text pixel per target pixel for lines to be snapped to whole pixels.
constexpr float kPixelMatchTolerance = 1e-3f;

float alignFactor(TextAlign align) {
  switch (align) {
    case TextAlign::Left:
      return 0;
    case TextAlign::Center:
      return 0.5f;
    case TextAlign::Right:
      return 1;
  }
  return 0;
}
}  // namespace

struct Text::Cache {
  // Layout at the design size, in content units.
  platform::FontId font;
  std::vector<std::string> lines;
  std::vector<float> widths;
  float lineHeight = 0;
  Size size;
  // Pictures of the lines at the pixel size they were last drawn at.
  const platform::Graphics* graphics = nullptr;
  int pixelSize = 0;
  Color ink;
  std::vector<std::shared_ptr<Texture>> textures;
};

Text::Text(Fonts& fonts, std::string text, TextStyle style)
    : Text(&fonts, std::move(text), std::move(style)) {}

Text::Text(Fonts* fonts, std::string text, TextStyle style)
    : fonts_(fonts), text_(std::move(text)), style_(std::move(style)), cache_(std::make_unique<Cache>()) {
  layout();
}

Text::~Text() = default;

void Text::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  layout();
  invalidate();
}

void Text::setStyle(TextStyle style) {
  style_ = std::move(style);
  layout();
  invalidate();
}

void Text::shrinkToFit(Size box) {
  const Size s = size();
  float scale = 1;
  if (s.width > box.width) scale = std::min(scale, box.width / s.width);
  if (s.height > box.height) scale = std::min(scale, box.height / s.height);
  setScale(scale);
}

void Text::setColor(Color color) {
  set(style_.color, color);
}

void Text::layout() {
  Cache& c = *cache_;
  c = Cache{};
  if (fonts_ == nullptr) return;
  c.font = fonts_->resolve(style_.font);
  c.lineHeight = fonts_->metrics(c.font, style_.size).lineHeight;
  const auto measure = [&](std::string_view line) { return fonts_->measure(c.font, style_.size, line); };
  c.lines = wrapWords(text_, style_.wrapWidth, measure);
  c.widths.reserve(c.lines.size());
  for (const auto& line : c.lines) {
    c.widths.push_back(measure(line));
    c.size.width = std::max(c.size.width, c.widths.back());
  }
  const std::size_t lineCount = std::max<std::size_t>(c.lines.size(), 1);
  c.size.height = c.lineHeight * (1 + style_.lineSpacing * static_cast<float>(lineCount - 1));
}

const std::vector<std::string>& Text::lines() const {
  return cache_->lines;
}
float Text::lineHeight() const {
  return cache_->lineHeight;
}
float Text::lineWidth(std::size_t line) const {
  return line < cache_->widths.size() ? cache_->widths[line] : 0.f;
}

float Text::prefixWidth(std::size_t line, std::size_t bytes) const {
  if (fonts_ == nullptr || line >= cache_->lines.size()) return 0;
  const std::string& s = cache_->lines[line];
  return fonts_->measure(cache_->font, style_.size, std::string_view(s).substr(0, std::min(bytes, s.size())));
}

Size Text::size() const {
  return cache_->size;
}

void Text::draw(RenderContext& context, const Affine& toTarget, Color color) const {
  Cache& c = *cache_;
  if (fonts_ == nullptr || c.size.width <= 0 || style_.size <= 0) return;
  const int pixelSize =
      std::clamp(static_cast<int>(std::lround(style_.size * context.pixelsPerUnit())), 1, kMaxPixelSize);
  const Color ink{style_.color.r, style_.color.g, style_.color.b, 1};
  if (c.pixelSize != pixelSize || c.graphics != &context.graphics() || c.textures.size() != c.lines.size() ||
      c.ink != ink) {
    // A new window scale, device or colour: the lines are made again at its resolution, so they stay sharp,
    // in the text's colour, so that emoji keep theirs.
    c.textures.clear();
    for (const auto& line : c.lines)
      c.textures.push_back(fonts_->line(context.graphics(), c.font, pixelSize, line, ink));
    c.pixelSize = pixelSize;
    c.graphics = &context.graphics();
    c.ink = ink;
  }
  const float unitsPerPixel = style_.size / static_cast<float>(pixelSize);
  // Lines land on whole target pixels when nothing rotates or scales them, which keeps glyph edges crisp.
  const bool snap = toTarget.b == 0 && toTarget.c == 0 &&
                    std::abs(toTarget.a * unitsPerPixel - 1) < kPixelMatchTolerance &&
                    std::abs(toTarget.d * unitsPerPixel - 1) < kPixelMatchTolerance;
  const Rect box = localBounds();
  const Color tinted = Color{1, 1, 1, style_.color.a}.modulate(color);
  for (std::size_t i = 0; i < c.lines.size(); ++i) {
    const auto& texture = c.textures[i];
    if (!texture) continue;
    const float w = static_cast<float>(texture->width()) * unitsPerPixel;
    const float h = static_cast<float>(texture->height()) * unitsPerPixel;
    float x = box.x + (box.width - w) * alignFactor(style_.align);
    float y = box.y + c.lineHeight * style_.lineSpacing * static_cast<float>(i);
    if (snap) {
      const Vec2 at = toTarget.apply({x, y});
      x += (std::round(at.x) - at.x) / toTarget.a;
      y += (std::round(at.y) - at.y) / toTarget.d;
    }
    const TextureRegion region{
        texture, {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())}};
    drawRegion(context, region, {x, y, w, h}, toTarget, tinted);
  }
}

}  // namespace varnolo::engine
