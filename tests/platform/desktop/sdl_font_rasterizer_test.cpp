/*
 * Checks font opening, measuring and rendering, with most tests using a game face backed by the
 * default fallback faces. Widths from measure() are held against the bitmaps from render(), and
 * pixel scans tell whether a line has ink or colour. Other tests build rasterizers with chosen
 * fallback lists, to show which face supplied a character and what happens when files or faces are
 * absent. Bitmaps are premultiplied RGBA, four bytes per pixel.
 */
#include "platform/desktop/sdl_font_rasterizer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace varnolo::platform::desktop {
namespace {

const std::filesystem::path kChanga =
    std::filesystem::path(VARNOLO_SOURCE_DIR) / "assets/fonts/CHANGA-SEMIBOLD.ttf";
const std::vector<std::filesystem::path> kNoFallbacks;
constexpr float kSize = 40;
constexpr Color kWhite{1, 1, 1, 1};
// Channels of a grey pixel differ by rounding only; a coloured one by far more.
constexpr int kColourSpread = 40;

std::filesystem::path notoSans() {
  // Needs a non-empty default list, as front() on an empty vector is undefined.
  return defaultFallbackFaces().front();
}

bool hasInk(const Bitmap& b) {
  // Starts at byte 3 and steps by 4, so it looks at alpha alone. An empty bitmap has no ink.
  for (std::size_t i = 3; i < b.pixels.size(); i += 4) {
    if (b.pixels[i] > 0) return true;
  }
  return false;
}

bool hasColour(const Bitmap& b) {
  for (std::size_t i = 0; i + 3 < b.pixels.size(); i += 4) {
    const int r = b.pixels[i], g = b.pixels[i + 1], bl = b.pixels[i + 2];
    // White text has equal channels at any coverage, so its spread is about 0, while a pixel such
    // as (200, 30, 30) has 170. Alpha plays no part.
    if (std::max({r, g, bl}) - std::min({r, g, bl}) > kColourSpread) return true;
  }
  return false;
}

class SdlFontRasterizerTest : public testing::Test {
 protected:
  // Declared before the font id, because that member's initializer calls open() on it.
  SdlFontRasterizer fonts;
  FontId changa = fonts.open(kChanga);
};

TEST_F(SdlFontRasterizerTest, OpensTheGameFaceAndTheFallbacks) {
  EXPECT_NE(changa, FontId{});
  EXPECT_NE(changa, fonts.defaultFont());
  // Opening the same file again must return the same id, not a second copy of the face.
  EXPECT_EQ(fonts.open(kChanga), changa);
  EXPECT_GT(fonts.fallbackCount(), 2u);
  const LineMetrics m = fonts.metrics(changa, kSize);
  EXPECT_GT(m.ascent, 0);
  EXPECT_GT(m.descent, 0);
  // One pixel of slack, since the three metrics may be rounded separately.
  EXPECT_GE(m.lineHeight, m.ascent + m.descent - 1);
}

TEST_F(SdlFontRasterizerTest, MeasureAgreesWithTheRenderedWidth) {
  for (const std::string text :
       {"Varnolo", "Ærøskøbing café", "\xCE\xB1\xCE\xB2\xCE\xB3 abc", "hi \xF0\x9F\x98\x80!",
        "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7", "\xE2\x9D\xA4\xEF\xB8\x8F \xE2\x99\xA5",
        "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB ok", " spaced  "}) {
    SCOPED_TRACE(text);
    for (const FontId font : {changa, fonts.defaultFont()}) {
      const Bitmap b = fonts.render(font, kSize, text, kWhite);
      // Exact equality on purpose: a line measured for layout has to fill precisely the bitmap
      // that is rendered later.
      EXPECT_EQ(static_cast<float>(b.width), fonts.measure(font, kSize, text));
      EXPECT_EQ(static_cast<float>(b.height), fonts.metrics(font, kSize).lineHeight);
      // Rows are tightly packed, with no padding at their ends.
      EXPECT_EQ(b.pixels.size(), static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height) * 4);
      EXPECT_TRUE(hasInk(b));
    }
  }
}

TEST_F(SdlFontRasterizerTest, TextIsWhiteAndEmojiKeepTheirColour) {
  const Bitmap letters = fonts.render(changa, kSize, "Hello", kWhite);
  ASSERT_TRUE(hasInk(letters));
  EXPECT_FALSE(hasColour(letters));
  for (std::size_t i = 0; i < letters.pixels.size(); i += 4) {
    ASSERT_EQ(letters.pixels[i], letters.pixels[i + 3]) << "premultiplied white has colour equal to alpha";
  }
  const Bitmap emoji = fonts.render(changa, kSize, "\xF0\x9F\x98\x80", kWhite);
  // At size 40 the width has to fall between 20 and 80 pixels.
  EXPECT_TRUE(hasColour(emoji));
  // Scaled from its fixed strike to about one em, not drawn at the strike's own size.
  EXPECT_GT(emoji.width, kSize / 2);
  EXPECT_LT(emoji.width, kSize * 2);
}

TEST_F(SdlFontRasterizerTest, TextTakesItsInkAndEmojiBesideItKeepTheirColour) {
  constexpr Color kBrown{0.3f, 0.15f, 0.05f, 1};
  const Bitmap letters = fonts.render(changa, kSize, "Hello", kBrown);
  ASSERT_TRUE(hasInk(letters));
  for (std::size_t i = 0; i < letters.pixels.size(); i += 4) {
    // Premultiplying scales both channels by the same alpha, so the order of red 0.3 and blue 0.05
    // holds even on soft edges.
    ASSERT_LE(letters.pixels[i + 2], letters.pixels[i]) << "brown has less blue than red";
  }
  // A dark tint of the emoji's own picture would leave no bright, coloured pixel.
  const Bitmap emoji = fonts.render(changa, kSize, "hi \xF0\x9F\x98\x80", kBrown);
  bool bright = false;
  for (std::size_t i = 0; i + 3 < emoji.pixels.size(); i += 4) {
    // The brown ink reaches at most 0.3*255, about 77, in red, so the letters cannot pass this
    // threshold and only the emoji can.
    bright = bright || (emoji.pixels[i] > 200 && emoji.pixels[i + 1] > 150);
  }
  EXPECT_TRUE(bright);
}

TEST_F(SdlFontRasterizerTest, EmojiPresentationSelectorPicksTheColourFace) {
  EXPECT_TRUE(hasColour(fonts.render(changa, kSize, "\xE2\x9D\xA4\xEF\xB8\x8F", kWhite)));
}

TEST(SdlFontRasterizerFallback, CharactersTheFaceLacksComeFromTheFallback) {
  const std::string greek = "\xCE\xB1\xCE\xB2\xCE\xB3";  // Changa has no Greek
  SdlFontRasterizer alone(kNoFallbacks);
  SdlFontRasterizer withNoto({notoSans()});
  // Ids are taken from each rasterizer separately, and each is used only with the object that
  // issued it.
  const FontId changaAlone = alone.open(kChanga);
  const FontId changa = withNoto.open(kChanga);
  EXPECT_EQ(withNoto.fallbackCount(), 1u);
  // Equal widths show that the Greek came from the fallback, which is also the default font here.
  // The next check rules out that the game face alone would have given the same width.
  EXPECT_EQ(withNoto.measure(changa, kSize, greek), withNoto.measure(withNoto.defaultFont(), kSize, greek));
  EXPECT_NE(withNoto.measure(changa, kSize, greek), alone.measure(changaAlone, kSize, greek));
  EXPECT_TRUE(hasInk(withNoto.render(changa, kSize, greek, kWhite)));
  // Latin stays in the game's face.
  EXPECT_EQ(withNoto.measure(changa, kSize, "abc"), alone.measure(changaAlone, kSize, "abc"));
}

// The columns [x, x + width) of `b`, as a bitmap of their own.
Bitmap columns(const Bitmap& b, int x, int width) {
  Bitmap out(width, b.height);
  // Copies row by row because the two bitmaps differ in row length. The range x to x + width must
  // lie within the source.
  for (int y = 0; y < b.height; ++y) std::copy_n(b.row(y) + x * 4, width * 4, out.row(y));
  return out;
}

TEST_F(SdlFontRasterizerTest, RightToLeftWordsReadFromTheRight) {
  const std::string first = "\xD7\x90\xD7\x91", second = "\xD7\x92\xD7\x93";  // two Hebrew words
  const Bitmap line = fonts.render(changa, kSize, first + " " + second + " ok", kWhite);
  // The word typed second stands leftmost on screen, because the Hebrew run reads from the right.
  // The line's left edge must therefore match that word rendered alone, pixel for pixel.
  const Bitmap shownFirst = fonts.render(changa, kSize, second, kWhite);
  // Also keeps the column copy below inside the line.
  ASSERT_LT(shownFirst.width, line.width);
  EXPECT_EQ(columns(line, 0, shownFirst.width).pixels, shownFirst.pixels);
  // Left-to-right text after them stays at the end.
  const Bitmap ok = fonts.render(changa, kSize, "ok", kWhite);
  EXPECT_EQ(columns(line, line.width - ok.width, ok.width).pixels, ok.pixels);
}

TEST_F(SdlFontRasterizerTest, JoinedEmojiStayInTheColourFace) {
  const std::string womanCoding = "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB";
  const std::string computer = "\xF0\x9F\x92\xBB";
  EXPECT_TRUE(hasColour(fonts.render(changa, kSize, computer, kWhite)));
  // One picture, not a woman and a computer side by side.
  EXPECT_LT(fonts.measure(changa, kSize, womanCoding), 1.5f * fonts.measure(changa, kSize, computer));
}

TEST(SdlFontRasterizerFallback, MissingFilesAreSkipped) {
  SdlFontRasterizer fonts({"/nonexistent/NoSuchFace.ttf", notoSans()});
  // Two paths went in and one face counts: a file that cannot be opened is dropped without an
  // exception.
  EXPECT_EQ(fonts.fallbackCount(), 1u);
  EXPECT_EQ(fonts.open("/nonexistent/Other.ttf"), FontId{});
  // Text in a font that failed to open uses the default face.
  EXPECT_EQ(fonts.measure(FontId{}, kSize, "abc"), fonts.measure(fonts.defaultFont(), kSize, "abc"));
  EXPECT_GT(fonts.measure(FontId{}, kSize, "abc"), 0);
}

TEST(SdlFontRasterizerFallback, NoFacesAtAllGiveEmptyText) {
  SdlFontRasterizer fonts(kNoFallbacks);
  // Even with no face loaded, defaultFont() gives an id that can be passed on; the text then has
  // zero width and an empty bitmap.
  EXPECT_EQ(fonts.measure(fonts.defaultFont(), kSize, "abc"), 0);
  EXPECT_TRUE(fonts.render(fonts.defaultFont(), kSize, "abc", kWhite).empty());
}

TEST_F(SdlFontRasterizerTest, DoublePixelSizeDoublesTheLine) {
  for (const std::string text : {"Sharp letters", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80 go"}) {
    SCOPED_TRACE(text);
    const Bitmap small = fonts.render(changa, kSize, text, kWhite);
    const Bitmap large = fonts.render(changa, 2 * kSize, text, kWhite);
    // Widths are whole pixels and glyphs are rounded at each size, so the ratio may stray from 2
    // by up to 0.06.
    EXPECT_NEAR(static_cast<float>(large.width) / static_cast<float>(small.width), 2.f, 0.06f);
    EXPECT_NEAR(static_cast<float>(large.height) / static_cast<float>(small.height), 2.f, 0.06f);
  }
}

TEST_F(SdlFontRasterizerTest, EmptyAndBrokenText) {
  EXPECT_EQ(fonts.measure(changa, kSize, ""), 0);
  const Bitmap empty = fonts.render(changa, kSize, "", kWhite);
  EXPECT_EQ(empty.width, 0);
  // Invalid bytes become replacement characters rather than cutting the line.
  const std::string broken =
      "ab\xFF\xFE"
      "cd";
  // The literal above is split in two because a hex escape takes in every hex digit that follows:
  // "cd" written directly after the last escape would become part of it.
  EXPECT_GT(fonts.measure(changa, kSize, broken), fonts.measure(changa, kSize, "abcd"));
  EXPECT_EQ(static_cast<float>(fonts.render(changa, kSize, broken, kWhite).width),
            fonts.measure(changa, kSize, broken));
}

}  // namespace
}  // namespace varnolo::platform::desktop
