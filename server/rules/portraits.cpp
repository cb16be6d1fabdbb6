#include "server/rules/portraits.hpp"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace varnolo::server {
namespace {

struct Rgb {
  double red;
  double green;
  double blue;
};

constexpr Rgb hexColour(std::uint32_t rgb) {
  constexpr double kFull = 255.0;
  return {static_cast<double>((rgb >> 16U) & 0xFFU) / kFull, static_cast<double>((rgb >> 8U) & 0xFFU) / kFull,
          static_cast<double>(rgb & 0xFFU) / kFull};
}

// The game's palette, and the few tones a face needs beside it.
constexpr Rgb kInk = hexColour(0x2a1c12);
constexpr Rgb kPaperLight = hexColour(0xfffaf0);
constexpr Rgb kGold = hexColour(0xf7c531);
constexpr Rgb kTeal = hexColour(0x26a89a);
constexpr Rgb kBlue = hexColour(0x3488d4);
constexpr Rgb kRed = hexColour(0xd93636);
constexpr Rgb kOrange = hexColour(0xf08a26);
constexpr Rgb kPink = hexColour(0xec6f9f);
constexpr Rgb kInkSoft = hexColour(0x6b5340);
constexpr Rgb kSkinLight = hexColour(0xf6d2ae);
constexpr Rgb kSkinWarm = hexColour(0xe0a97c);
constexpr Rgb kDarkHair = hexColour(0x3b2417);

// Outlines are this thick, in units of the picture's side.
constexpr double kLine = 0.022;
// Samples per pixel along each axis, for smooth edges.
constexpr int kSamples = 3;

using Inside = std::function<bool(double x, double y)>;

// A shape: what is inside it, and the box that holds it, so that painting looks at no pixel outside.
struct Shape {
  Inside inside;
  double left = 0;
  double top = 0;
  double right = 1;
  double bottom = 1;
};

// Shapes in units of the picture's side, y pointing down.
double ellipseRadius(double x, double y, double cx, double cy, double rx, double ry) {
  const double dx = (x - cx) / rx;
  const double dy = (y - cy) / ry;
  return std::sqrt(dx * dx + dy * dy);
}

Shape ellipse(double cx, double cy, double rx, double ry) {
  return {[=](double x, double y) { return ellipseRadius(x, y, cx, cy, rx, ry) <= 1; }, cx - rx, cy - ry,
          cx + rx, cy + ry};
}

// The outline of an ellipse, `width` thick; `keep` limits it to part of the ellipse.
Shape ring(double cx, double cy, double rx, double ry, double width = kLine, const Inside& keep = {}) {
  const double grow = width / 2 * std::max(rx, ry) / std::min(rx, ry);
  return {[=](double x, double y) {
            const double r = ellipseRadius(x, y, cx, cy, rx, ry);
            if (std::abs(r - 1) * std::min(rx, ry) > width / 2) return false;
            return !keep || keep(x, y);
          },
          cx - rx - grow, cy - ry - grow, cx + rx + grow, cy + ry + grow};
}

Shape box(double left, double top, double right, double bottom) {
  return {[=](double x, double y) { return x >= left && x <= right && y >= top && y <= bottom; }, left, top,
          right, bottom};
}

Shape both(Shape a, Inside b) {
  Shape out = a;
  out.inside = [a = std::move(a.inside), b = std::move(b)](double x, double y) { return a(x, y) && b(x, y); };
  return out;
}

Shape both(Shape a, const Shape& b) {
  Shape out = both(std::move(a), b.inside);
  out.left = std::max(out.left, b.left);
  out.top = std::max(out.top, b.top);
  out.right = std::min(out.right, b.right);
  out.bottom = std::min(out.bottom, b.bottom);
  return out;
}

class Canvas {
 public:
  explicit Canvas(int size) : size_(size), pixels_(static_cast<std::size_t>(size) * size) {}

  // Paints the colour over what is there, weighted by how much of each pixel the shape covers.
  void paint(const Shape& shape, Rgb colour) {
    const auto first = [this](double at) {
      return std::clamp(static_cast<int>(std::floor(at * size_)), 0, size_);
    };
    const auto last = [this](double at) {
      return std::clamp(static_cast<int>(std::ceil(at * size_)), 0, size_);
    };
    const Inside& inside = shape.inside;
    for (int py = first(shape.top); py < last(shape.bottom); ++py) {
      for (int px = first(shape.left); px < last(shape.right); ++px) {
        int covered = 0;
        for (int sy = 0; sy < kSamples; ++sy) {
          for (int sx = 0; sx < kSamples; ++sx) {
            const double x = (px + (sx + 0.5) / kSamples) / size_;
            const double y = (py + (sy + 0.5) / kSamples) / size_;
            if (inside(x, y)) ++covered;
          }
        }
        if (covered == 0) continue;
        const double a = static_cast<double>(covered) / (kSamples * kSamples);
        Rgb& p = pixels_[static_cast<std::size_t>(py) * size_ + px];
        p = {p.red + (colour.red - p.red) * a, p.green + (colour.green - p.green) * a,
             p.blue + (colour.blue - p.blue) * a};
      }
    }
  }

  // Fills the shape and inks its outline.
  void inked(double cx, double cy, double rx, double ry, Rgb fill) {
    paint(ellipse(cx, cy, rx, ry), fill);
    paint(ring(cx, cy, rx, ry), kInk);
  }

  [[nodiscard]] std::string png() const {
    constexpr int kChannels = 3;
    constexpr double kFull = 255.0;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(pixels_.size() * kChannels);
    for (const Rgb& p : pixels_) {
      for (const double c : {p.red, p.green, p.blue}) {
        bytes.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0, 1.0) * kFull)));
      }
    }
    std::string out;
    const auto append = [](void* context, void* data, int length) {
      static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                 static_cast<std::size_t>(length));
    };
    if (stbi_write_png_to_func(append, &out, size_, size_, kChannels, bytes.data(), size_ * kChannels) == 0) {
      throw std::runtime_error("a portrait could not be written as PNG");
    }
    return out;
  }

 private:
  int size_;
  std::vector<Rgb> pixels_;
};

// What both portraits share: the ground, the shoulders, the neck and the face with its eyes, cheeks and
// smile.
struct Look {
  Rgb ground;
  Rgb shirt;
  Rgb skin;
};

void shoulders(Canvas& c, const Look& look) {
  c.paint(box(0, 0, 1, 1), look.ground);
  // Faint ruled lines, as on a sketchbook page.
  constexpr double kRuleGap = 0.11;
  for (double y = kRuleGap; y < 1; y += kRuleGap) {
    c.paint(box(0, y, 1, y + 0.006),
            {look.ground.red * 0.93, look.ground.green * 0.93, look.ground.blue * 0.93});
  }
  c.inked(0.5, 1.08, 0.40, 0.30, look.shirt);
  c.paint(box(0.44, 0.66, 0.56, 0.82), look.skin);
  c.paint(box(0.44 - kLine / 2, 0.68, 0.44 + kLine / 2, 0.80), kInk);
  c.paint(box(0.56 - kLine / 2, 0.68, 0.56 + kLine / 2, 0.80), kInk);
  // A collar.
  c.paint(ring(0.5, 0.78, 0.09, 0.06, kLine, [](double, double y) { return y > 0.78; }), kInk);
}

void face(Canvas& c, const Look& look) {
  c.inked(0.5, 0.5, 0.22, 0.25, look.skin);
  // Ears.
  c.inked(0.28, 0.52, 0.035, 0.055, look.skin);
  c.inked(0.72, 0.52, 0.035, 0.055, look.skin);
  c.paint(ellipse(0.5, 0.5, 0.22 - kLine / 2, 0.25 - kLine / 2), look.skin);
  // Eyes with a spark of light, so they look back.
  for (const double x : {0.42, 0.58}) {
    c.paint(ellipse(x, 0.5, 0.025, 0.033), kInk);
    c.paint(ellipse(x + 0.008, 0.49, 0.008, 0.008), kPaperLight);
  }
  constexpr Rgb kCheek = {0.93, 0.55, 0.6};
  c.paint(ellipse(0.37, 0.58, 0.04, 0.025), kCheek);
  c.paint(ellipse(0.63, 0.58, 0.04, 0.025), kCheek);
  // A wide smile and a small nose.
  c.paint(ring(0.5, 0.58, 0.08, 0.06, kLine, [](double, double y) { return y > 0.6; }), kInk);
  c.paint(ring(0.5, 0.545, 0.018, 0.015, kLine * 0.8, [](double, double y) { return y > 0.545; }), kInk);
}

std::string drawAda() {
  Canvas c(kPortraitSize);
  const Look look{kGold, kTeal, kSkinLight};
  shoulders(c, look);
  // Long dark hair behind the head, and a bun on top.
  c.inked(0.5, 0.52, 0.28, 0.32, kDarkHair);
  c.paint(box(0.22, 0.52, 0.78, 0.74), kDarkHair);
  c.paint(box(0.22 - kLine / 2, 0.52, 0.22 + kLine / 2, 0.74), kInk);
  c.paint(box(0.78 - kLine / 2, 0.52, 0.78 + kLine / 2, 0.74), kInk);
  c.inked(0.5, 0.17, 0.11, 0.09, kDarkHair);
  c.inked(0.5, 1.08, 0.40, 0.30, look.shirt);
  c.paint(box(0.44, 0.66, 0.56, 0.8), look.skin);
  face(c, look);
  // The fringe, swept to one side.
  c.paint(both(ellipse(0.47, 0.33, 0.25, 0.14), ellipse(0.5, 0.5, 0.24, 0.27)), kDarkHair);
  c.paint(both(ring(0.47, 0.33, 0.25, 0.14), ellipse(0.5, 0.5, 0.23, 0.26)), kInk);
  // A pink hair clip.
  c.inked(0.65, 0.33, 0.035, 0.025, kPink);
  return c.png();
}

std::string drawBruno() {
  Canvas c(kPortraitSize);
  const Look look{kBlue, kRed, kSkinWarm};
  shoulders(c, look);
  face(c, look);
  // Curly orange hair: a row of inked curls over the brow.
  constexpr int kCurls = 7;
  for (int i = 0; i < kCurls; ++i) {
    const double angle = std::numbers::pi * (1.05 + 0.9 * i / (kCurls - 1));
    const double x = 0.5 + 0.2 * std::cos(angle);
    const double y = 0.36 + 0.15 * std::sin(angle);
    c.inked(x, y, 0.075, 0.07, kOrange);
  }
  c.inked(0.5, 0.22, 0.1, 0.08, kOrange);
  // Round glasses.
  for (const double x : {0.42, 0.58}) c.paint(ring(x, 0.5, 0.062, 0.058, kLine * 0.9), kInkSoft);
  c.paint(box(0.482, 0.495, 0.518, 0.505), kInkSoft);
  // A short beard along the jaw.
  c.paint(both(ring(0.5, 0.5, 0.205, 0.235, 0.05), [](double, double y) { return y > 0.6; }), kOrange);
  c.paint(both(ring(0.5, 0.5, 0.23, 0.26), [](double, double y) { return y > 0.6; }), kInk);
  c.paint(ring(0.5, 0.58, 0.08, 0.06, kLine, [](double, double y) { return y > 0.6; }), kInk);
  return c.png();
}

}  // namespace

std::string drawPortrait(Portrait who) {
  return who == Portrait::Ada ? drawAda() : drawBruno();
}

}  // namespace varnolo::server
