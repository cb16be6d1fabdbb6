/*
 * Draws small textured quads through the GLES backend in a hidden window, reads the pixels back
 * and compares them with colours worked out by hand. A pass runs from begin() through draw() to
 * end(), aimed at a render target or, with an empty id, at the window. Targets are read after
 * end(), the window before it. Coordinates start at the top left with y growing downwards, and
 * colours are premultiplied RGBA.
 */
#include "platform/desktop/gles_graphics.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/desktop/sdl_window.hpp"

namespace varnolo::platform::desktop {
namespace {

using Rgba = std::array<int, 4>;

constexpr int kSide = 64;
constexpr std::uint32_t kWhite = 0xffffffff;

Bitmap solid(int w, int h, Rgba c) {
  Bitmap b(w, h);
  // The index modulo 4 picks the channel: byte 6 is the blue of the second pixel and gets c[2].
  for (std::size_t i = 0; i < b.pixels.size(); ++i) b.pixels[i] = static_cast<std::uint8_t>(c[i % 4]);
  return b;
}

Rgba at(const Bitmap& b, int x, int y) {
  // Four bytes per pixel from the start of the row. There is no bounds check, so x and y must lie
  // inside the bitmap.
  const std::uint8_t* p = b.row(y) + static_cast<std::ptrdiff_t>(x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

void expectNear(Rgba actual, Rgba expected, const char* where) {
  for (std::size_t i = 0; i < 4; ++i) {
    // Two steps of slack absorb rounding in blending and in the conversion to bytes.
    EXPECT_NEAR(actual[i], expected[i], 2) << where << " channel " << i;
  }
}

// A quad over the pixel rectangle, uv 0..1, in one batch.
struct Quad {
  std::array<Vertex, 4> vertices;
  // Two triangles that share the diagonal from the top-left to the bottom-right corner.
  std::array<std::uint32_t, 6> indices{0, 1, 2, 0, 2, 3};

  Quad(float x, float y, float w, float h, std::uint32_t color)
      : vertices{{{x, y, 0, 0, color},
                  {x + w, y, 1, 0, color},
                  {x + w, y + h, 1, 1, color},
                  {x, y + h, 0, 1, color}}} {}
  // Where a temporary Quad is used, the batch goes to draw() in the same expression, so the quad's
  // arrays live until the call returns.
  [[nodiscard]] DrawBatch batch(TextureId texture) const {
    return {texture, std::nullopt, false, vertices, indices};
  }
};

class GlesGraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    try {
      window_ = SdlWindow::open({.width = 320, .height = 180, .title = "test", .hidden = true});
    } catch (const std::runtime_error& e) {
      // Skipping in SetUp() also skips the test body, so g() is not reached with a null window on
      // a machine that cannot open one.
      GTEST_SKIP() << "no window here: " << e.what();
    }
  }
  GlesGraphics& g() { return window_->graphics(); }

  std::unique_ptr<SdlWindow> window_;
};

TEST_F(GlesGraphicsTest, TintedQuadLandsOnItsPixelsWithPremultipliedColour) {
  const auto texture = g().createTexture(solid(4, 4, {100, 150, 200, 255}));
  const std::uint32_t tint = Color{1, 0.5f, 1, 0.5f}.premultiplied();  // (128, 64, 128, 128)
  const Quad quad(10, 20, 20, 20, tint);
  // Texel times tint over 255: 100*128/255 = 50, 150*64/255 = 38, 200*128/255 = 100, and alpha
  // 255*128/255 = 128.
  const Rgba inside{50, 38, 100, 128};

  // On a transparent target the colour and alpha are the product of texel and tint.
  const auto target = g().createRenderTarget(kSide, kSide);
  g().begin(target, {0, 0, 0, 0});
  g().draw(quad.batch(texture));
  g().end();
  const Bitmap onTarget = g().readPixels(target);
  ASSERT_EQ(onTarget.width, kSide);
  // The quad covers x 10 to 29 and y 20 to 39. Testing its two extreme pixels and their outer
  // neighbours catches an offset of a single pixel.
  expectNear(at(onTarget, 10, 20), inside, "target top-left");
  expectNear(at(onTarget, 29, 39), inside, "target bottom-right");
  expectNear(at(onTarget, 9, 20), {0, 0, 0, 0}, "target left of the quad");
  expectNear(at(onTarget, 10, 19), {0, 0, 0, 0}, "target above the quad");
  expectNear(at(onTarget, 30, 40), {0, 0, 0, 0}, "target past the quad");

  // On the opaque window it blends over the clear colour, and y still grows downwards.
  g().begin({}, {0, 0, 1, 1});
  g().draw(quad.batch(texture));
  const Bitmap onWindow = g().readPixels({});
  g().end();
  // The target pass above drew a batch as well, so a count of 1 shows that its figures are not
  // carried into this pass.
  EXPECT_EQ(g().stats().drawCalls, 1);
  EXPECT_EQ(g().stats().triangles, 2);
  // Premultiplied blending keeps 1 - 128/255 of the clear colour: blue becomes 100 + 127 = 227 and
  // alpha 128 + 127 = 255.
  expectNear(at(onWindow, 10, 20), {50, 38, 100 + 127, 255}, "window quad");
  expectNear(at(onWindow, 10, 19), {0, 0, 255, 255}, "window above the quad");
  expectNear(at(onWindow, 5, 100), {0, 0, 255, 255}, "window below the quad");
}

TEST_F(GlesGraphicsTest, MaskKeepsInsideAndClearsOutsideItsSquare) {
  // Mask texels: white, white, black, black; mapped onto pixels 16..48 of both axes.
  Bitmap mask = solid(4, 1, {255, 255, 255, 255});
  // Clears three bytes per texel and leaves alpha at 255, so the black half can hide the quad only
  // through its colour, not through its alpha.
  for (int x = 2; x < 4; ++x) std::fill_n(mask.row(0) + x * 4, 3, std::uint8_t{0});
  const auto maskTexture = g().createTexture(mask);
  const auto green = g().createTexture(solid(2, 2, {0, 255, 0, 255}));
  // The translation applies first. Pixel 18 gives (18-16)/32 = 0.06, in the first, white texel;
  // pixel 46 gives 0.94, in the last, black one; pixel 8 gives -0.25, outside the mask.
  const Affine toMaskUv = Affine::scale(1.f / 32, 1.f / 32) * Affine::translate(-16, -16);
  const Quad quad(0, 0, kSide, kSide, kWhite);
  DrawBatch batch = quad.batch(green);
  batch.mask = Mask{maskTexture, toMaskUv};

  const auto target = g().createRenderTarget(kSide, kSide);
  g().begin(target, {0, 0, 0, 0});
  g().draw(batch);
  g().end();
  const Bitmap out = g().readPixels(target);
  struct Case {
    int x, y;
    Rgba expected;
    const char* where;
  };
  // The points left of, above and below the mask lie nearest to white texels. A lookup merely
  // clamped to the edge would paint them green, so they prove that the outside is cut off.
  for (const Case& c :
       {Case{18, 30, {0, 255, 0, 255}, "inside, white texel"},
        Case{46, 30, {0, 0, 0, 0}, "inside, black texel"}, Case{8, 30, {0, 0, 0, 0}, "left of the mask"},
        Case{18, 8, {0, 0, 0, 0}, "above the mask"}, Case{18, 56, {0, 0, 0, 0}, "below the mask"},
        Case{56, 56, {0, 0, 0, 0}, "past both edges"}}) {
    expectNear(at(out, c.x, c.y), c.expected, c.where);
  }
}

TEST_F(GlesGraphicsTest, GrayscaleTurnsRedGrey) {
  const auto red = g().createTexture(solid(2, 2, {255, 0, 0, 255}));
  const Quad quad(0, 0, kSide, kSide, kWhite);
  DrawBatch batch = quad.batch(red);
  batch.grayscale = true;
  const auto target = g().createRenderTarget(kSide, kSide);
  g().begin(target, {0, 0, 0, 0});
  g().draw(batch);
  g().end();
  // Red carries a luma weight of 0.299, and 0.299*255 is about 76. Alpha is untouched.
  expectNear(at(g().readPixels(target), 32, 32), {76, 76, 76, 255}, "grey");
}

TEST_F(GlesGraphicsTest, RenderTargetCapturesUpright) {
  // Top half red, bottom half blue, drawn into a target and the target drawn onto the window.
  Bitmap picture = solid(2, 4, {0, 0, 255, 255});
  // The picture starts all blue; swapping the red and blue bytes of rows 0 and 1 turns its top
  // half red.
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) {
      picture.row(y)[x * 4] = 255;
      picture.row(y)[x * 4 + 2] = 0;
    }
  }
  const auto source = g().createTexture(picture);
  const auto capture = g().createRenderTarget(kSide, kSide);
  g().begin(capture, {0, 0, 0, 0});
  g().draw(Quad(0, 0, kSide, kSide, kWhite).batch(source));
  g().end();
  const Bitmap captured = g().readPixels(capture);
  expectNear(at(captured, 32, 4), {255, 0, 0, 255}, "capture top");
  expectNear(at(captured, 32, 60), {0, 0, 255, 255}, "capture bottom");

  // Reading the target back is not enough: a capture stored upside down could be flipped again by
  // the read. Sampling it as a texture checks the other way out.
  g().begin({}, {0, 0, 0, 1});
  g().draw(Quad(0, 0, kSide, kSide, kWhite).batch(capture));
  const Bitmap shown = g().readPixels({});
  g().end();
  expectNear(at(shown, 32, 4), {255, 0, 0, 255}, "window top");
  expectNear(at(shown, 32, 60), {0, 0, 255, 255}, "window bottom");
}

// Without 32-bit indices a large batch goes in several draws, each with its own vertices renumbered.
TEST_F(GlesGraphicsTest, ShortIndicesSplitALargeBatchAndKeepEveryTriangle) {
  // A second renderer on the same window, forced to short indices so that the split is exercised
  // even where 32-bit indices are available.
  GlesGraphics shortIndices(window_->handle(), GlesGraphics::Indices::Short);
  const auto white = shortIndices.createTexture(solid(2, 2, {255, 255, 255, 255}));
  constexpr int kQuads = 17000;  // 68,000 vertices: past what 16 bits can number
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  const auto red = Color{1, 0, 0, 1}.premultiplied();
  const auto blue = Color{0, 0, 1, 1}.premultiplied();
  for (int q = 0; q < kQuads; ++q) {
    // The first quad paints the left half, the last the right half; those between lie off the target.
    const bool first = q == 0, last = q == kQuads - 1;
    // The quads in between span x from -100 to -68, so they count as geometry but leave no pixels.
    const float x = first ? 0 : last ? kSide / 2 : -100;
    const Quad quad(x, 0, kSide / 2, kSide, first ? red : blue);
    // Indices number the whole vertex array. The last quad starts at 67,996; cut to 16 bits that
    // would be 2,460, a vertex of an off-target quad, and the right half would stay empty.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), quad.vertices.begin(), quad.vertices.end());
    for (const auto i : quad.indices) indices.push_back(base + i);
  }
  const auto target = shortIndices.createRenderTarget(kSide, kSide);
  shortIndices.begin({}, {0, 0, 0, 1});
  shortIndices.end();
  shortIndices.begin(target, {0, 0, 0, 0});
  shortIndices.draw({white, std::nullopt, false, vertices, indices});
  shortIndices.end();
  // 16 bits number 65,536 vertices, or 16,384 quads, so the remaining 616 need a second draw.
  EXPECT_EQ(shortIndices.stats().drawCalls, 2);
  EXPECT_EQ(shortIndices.stats().triangles, kQuads * 2);
  const Bitmap out = shortIndices.readPixels(target);
  expectNear(at(out, 8, 32), {255, 0, 0, 255}, "first quad");
  expectNear(at(out, 56, 32), {0, 0, 255, 255}, "last quad");
}

}  // namespace
}  // namespace varnolo::platform::desktop
