#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/display_object.hpp"
#include "platform/fonts.hpp"

namespace varnolo::engine {

class Fonts;

enum class TextAlign { Left, Center, Right };

struct TextStyle {
  // A font file of the resource folder's data/fonts, without extension ("CHANGA-SEMIBOLD"); empty or missing:
  // the default face.
  std::string font;
  float size = 40;  // content units
  Color color{0, 0, 0, 1};
  TextAlign align = TextAlign::Left;
  // Above 0: lines break between words to stay within this width (content units). Line breaks in the text
  // always break.
  float wrapWidth = 0;
  // Distance between the baselines of two lines, as a share of the font's own line height.
  float lineSpacing = 1;
};

// A measured text. It is drawn from a picture made at the screen's own resolution, so it stays sharp at any
// window size; characters its font lacks come from the fallback fonts. However long the string, a text lays
// out only its first few thousand bytes and draws at most a few thousand pixels of a line, more than any
// screen shows; `text()` and `label()` keep the whole string.
class Text final : public DisplayObject {
 public:
  Text(Fonts& fonts, std::string text, TextStyle style);
  // Without fonts (an engine that has none) the text keeps its string and measures 0 x 0.
  Text(Fonts* fonts, std::string text, TextStyle style);
  ~Text() override;

  [[nodiscard]] const std::string& text() const { return text_; }
  void setText(std::string text);
  [[nodiscard]] const TextStyle& style() const { return style_; }
  void setStyle(TextStyle style);
  void setColor(Color color);
  // Scales the text down, never up, so that it fits `box` (in its parent's units).
  void shrinkToFit(Size box);

  // The lines after wrapping, and their metrics in content units at the design size.
  [[nodiscard]] const std::vector<std::string>& lines() const;
  [[nodiscard]] std::size_t lineCount() const { return lines().size(); }
  [[nodiscard]] float lineHeight() const;
  [[nodiscard]] float lineWidth(std::size_t line) const;
  // Width of the first `bytes` bytes of a line (a caret's offset from the line's start); 0 past the last
  // line.
  [[nodiscard]] float prefixWidth(std::size_t line, std::size_t bytes) const;

  [[nodiscard]] Size size() const override;
  [[nodiscard]] std::string label() const override { return text_; }
  void draw(RenderContext& context, const Affine& toTarget, Color color) const override;

 private:
  struct Cache;
  void layout();

  Fonts* fonts_;  // the engine's, which outlives every display object; none: nothing to measure with
  std::string text_;
  TextStyle style_;
  std::unique_ptr<Cache> cache_;
};

}  // namespace varnolo::engine
