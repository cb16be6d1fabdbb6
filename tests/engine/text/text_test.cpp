/*
 * Checks how a text is measured, wrapped, aligned, turned into pictures and drawn, with no real
 * font or graphics device. A fake rasterizer supplies simple sizes and notes each font opened and
 * each picture made, and a recording graphics device keeps the vertices it is given. The fixture
 * ties them together: `Fonts` uses the rasterizer, and the `draw` helper sends a text through a
 * render context to the recorder. Layout works in content units, while pictures are made in target
 * pixels, so many tests vary the pixels per unit.
 */
#include "engine/text/text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/render_context.hpp"
#include "engine/text/fonts.hpp"
#include "platform/standin/null_graphics.hpp"

namespace varnolo::engine {
namespace {

const std::filesystem::path kFontFolder = std::filesystem::path(VARNOLO_SOURCE_DIR) / "assets/fonts";
constexpr platform::FontId kDefault{1};
constexpr platform::FontId kChanga{2};

// Every character half an em wide and lines 1.25 em tall, so sizes can be worked out by hand.
class FakeRasterizer final : public platform::FontRasterizer {
 public:
  // Notes every call, even one that fails, so `opened` shows exactly what reached the rasterizer.
  // The empty id stands for a font that could not be opened.
  platform::FontId open(const std::filesystem::path& file) override {
    opened.push_back(file.filename().string());
    return file.filename() == "CHANGA-SEMIBOLD.ttf" ? kChanga : platform::FontId{};
  }
  [[nodiscard]] platform::FontId defaultFont() const override { return kDefault; }
  // At 40 pixels the line height is 50, the figure behind most heights below.
  [[nodiscard]] platform::LineMetrics metrics(platform::FontId, float px) override {
    return {px, px / 4, std::round(px * 1.25f)};
  }
  // Width goes by bytes, not characters: at 40 pixels a byte is 20 wide in the named face and 40
  // in the default one. A character of three bytes is therefore 60 wide.
  [[nodiscard]] float measure(platform::FontId font, float px, std::string_view utf8) override {
    // The default face is wider, so a test can tell which face measured.
    const float em = font == kDefault ? 1.f : 0.5f;
    measuredBytes += utf8.size();
    return static_cast<float>(utf8.size()) * std::round(px * em);
  }
  // Sizes the bitmap through `measure`, so the bytes of a picture also count in `measuredBytes`.
  Bitmap render(platform::FontId font, float px, std::string_view utf8, Color ink) override {
    rendered.push_back({std::string(utf8), static_cast<int>(px), ink});
    return Bitmap(static_cast<int>(measure(font, px, utf8)), static_cast<int>(metrics(font, px).lineHeight));
  }

  struct Render {
    std::string text;
    int pixelSize;
    Color ink;
  };
  std::vector<std::string> opened;
  std::vector<Render> rendered;
  std::size_t measuredBytes = 0;  // what shaping costs grows with
};

// Keeps the quads of each frame: a quad's corners and colour.
class RecordingGraphics final : public platform::Graphics {
 public:
  // Textures are passed on to `null`, whose count of live textures a test can then read.
  platform::TextureId createTexture(const Bitmap& b) override { return null.createTexture(b); }
  platform::TextureId createRenderTarget(int w, int h) override { return null.createRenderTarget(w, h); }
  void destroyTexture(platform::TextureId id) override { null.destroyTexture(id); }
  [[nodiscard]] Size textureSize(platform::TextureId id) const override { return null.textureSize(id); }
  void begin(platform::TextureId, Color) override {}
  void beginOver(platform::TextureId) override {}
  void draw(const platform::DrawBatch& batch) override {
    // Vertices pile up over batches and frames until the fixture's `draw` clears them.
    vertices.insert(vertices.end(), batch.vertices.begin(), batch.vertices.end());
  }
  void end() override {}
  [[nodiscard]] Bitmap readPixels(platform::TextureId) override { return {}; }
  [[nodiscard]] platform::FrameStats stats() const override { return {}; }
  [[nodiscard]] Size drawableSize() const override { return {1920, 1080}; }

  // Left, top, right and bottom of quad `i`, in target pixels.
  [[nodiscard]] Rect quad(std::size_t i) const {
    // Each quad is four vertices, with corner 0 at the top left and corner 2 at the bottom right.
    // `at` throws when there is no such quad.
    const auto& tl = vertices.at(i * 4);
    const auto& br = vertices.at(i * 4 + 2);
    return {tl.x, tl.y, br.x - tl.x, br.y - tl.y};
  }
  [[nodiscard]] std::size_t quads() const { return vertices.size() / 4; }

  platform::NullGraphics null;
  std::vector<platform::Vertex> vertices;
};

class TextTest : public testing::Test {
 protected:
  TextStyle style(float size = 40, TextAlign align = TextAlign::Left, float wrap = 0) {
    TextStyle s;
    s.font = "CHANGA-SEMIBOLD";
    s.size = size;
    s.align = align;
    s.wrapWidth = wrap;
    return s;
  }

  // Draws `text` with its origin at the top-left of the target, `ppu` pixels to a content unit.
  void draw(const Text& text, float ppu, Color inherited = {1, 1, 1, 1}) {
    graphics.vertices.clear();
    RenderContext context(graphics, &fonts, ppu);
    // Shifting by size times anchor cancels the anchor: an 80 x 50 text anchored at its middle
    // moves by (40, 25). The shift is in content units and is scaled to pixels afterwards.
    const Affine toTarget = Affine::scale(ppu, ppu) * Affine::translate(text.width() * text.anchor().x,
                                                                        text.height() * text.anchor().y);
    text.draw(context, toTarget, inherited);
    // Batched quads reach the recorder only once flushed, so this must come before any check.
    context.flush();
  }

  FakeRasterizer rasterizer;
  // Built from `rasterizer`, which must stay declared above it.
  Fonts fonts{rasterizer, kFontFolder};
  RecordingGraphics graphics;
};

TEST_F(TextTest, FontNamesResolveOnceWithOrWithoutTheirFolder) {
  EXPECT_EQ(fonts.resolve("CHANGA-SEMIBOLD"), kChanga);
  EXPECT_EQ(fonts.resolve("data/fonts/CHANGA-SEMIBOLD"), kChanga);
  EXPECT_EQ(fonts.resolve("CHANGA-SEMIBOLD"), kChanga);
  EXPECT_EQ(fonts.resolve(""), kDefault);
  EXPECT_EQ(fonts.resolve("NO-SUCH-FONT"), kDefault);
  EXPECT_EQ(fonts.resolve("NO-SUCH-FONT"), kDefault);
  // Each spelling of the name is opened once, and the repeat is answered from memory. The missing
  // font and the empty name never appear, so neither was handed to the rasterizer.
  EXPECT_EQ(rasterizer.opened, (std::vector<std::string>{"CHANGA-SEMIBOLD.ttf", "CHANGA-SEMIBOLD.ttf"}));
}

TEST_F(TextTest, MeasuresAtTheDesignSize) {
  const Text one(fonts, "abcd", style());
  EXPECT_EQ(one.size(), (Size{80, 50}));
  EXPECT_EQ(one.lineCount(), 1u);

  const Text wrapped(fonts, "ab cdef\nxy", style(40, TextAlign::Left, 100));
  // "ab cdef" would be 7 * 20 = 140 wide, over the limit of 100, so it breaks at the space, which
  // belongs to neither line. The widest line, "cdef", sets the width of 80, and three lines of 50
  // make 150.
  EXPECT_EQ(wrapped.lines(), (std::vector<std::string>{"ab", "cdef", "xy"}));
  EXPECT_EQ(wrapped.size(), (Size{80, 150}));
  EXPECT_EQ(wrapped.lineWidth(1), 80);
  EXPECT_EQ(wrapped.prefixWidth(1, 2), 40);
  // A length past the end counts as the whole line, and a line that does not exist has width 0.
  EXPECT_EQ(wrapped.prefixWidth(1, 99), 80);
  EXPECT_EQ(wrapped.prefixWidth(7, 1), 0);

  TextStyle missing = style();
  missing.font = "NO-SUCH-FONT";
  // Two bytes at 40 each in the default face; the named face would give 40.
  EXPECT_EQ(Text(fonts, "ab", missing).width(), 80) << "a missing font measures in the default face";
}

TEST_F(TextTest, EmptyTextHasALineButDrawsNothing) {
  const Text empty(fonts, "", style());
  EXPECT_EQ(empty.size(), (Size{0, 50}));
  draw(empty, 1);
  EXPECT_EQ(graphics.quads(), 0u);
  EXPECT_TRUE(rasterizer.rendered.empty());
}

// With no fonts there are no lines and no size, yet the string is kept as the label, and both
// changing and drawing the text still work.
TEST_F(TextTest, WithoutFontsATextIsEmpty) {
  Text text(nullptr, "hello", style());
  EXPECT_EQ(text.size(), (Size{0, 0}));
  EXPECT_EQ(text.label(), "hello");
  text.setText("other");
  EXPECT_EQ(text.lineCount(), 0u);
  RenderContext context(graphics, nullptr, 1);
  text.draw(context, {}, {1, 1, 1, 1});
  context.flush();
  EXPECT_EQ(graphics.quads(), 0u);
}

TEST_F(TextTest, ChangesRelayout) {
  Text text(fonts, "ab", style());
  text.setText("abcdef");
  EXPECT_EQ(text.width(), 120);
  text.setStyle(style(20));
  EXPECT_EQ(text.size(), (Size{60, 25}));
  EXPECT_EQ(text.label(), "abcdef");
}

TEST_F(TextTest, DrawsAtTheScreenResolutionSizedBackToContentUnits) {
  const Text text(fonts, "abcd", style());
  draw(text, 2);
  ASSERT_EQ(rasterizer.rendered.size(), 1u);
  EXPECT_EQ(rasterizer.rendered[0].pixelSize, 80);
  ASSERT_EQ(graphics.quads(), 1u);
  // The picture is made at 40 * 2 = 80 pixels. Its quad of 160 x 100 target pixels is still 80 x
  // 50 content units.
  EXPECT_EQ(graphics.quad(0), (Rect{0, 0, 160, 100}));
}

TEST_F(TextTest, AlignsEachLineInTheBox) {
  struct Case {
    TextAlign align;
    float secondLineX;
  };
  // The box is as wide as "abcd", 80, and "ab" takes 40 of it. The 40 left over go to the right,
  // to both sides or to the left.
  for (const Case c : {Case{TextAlign::Left, 0}, Case{TextAlign::Center, 20}, Case{TextAlign::Right, 40}}) {
    Text text(fonts, "abcd\nab", style(40, c.align));
    text.setAnchor(0, 0);
    draw(text, 1);
    ASSERT_EQ(graphics.quads(), 2u);
    EXPECT_EQ(graphics.quad(0), (Rect{0, 0, 80, 50}));
    EXPECT_EQ(graphics.quad(1), (Rect{c.secondLineX, 50, 40, 50}));
  }
}

TEST_F(TextTest, TheLineIsMadeInTheTextsColourAndDrawnAtTheInheritedAlpha) {
  // Made in its colour, so that emoji in it keep theirs; the quad carries only what the text inherits.
  TextStyle s = style();
  s.color = Color{1, 0, 0, 0.8f};
  Text text(fonts, "a", s);
  draw(text, 1, {1, 1, 1, 0.5f});
  ASSERT_EQ(graphics.quads(), 1u);
  ASSERT_EQ(rasterizer.rendered.size(), 1u);
  EXPECT_EQ(rasterizer.rendered[0].ink, (Color{1, 0, 0, 1}));
  // The text's own alpha of 0.8 times the inherited 0.5 gives 0.4 on the quad, while the ink above
  // is opaque. The alpha is thus applied once, when drawing.
  EXPECT_EQ(graphics.vertices[0].color, (Color{1, 1, 1, 0.4f}.premultiplied()));
  text.setColor({0, 0, 1, 1});
  draw(text, 1);
  ASSERT_EQ(rasterizer.rendered.size(), 2u) << "a new colour makes the picture again";
  EXPECT_EQ(rasterizer.rendered[1].ink, (Color{0, 0, 1, 1}));
  EXPECT_EQ(graphics.vertices[0].color, (Color{1, 1, 1, 1}.premultiplied()));
}

TEST_F(TextTest, PicturesAreReusedAndRemadeWhenTheScaleChanges) {
  const Text text(fonts, "abcd", style());
  const Text same(fonts, "abcd", style());
  draw(text, 1);
  draw(text, 1);
  draw(same, 1);
  // Three draws of two separate texts share one picture, as string, style and scale are the same.
  EXPECT_EQ(rasterizer.rendered.size(), 1u);
  draw(text, 1.5f);
  ASSERT_EQ(rasterizer.rendered.size(), 2u);
  // 40 * 1.5 = 60 pixels, where a byte is 30 wide, so four make the 120 below.
  EXPECT_EQ(rasterizer.rendered[1].pixelSize, 60);
  EXPECT_EQ(graphics.quad(0).width, 120);
}

TEST_F(TextTest, TexturesAreFreedWithTheirTexts) {
  {
    const Text text(fonts, "abcd\nefgh", style());
    draw(text, 1);
    // One texture for each line. The inner scope ends the text while the fonts and graphics live
    // on, so the count afterwards shows what the text released.
    EXPECT_EQ(graphics.null.liveTextures(), 2u);
  }
  EXPECT_EQ(graphics.null.liveTextures(), 0u);
}

TEST_F(TextTest, LinesLandOnWholePixels) {
  Text text(fonts, "abc", style());  // 60 wide: its centre anchor puts the left edge at -30
  RenderContext context(graphics, &fonts, 1);
  text.draw(context, Affine::translate(100.4f, 50.3f), {1, 1, 1, 1});
  context.flush();
  ASSERT_EQ(graphics.quads(), 1u);
  // The left edge falls at 100.4 - 30 = 70.4 and the top at 50.3 - 25 = 25.3; both are rounded,
  // and the size stays whole.
  EXPECT_EQ(graphics.quad(0), (Rect{70, 25, 60, 50}));
}

// A server may send a megabyte where a name belongs. Laying it out and drawing it then takes no more work
// than a string of some thousands of bytes: the work stops growing with what was sent.
TEST_F(TextTest, AHugeStringTakesNoMoreWorkThanALongOne) {
  // Returns the bytes measured and the bytes made into pictures for one string of the given
  // length. Both counters start from zero, so runs can be compared.
  const auto work = [this](std::size_t bytes, float wrap) {
    rasterizer.measuredBytes = 0;
    rasterizer.rendered.clear();
    const Text text(fonts, std::string(bytes, 'W'), style(40, TextAlign::Left, wrap));
    draw(text, 1);
    std::size_t rendered = 0;
    for (const auto& r : rasterizer.rendered) rendered += r.text.size();
    EXPECT_EQ(text.text().size(), bytes) << "the string itself stays whole";
    return std::pair{rasterizer.measuredBytes, rendered};
  };
  for (const float wrap : {0.f, 400.f}) {
    SCOPED_TRACE(wrap);
    const auto longOne = work(16 << 10, wrap);
    // 64 times the input must cost exactly the same, with and without wrapping. The check below
    // adds that the shared figure is itself under a megabyte.
    EXPECT_EQ(work(1 << 20, wrap), longOne);
    EXPECT_LT(longOne.first, std::size_t{1} << 20);
  }
}

TEST_F(TextTest, AnOverlongLineShowsItsStartInAPictureEveryDeviceHolds) {
  struct Case {
    std::string character;
    TextAlign align;
    std::size_t laidOut;  // bytes of the line laid out: whole characters only
    std::size_t drawn;    // bytes of its picture, at most 4096 pixels wide
  };
  const Case cases[] = {
      {"W", TextAlign::Left, 4096, 204},               // 20 pixels a byte: 204 characters
      {"W", TextAlign::Right, 4096, 204},              // the start shows where the whole line starts
      {"\xE2\x82\xAC", TextAlign::Center, 4095, 204},  // 60 pixels a character: 68 of them
  };
  // A picture holds 4096 / 20 = 204 single-byte characters. Of the three-byte euro sign it holds
  // 4096 / 60 = 68, again 204 bytes. Layout stops at 4096 bytes, or at 4095 for the euro sign,
  // since 1365 whole characters fit and the next would be cut.
  for (const Case& c : cases) {
    std::string huge;
    while (huge.size() < (64 << 10)) huge += c.character;
    rasterizer.rendered.clear();
    const Text text(fonts, huge, style(40, c.align));
    ASSERT_EQ(text.lineCount(), 1u);
    EXPECT_EQ(text.lines()[0].size(), c.laidOut);
    // The width covers everything laid out, far more than the picture shows.
    EXPECT_EQ(text.width(), static_cast<float>(c.laidOut * 20));
    draw(text, 1);
    ASSERT_EQ(rasterizer.rendered.size(), 1u);
    EXPECT_EQ(rasterizer.rendered[0].text.size(), c.drawn);
    EXPECT_TRUE(huge.starts_with(rasterizer.rendered[0].text));
    ASSERT_EQ(graphics.quads(), 1u);
    // The quad starts at 0 for every alignment: the laid out line fills the box, so no space is
    // left to shift it.
    EXPECT_EQ(graphics.quad(0), (Rect{0, 0, static_cast<float>(c.drawn * 20), 50}));
  }
  // A line that fits is drawn whole.
  rasterizer.rendered.clear();
  // 204 * 20 = 4080 pixels, just within the 4096.
  const Text fits(fonts, std::string(204, 'W'), style(40, TextAlign::Right));
  draw(fits, 1);
  ASSERT_EQ(rasterizer.rendered.size(), 1u);
  EXPECT_EQ(rasterizer.rendered[0].text.size(), 204u);
}

}  // namespace
}  // namespace varnolo::engine
