#include "engine/text/text.hpp"

#include <algorithm>
#include <cmath>

#include "engine/display/image.hpp"
#include "engine/render/render_context.hpp"
#include "engine/text/fonts.hpp"
#include "engine/text/utf8.hpp"
#include "engine/text/word_wrap.hpp"

namespace varnolo::engine {

namespace {
// Beyond this a line's picture would outgrow what a phone's texture can hold; bigger text is drawn scaled up.
constexpr int kMaxPixelSize = 512;
// How close a transform must come to one text pixel per target pixel for lines to be snapped to whole pixels.
constexpr float kPixelMatchTolerance = 1e-3f;
// A text lays out at most this much of its string, far more than any screen shows, so that laying out and
// drawing a text take bounded work however long the string it was given; the string itself stays whole.
constexpr std::size_t kMaxShownBytes = 4096;
// A line's picture is cut to this width, which every phone's textures hold, and which still spans the design
// area twice over at one pixel a unit.
constexpr int kMaxLinePixels = 4096;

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

// The longest prefix of `line` that `fits`, whole characters only; widths grow with the prefix.
template <typename Fits>
std::string_view longestFitting(std::string_view line, const Fits& fits) {
  std::vector<std::size_t> ends;  // where each character ends
  for (std::size_t i = 1; i <= line.size(); ++i) {
    if (i == line.size() || !utf8::isContinuation(line[i])) ends.push_back(i);
  }
  // The first `low` characters fit; more than `high` do not.
  std::size_t low = 0;
  std::size_t high = ends.size();
  while (low < high) {
    const std::size_t mid = low + (high - low + 1) / 2;
    if (fits(line.substr(0, ends[mid - 1]))) {
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  return line.substr(0, low == 0 ? 0 : ends[low - 1]);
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
  std::vector<bool> cut;  // whether the picture holds only the start of its line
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
  c.lines = wrapWords(utf8::wholePrefix(text_, kMaxShownBytes), style_.wrapWidth, measure);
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
    c.cut.clear();
    const auto px = static_cast<float>(pixelSize);
    const auto fits = [&](std::string_view prefix) {
      return fonts_->measure(c.font, px, prefix) <= static_cast<float>(kMaxLinePixels);
    };
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      const std::string& line = c.lines[i];
      std::string_view shown = line;
      // Widths scale with the size but for rounding, so only a line near the limit is measured again.
      if (c.widths[i] * px / style_.size > static_cast<float>(kMaxLinePixels) / 2 && !fits(line)) {
        shown = longestFitting(line, fits);
      }
      c.cut.push_back(shown.size() < line.size());
      c.textures.push_back(fonts_->line(context.graphics(), c.font, pixelSize, std::string(shown), ink));
    }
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
    // A cut line keeps the place its whole width gives it.
    const float placed = c.cut[i] ? c.widths[i] : w;
    float x = box.x + (box.width - placed) * alignFactor(style_.align);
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
