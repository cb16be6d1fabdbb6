/*
 * Renders a landscape with a hot-air balloon by evaluating distance functions at pixel centres,
 * without any image assets. Shapes are closures that return a distance; the canvas turns that
 * distance into soft-edged paint, transparent washes or wavering ink lines. The drawing functions
 * share one canvas and blend onto what is already there, so the order of calls is the order of the
 * layers. The unevenness of paper, paint and pen comes from a fixed hash rather than a random
 * generator, so nothing varies from call to call. Colours stay floating point until the finished
 * canvas is converted to bytes.
 */
#include "server/rules/challenge_picture.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

namespace varnolo::server {
namespace {

// Everything is laid out in units of the picture's side, x to the right and y down.

struct Rgb {
  double red = 0;
  double green = 0;
  double blue = 0;
};

// Channels are scaled to the range 0 to 1: 0xd93636 has red 0xd9 = 217, which becomes 217 / 255,
// about 0.851.
constexpr Rgb hexColour(std::uint32_t rgb) {
  constexpr double kFull = 255.0;
  return {static_cast<double>((rgb >> 16U) & 0xFFU) / kFull, static_cast<double>((rgb >> 8U) & 0xFFU) / kFull,
          static_cast<double>(rgb & 0xFFU) / kFull};
}

// t is not clamped, so a value outside 0 to 1 would run past the two colours; callers keep it in
// range.
Rgb mix(Rgb a, Rgb b, double t) {
  return {a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t, a.blue + (b.blue - a.blue) * t};
}

// The game's palette.
constexpr Rgb kPaper = hexColour(0xf7ecd2);
constexpr Rgb kPaperLight = hexColour(0xfffaf0);
constexpr Rgb kPaperDark = hexColour(0xe6d3a8);
constexpr Rgb kInk = hexColour(0x2a1c12);
constexpr Rgb kWhite = hexColour(0xffffff);
constexpr Rgb kRed = hexColour(0xd93636);
constexpr Rgb kRedDark = hexColour(0x9c2121);
constexpr Rgb kOrangeDark = hexColour(0xb35a10);
constexpr Rgb kGold = hexColour(0xf7c531);
constexpr Rgb kGreen = hexColour(0x58ad45);
constexpr Rgb kGreenDark = hexColour(0x36792a);
constexpr Rgb kBlue = hexColour(0x3488d4);
constexpr Rgb kTeal = hexColour(0x26a89a);
constexpr Rgb kPink = hexColour(0xec6f9f);

// Line widths.
constexpr double kOutline = 0.0075;
constexpr double kFine = 0.0045;
constexpr double kHair = 0.003;

struct Point {
  double x = 0;
  double y = 0;
};

struct Box {
  double left = 0;
  double top = 0;
  double right = 1;
  double bottom = 1;
};

// A signed distance in units: below 0 inside the shape.
using Distance = std::function<double(double x, double y)>;
using Tint = std::function<Rgb(double x, double y)>;

// A repeatable value from 0 to 1 for each lattice point, and smooth noise between them.
double lattice(int x, int y) {
  constexpr std::uint32_t kA = 374761393U;
  constexpr std::uint32_t kB = 668265263U;
  constexpr std::uint32_t kC = 1274126177U;
  constexpr std::uint32_t kMask = 0xFFFFFFU;
  // The arithmetic is unsigned on purpose: the products overflow and wrap, which is defined for
  // unsigned integers but not for signed ones. Negative coordinates convert by the same modular
  // rule.
  std::uint32_t h = static_cast<std::uint32_t>(x) * kA + static_cast<std::uint32_t>(y) * kB;
  h = (h ^ (h >> 13U)) * kC;
  // Dividing by the mask plus one keeps the result strictly below 1.
  return static_cast<double>((h ^ (h >> 16U)) & kMask) / static_cast<double>(kMask + 1);
}

// Blends the four surrounding lattice values, first along x and then along y. The smoothing curve
// is flat at 0 and 1, so no creases show at the lattice lines; a fraction of 0.25 becomes a weight
// of about 0.156. Using floor rather than a plain cast keeps the fraction in 0 to 1 for negative
// input too.
double noise(double x, double y) {
  const double fx = std::floor(x);
  const double fy = std::floor(y);
  const auto ix = static_cast<int>(fx);
  const auto iy = static_cast<int>(fy);
  const auto smooth = [](double t) { return t * t * (3 - 2 * t); };
  const double tx = smooth(x - fx);
  const double ty = smooth(y - fy);
  const double top = lattice(ix, iy) + (lattice(ix + 1, iy) - lattice(ix, iy)) * tx;
  const double bottom = lattice(ix, iy + 1) + (lattice(ix + 1, iy + 1) - lattice(ix, iy + 1)) * tx;
  return top + (bottom - top) * ty;
}

// Shapes.

Distance circle(double cx, double cy, double r) {
  return [=](double x, double y) { return std::hypot(x - cx, y - cy) - r; };
}

// The zero line and the sign are exact, but the distance elsewhere is an approximation, scaled by
// the smaller radius. That is enough for a filled shape, where just the edge matters; an ink line
// along it could vary in thickness.
Distance ellipse(double cx, double cy, double rx, double ry) {
  return
      [=](double x, double y) { return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1) * std::min(rx, ry); };
}

Distance rectangle(Box b) {
  return [=](double x, double y) {
    const double cx = (b.left + b.right) / 2;
    const double cy = (b.top + b.bottom) / 2;
    const double dx = std::abs(x - cx) - (b.right - b.left) / 2;
    const double dy = std::abs(y - cy) - (b.bottom - b.top) / 2;
    // Outside, the first term is the distance to the nearest side or corner; inside, it is 0 and
    // the second gives the nearest side as a negative number. For the unit box, (1.3, 1.4) gives
    // 0.5 and (0.5, 0.9) gives -0.1.
    return std::hypot(std::max(dx, 0.0), std::max(dy, 0.0)) + std::min(std::max(dx, dy), 0.0);
  };
}

double segmentDistance(Point a, Point b, double x, double y, double* along = nullptr) {
  const double ex = b.x - a.x;
  const double ey = b.y - a.y;
  // This is the squared length, which is what the projection below divides by. A segment whose
  // ends coincide has length 0 and is treated as a point, with t = 0.
  const double length = ex * ex + ey * ey;
  const double t = length > 0 ? std::clamp(((x - a.x) * ex + (y - a.y) * ey) / length, 0.0, 1.0) : 0.0;
  if (along != nullptr) *along = t;
  return std::hypot(x - (a.x + ex * t), y - (a.y + ey * t));
}

Distance segment(Point a, Point b) {
  return [=](double x, double y) { return segmentDistance(a, b, x, y); };
}

// Unsigned: a stroke along the polyline.
Distance polyline(std::vector<Point> points) {
  return [points = std::move(points)](double x, double y) {
    // With fewer than two points this value is returned as it is, so the stroke counts as too far
    // away to be inked.
    double best = std::numeric_limits<double>::max();
    for (std::size_t i = 1; i < points.size(); ++i) {
      best = std::min(best, segmentDistance(points[i - 1], points[i], x, y));
    }
    return best;
  };
}

// Signed distance to a closed polygon, by its edges and the even-odd count of crossings.
Distance polygon(std::vector<Point> corners) {
  return [corners = std::move(corners)](double x, double y) {
    double best = std::numeric_limits<double>::max();
    bool inside = false;
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
      const Point a = corners[j];
      const Point b = corners[i];
      best = std::min(best, segmentDistance(a, b, x, y));
      // An edge counts when its ends lie on different sides of the horizontal through y and it
      // crosses to the right of x. The first test also skips horizontal edges, so the division
      // never has a zero divisor.
      if ((b.y > y) != (a.y > y) && x < (a.x - b.x) * (y - b.y) / (a.y - b.y) + b.x) inside = !inside;
    }
    return inside ? -best : best;
  };
}

// The nearest part wins, so overlapping parts merge and their inner edges vanish from the ink
// line. Deep inside an overlap the value is a bound rather than the true distance.
Distance unite(std::vector<Distance> parts) {
  return [parts = std::move(parts)](double x, double y) {
    double best = std::numeric_limits<double>::max();
    for (const Distance& part : parts) best = std::min(best, part(x, y));
    return best;
  };
}

// A point is inside when both distances are negative, hence the maximum. Passing a half plane as
// one side cuts a shape along a straight line.
Distance intersect(Distance a, Distance b) {
  return [a = std::move(a), b = std::move(b)](double x, double y) { return std::max(a(x, y), b(x, y)); };
}

// Everything below the curve y = f(x).
Distance below(std::function<double(double)> f) {
  return [f = std::move(f)](double x, double y) {
    constexpr double kStep = 1e-4;
    // The vertical gap overstates the distance where the curve is steep. Dividing by the root of 1
    // + slope² corrects this to first order, so an ink line keeps its thickness on slopes: at
    // slope 1, a gap of 0.01 counts as about 0.0071. Since y runs down, points under the curve
    // come out negative.
    const double slope = (f(x + kStep) - f(x - kStep)) / (2 * kStep);
    return (f(x) - y) / std::sqrt(1 + slope * slope);
  };
}

// The heart, point down, `size` its half width, centred on (cx, cy).
Distance heart(double cx, double cy, double size) {
  return [=](double x, double y) {
    // The heart is the curve where this expression is 0, negative inside. Its raw value is no
    // distance, so the code below divides it by the length of its gradient, taken by central
    // differences, and scales back to canvas units.
    const auto g = [](double u, double v) {
      const double r = u * u + v * v - 1;
      return r * r * r - u * u * v * v * v;
    };
    constexpr double kLift = 0.15;
    constexpr double kStep = 1e-3;
    const double u = (x - cx) / size * 1.1;
    // The subtraction is turned round because the curve's v runs up while the canvas's y runs
    // down.
    const double v = (cy - y) / size * 1.1 + kLift;
    const double value = g(u, v);
    const double gu = (g(u + kStep, v) - g(u - kStep, v)) / (2 * kStep);
    const double gv = (g(u, v + kStep) - g(u, v - kStep)) / (2 * kStep);
    // The floor avoids a division by zero where the gradient vanishes, as at u = v = 0; the result
    // there is a huge negative number, which still means inside.
    return value / std::max(std::hypot(gu, gv), 1e-6) * size / 1.1;
  };
}

// A cubic Bézier curve: t = 0 gives p0, t = 1 gives p3, and p1 and p2 pull the path without lying
// on it in general.
Point cubic(Point p0, Point p1, Point p2, Point p3, double t) {
  const double s = 1 - t;
  const double a = s * s * s;
  const double b = 3 * s * s * t;
  const double c = 3 * s * t * t;
  const double d = t * t * t;
  return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

// Holds the picture as rows of colours, and changes them through `each`, which hands out pixel
// centres in units with a reference to the pixel. Lengths in units scale with the picture's size,
// while the softness of edges is measured in pixels.
class Canvas {
 public:
  enum class Blend {
    Cover,  // opaque paint over what is there
    Wash,   // a transparent wash that darkens what is under it, like watercolour on paper
  };

  explicit Canvas(int size) : size_(size), pixels_(static_cast<std::size_t>(size) * size) {
    each({0, 0, 1, 1}, [](double x, double y, Rgb& pixel) {
      constexpr double kGrainScale = 70;
      constexpr double kFibreScale = 9;
      // The factor lies between 0.965 and 1.002, so the grain mostly darkens the paper by a few
      // hundredths. The second noise is stretched to look like fibres.
      const double grain = 0.965 + 0.025 * noise(x * kGrainScale, y * kGrainScale) +
                           0.012 * noise(x * kFibreScale, y * kFibreScale * 4);
      pixel = {kPaper.red * grain, kPaper.green * grain, kPaper.blue * grain};
    });
  }

  // The box limits the work and also clips: parts of the shape beyond it, past a pixel or so, are
  // not painted. The tint is asked just for pixels the shape touches.
  void paint(Box box, const Distance& shape, const Tint& tint, double opacity, Blend blend) {
    each(box, [&](double x, double y, Rgb& pixel) {
      const double inPixels = shape(x, y) * size_;
      // The edge is a ramp one pixel wide: a centre exactly on the edge is half covered, and one
      // half a pixel inside is fully covered. At size 550 a distance of -0.0005 is -0.275 pixels,
      // giving 0.775.
      const double coverage = std::clamp(0.5 - inPixels, 0.0, 1.0);
      if (coverage <= 0) return;
      const Rgb colour = tint(x, y);
      if (blend == Blend::Cover) {
        pixel = mix(pixel, colour, opacity * coverage);
        return;
      }
      // Pigment gathers at the edge of a wash and lies unevenly on the grain.
      constexpr double kEdgeGather = 0.3;
      // This width is in pixels, so the dark rim does not grow with the picture.
      constexpr double kEdgeWidth = 2.5;
      constexpr double kBlotchScale = 30;
      // The factor is 1.3 at the edge and about 1.11 at 2.5 pixels inside. The cap at 0 stops it
      // from growing further in the soft rim outside the shape.
      const double edge = 1 + kEdgeGather * std::exp(std::min(inPixels, 0.0) / kEdgeWidth);
      const double grain = 0.8 + 0.2 * noise(x * kBlotchScale + 11, y * kBlotchScale + 5);
      const double a = std::clamp(opacity * coverage * edge * grain, 0.0, 1.0);
      // Each channel is multiplied by 1 - a * (1 - colour), so a wash can darken but never
      // lighten: with a = 0.5 and a channel of 0.2, 60% of what was there remains. This is why
      // objects that must hide their background are first covered in light paper.
      pixel = {pixel.red * (1 - a + a * colour.red), pixel.green * (1 - a + a * colour.green),
               pixel.blue * (1 - a + a * colour.blue)};
    });
  }

  void paint(Box box, const Distance& shape, Rgb colour, double opacity, Blend blend) {
    paint(
        box, shape, [colour](double, double) { return colour; }, opacity, blend);
  }

  // An ink line along the shape's edge (distance 0), `width` thick, its weight and path wavering as a pen's
  // do.
  void ink(Box box, const Distance& shape, double width, double strength = 1) {
    // The line straddles the edge, so a box that fits the shape tightly must grow or the outer
    // half of the line would be cut off.
    const Box grown{box.left - width, box.top - width, box.right + width, box.bottom + width};
    each(grown, [&](double x, double y, Rgb& pixel) {
      constexpr double kWobble = 0.0016;
      constexpr double kWobbleScale = 11;
      constexpr double kWeightScale = 16;
      const double distance = shape(x, y);
      // Skips the costly noise for distant pixels. The limit exceeds the line's greatest reach,
      // which is 0.65 of the width plus the wobble and half a pixel, so no inked pixel is lost.
      // Raising the weight or wobble below means checking this limit too.
      if (std::abs(distance) > width + kWobble + 1.0 / size_) return;
      const double wobble = kWobble * (2 * noise(x * kWobbleScale, y * kWobbleScale) - 1);
      const double half = width / 2 * (0.7 + 0.6 * noise(x * kWeightScale + 7, y * kWeightScale + 3));
      const double off = std::abs(distance + wobble);
      // For a segment or polyline, distance 0 is the stroke itself, so the same formula draws open
      // lines and outlines.
      const double coverage = std::clamp(0.5 + (half - off) * size_, 0.0, 1.0) * strength;
      if (coverage > 0) pixel = mix(pixel, kInk, coverage);
    });
  }

  // The shape's distances at the pixel centres of the box (and a margin for outlines), each worked out once:
  // for shapes that are costly and painted more than once. Outside the box the shape counts as far away.
  [[nodiscard]] Distance remember(Box box, const Distance& shape) const {
    // The margin must exceed the reach of the ink lines drawn on a remembered shape; beyond it the
    // lookup returns kFar and the outline would break off.
    constexpr double kMargin = 0.02;
    constexpr double kFar = 1;
    const int left = first(box.left - kMargin);
    const int top = first(box.top - kMargin);
    const int width = last(box.right + kMargin) - left;
    const int height = last(box.bottom + kMargin) - top;
    // Copies of the returned function share this one table instead of copying it.
    auto values = std::make_shared<std::vector<double>>();
    values->reserve(static_cast<std::size_t>(std::max(width, 0)) *
                    static_cast<std::size_t>(std::max(height, 0)));
    for (int py = top; py < top + height; ++py) {
      for (int px = left; px < left + width; ++px)
        values->push_back(shape((px + 0.5) / size_, (py + 0.5) / size_));
    }
    // The size is captured by value, so the function does not depend on the canvas still existing.
    // It gives one value for a whole pixel, which is exact at the pixel centres that `each`
    // passes; sampling between them would give steps.
    return [values, left, top, width, height, size = size_](double x, double y) {
      const auto px = static_cast<int>(std::floor(x * size)) - left;
      const auto py = static_cast<int>(std::floor(y * size)) - top;
      if (px < 0 || py < 0 || px >= width || py >= height) return kFar;
      return (*values)[static_cast<std::size_t>(py) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(px)];
    };
  }

  // The ink comes second so that the line lies on top of the wash's edge.
  void fillAndInk(Box box, const Distance& shape, Rgb colour, double opacity, double width = kOutline) {
    paint(box, shape, colour, opacity, Blend::Wash);
    ink(box, shape, width);
  }

  [[nodiscard]] RgbPicture picture() const {
    constexpr double kFull = 255;
    RgbPicture out{size_, size_, {}};
    out.pixels.reserve(pixels_.size() * RgbPicture::kChannels);
    for (const Rgb& p : pixels_) {
      for (const double c : {p.red, p.green, p.blue}) {
        // Clamping comes before rounding, as a colour slightly above 1 would otherwise wrap round
        // in the byte.
        out.pixels.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0, 1.0) * kFull)));
      }
    }
    return out;
  }

 private:
  // One pixel is added on both sides so that soft edges fit, and the result is clamped so that
  // boxes may run off the picture. At size 550, 0.5 gives a first pixel of 274 and an exclusive
  // end of 276.
  [[nodiscard]] int first(double at) const {
    return std::clamp(static_cast<int>(std::floor(at * size_)) - 1, 0, size_);
  }
  [[nodiscard]] int last(double at) const {
    return std::clamp(static_cast<int>(std::ceil(at * size_)) + 1, 0, size_);
  }

  template <class Each>
  void each(Box box, Each&& visit) {
    for (int py = first(box.top); py < last(box.bottom); ++py) {
      for (int px = first(box.left); px < last(box.right); ++px) {
        visit((px + 0.5) / size_, (py + 0.5) / size_,
              pixels_[static_cast<std::size_t>(py) * static_cast<std::size_t>(size_) +
                      static_cast<std::size_t>(px)]);
      }
    }
  }

  int size_;
  std::vector<Rgb> pixels_;
};

using Blend = Canvas::Blend;

// The ground's three hills, back to front.
double backHill(double x) {
  // The waves keep this hill's edge between 0.547 and 0.653, the front one's between 0.663 and
  // 0.777 and the near one's between 0.835 and 0.915. The hills therefore never cross, and the
  // boxes they are painted in start above them.
  return 0.60 + 0.035 * std::sin(x * 6.5 + 0.8) + 0.018 * std::sin(x * 15 + 2);
}
// The fence takes its height from this function too, so it follows the hill when the curve
// changes.
double frontHill(double x) {
  return 0.72 + 0.045 * std::sin(x * 4.2 + 2.4) + 0.012 * std::sin(x * 16 + 1);
}
double nearHill(double x) {
  return 0.875 + 0.03 * std::sin(x * 5 + 4) + 0.01 * std::sin(x * 19);
}

// The noise is read along a fixed row, which makes it a wavy line: the sky ends between 0.64 and
// 0.68. The low opacity lets the paper's grain show through.
void drawSky(Canvas& canvas) {
  const Rgb top = mix(kBlue, kWhite, 0.25);
  canvas.paint(
      {0, 0, 1, 0.8}, [](double x, double y) { return y - (0.64 + 0.04 * noise(x * 6, 0.5)); },
      [top](double, double y) { return mix(top, kPaperLight, std::clamp(y / 0.7, 0.0, 1.0)); }, 0.38,
      Blend::Cover);
}

void drawSun(Canvas& canvas) {
  constexpr Point kCentre{0.84, 0.15};
  constexpr double kRadius = 0.062;
  constexpr int kRays = 12;
  const Box box{kCentre.x - 0.12, kCentre.y - 0.12, kCentre.x + 0.12, kCentre.y + 0.12};
  // The light cover hides the sky, which would otherwise tint the transparent gold laid on it.
  canvas.paint(box, circle(kCentre.x, kCentre.y, kRadius), kPaperLight, 1, Blend::Cover);
  canvas.paint(box, circle(kCentre.x, kCentre.y, kRadius), kGold, 0.95, Blend::Wash);
  canvas.ink(box, circle(kCentre.x, kCentre.y, kRadius), kOutline);
  for (int i = 0; i < kRays; ++i) {
    const double angle = 2 * std::numbers::pi * (i + 0.3) / kRays;
    // Rays alternate between long and short. The longest ends at 1.75 * 0.062 = 0.1085 from the
    // centre, within the box's 0.12.
    const double reach = i % 2 == 0 ? 1.75 : 1.55;
    const Point from{kCentre.x + std::cos(angle) * kRadius * 1.3,
                     kCentre.y + std::sin(angle) * kRadius * 1.3};
    const Point to{kCentre.x + std::cos(angle) * kRadius * reach,
                   kCentre.y + std::sin(angle) * kRadius * reach};
    canvas.ink(box, segment(from, to), kFine);
  }
}

void drawCloud(Canvas& canvas, Point at, double scale) {
  std::vector<Distance> puffs = {circle(at.x - 0.055 * scale, at.y + 0.005 * scale, 0.045 * scale),
                                 circle(at.x, at.y - 0.02 * scale, 0.06 * scale),
                                 circle(at.x + 0.06 * scale, at.y + 0.002 * scale, 0.042 * scale),
                                 circle(at.x + 0.025 * scale, at.y + 0.012 * scale, 0.04 * scale)};
  const double base = at.y + 0.03 * scale;
  const Box box{at.x - 0.11 * scale, at.y - 0.09 * scale, at.x + 0.11 * scale, base + 0.01};
  // The half plane y < base gives the puffs a flat underside. The shape is remembered because it
  // is used three times below.
  const Distance shape =
      canvas.remember(box, intersect(unite(std::move(puffs)), [base](double, double y) { return y - base; }));
  canvas.paint(box, shape, kPaperLight, 0.95, Blend::Cover);
  // Cuts a strip 0.022 high, times the scale, from the bottom of the cloud and shades it blue.
  canvas.paint(box, intersect(shape, [base, scale](double, double y) { return base - 0.022 * scale - y; }),
               mix(kBlue, kWhite, 0.6), 0.3, Blend::Wash);
  canvas.ink(box, shape, kFine + 0.001);
}

// Both shapes reach down to the picture's bottom and washes are transparent, so the front hill's
// green lies over the back hill's teal and comes out darker than either alone.
void drawHills(Canvas& canvas) {
  canvas.fillAndInk({0, 0.5, 1, 1}, canvas.remember({0, 0.5, 1, 1}, below(backHill)), kTeal, 0.45);
  canvas.fillAndInk({0, 0.6, 1, 1}, canvas.remember({0, 0.6, 1, 1}, below(frontHill)), kGreen, 0.7);
}

void drawCottage(Canvas& canvas) {
  const Box all{0.12, 0.45, 0.33, 0.73};
  // The chimney, its smoke, then the roof in front of it.
  const Distance chimney = rectangle({0.255, 0.545, 0.28, 0.6});
  // Without this opaque cover the hills would show through the washes; the walls and roof below
  // need the same step.
  canvas.paint(all, chimney, kPaperLight, 1, Blend::Cover);
  canvas.fillAndInk(all, chimney, kRedDark, 0.7);
  canvas.ink(all, circle(0.272, 0.522, 0.009), kHair, 0.7);
  canvas.ink(all, circle(0.283, 0.5, 0.012), kHair, 0.6);
  canvas.ink(all, circle(0.3, 0.472, 0.015), kHair, 0.5);
  const Distance walls = rectangle({0.15, 0.612, 0.29, 0.715});
  canvas.paint(all, walls, kPaperLight, 1, Blend::Cover);
  canvas.fillAndInk(all, walls, kGold, 0.18);
  // The roof hides the chimney's foot, which reaches down to 0.6, below the slope of the roof
  // there.
  const Distance roof = polygon({{0.128, 0.622}, {0.22, 0.528}, {0.312, 0.622}});
  canvas.paint(all, roof, kPaperLight, 1, Blend::Cover);
  canvas.fillAndInk(all, roof, kRed, 0.85);
  // Roof tiles, a few hatched rows.
  for (const double row : {0.565, 0.592}) {
    // The roof's half width grows evenly from 0 at the ridge, 0.528, to 0.092 at the eaves, 0.622.
    // At row 0.565 it is about 0.036, and the line stops 0.012 short of that on both sides.
    const double half = (row - 0.528) / (0.622 - 0.528) * 0.092;
    canvas.ink(all, segment({0.22 - half + 0.012, row}, {0.22 + half - 0.012, row}), kHair, 0.6);
  }
  const Distance door = rectangle({0.205, 0.655, 0.235, 0.715});
  canvas.fillAndInk(all, door, kOrangeDark, 0.8, kFine + 0.001);
  canvas.paint(all, circle(0.229, 0.688, 0.0035), kInk, 1, Blend::Cover);
  for (const double left : {0.163, 0.25}) {
    const Box pane{left, 0.638, left + 0.027, 0.668};
    canvas.fillAndInk(all, rectangle(pane), kBlue, 0.5, kFine);
    canvas.ink(all, segment({left + 0.0135, 0.638}, {left + 0.0135, 0.668}), kHair);
    canvas.ink(all, segment({left, 0.653}, {left + 0.027, 0.653}), kHair);
  }
}

// Sizes are measured from the foot, so scaling leaves the tree standing on the same spot. The
// trunk runs up into the crown, which is covered and painted afterwards and hides its top.
void drawTree(Canvas& canvas, Point foot, double scale) {
  const Box all{foot.x - 0.08 * scale, foot.y - 0.17 * scale, foot.x + 0.08 * scale, foot.y + 0.01};
  const Distance trunk =
      rectangle({foot.x - 0.008 * scale, foot.y - 0.1 * scale, foot.x + 0.008 * scale, foot.y});
  canvas.fillAndInk(all, trunk, kOrangeDark, 0.8, kFine + 0.001);
  const double cy = foot.y - 0.135 * scale;
  const Distance crown = unite({circle(foot.x, cy, 0.045 * scale),
                                circle(foot.x - 0.032 * scale, cy + 0.03 * scale, 0.032 * scale),
                                circle(foot.x + 0.032 * scale, cy + 0.03 * scale, 0.032 * scale)});
  canvas.paint(all, crown, kPaperLight, 1, Blend::Cover);
  canvas.fillAndInk(all, crown, kGreenDark, 0.8);
  // Leaf marks.
  for (const Point p : {Point{-0.015, -0.01}, Point{0.018, 0.005}, Point{-0.025, 0.03}, Point{0.01, 0.035}}) {
    const Point a{foot.x + p.x * scale, cy + p.y * scale};
    canvas.ink(all, polyline({a, {a.x + 0.006 * scale, a.y - 0.008 * scale}, {a.x + 0.012 * scale, a.y}}),
               kHair, 0.7);
  }
}

void drawFence(Canvas& canvas) {
  constexpr double kFrom = 0.55;
  constexpr double kTo = 0.79;
  constexpr double kPostGap = 0.034;
  const Box all{kFrom - 0.01, 0.6, kTo + 0.01, 0.76};
  // The small allowance lets a post that lands on kTo survive rounding in the repeated sum. With
  // these values there are eight posts, from 0.55 to 0.788.
  for (double x = kFrom; x <= kTo + 1e-9; x += kPostGap) {
    canvas.ink(all, segment({x, frontHill(x) - 0.04}, {x, frontHill(x) + 0.008}), kFine);
  }
  for (const double lift : {0.03, 0.015}) {
    std::vector<Point> rail;
    // A quarter of the post gap lets the rail follow the hill's curve between posts while still
    // meeting them at the same x.
    for (double x = kFrom; x <= kTo + 1e-9; x += kPostGap / 4) rail.push_back({x, frontHill(x) - lift});
    canvas.ink(all, polyline(std::move(rail)), kHair + 0.0005);
  }
}

void drawNearGround(Canvas& canvas) {
  canvas.fillAndInk({0, 0.8, 1, 1}, canvas.remember({0, 0.8, 1, 1}, below(nearHill)), kGreenDark, 0.5);
  // The lane from the front up to the cottage's door, wider as it comes near.
  constexpr Point kStart{0.56, 1.03};
  // The lane's start lies below the picture's bottom edge, so its rounded end is never seen.
  constexpr Point kPull1{0.62, 0.9};
  constexpr Point kPull2{0.18, 0.84};
  constexpr Point kEnd{0.22, 0.72};
  constexpr int kSteps = 32;
  std::vector<Point> centre;
  for (int i = 0; i <= kSteps; ++i)
    centre.push_back(cubic(kStart, kPull1, kPull2, kEnd, static_cast<double>(i) / kSteps));
  const Distance laneShape = [centre](double x, double y) {
    double best = std::numeric_limits<double>::max();
    double at = 0;
    for (std::size_t i = 1; i < centre.size(); ++i) {
      double along = 0;
      const double d = segmentDistance(centre[i - 1], centre[i], x, y, &along);
      // Remembers where on the lane the nearest point lies, from 0 at the front to 1 at the door,
      // because the width depends on it.
      if (d < best) {
        best = d;
        at = (static_cast<double>(i) - 1 + along) / static_cast<double>(centre.size() - 1);
      }
    }
    // Subtracting a half width turns the centre line into a band: 0.047 at the front, 0.017
    // halfway and 0.007 at the door.
    return best - (0.007 + 0.04 * (1 - at) * (1 - at));
  };
  const Box box{0.15, 0.7, 0.7, 1};
  // The shape walks through 32 segments for one point and is drawn three times, so its distances
  // are worked out once.
  const Distance lane = canvas.remember(box, laneShape);
  canvas.paint(box, lane, kPaper, 0.95, Blend::Cover);
  canvas.paint(box, lane, kPaperDark, 0.6, Blend::Wash);
  canvas.ink(box, lane, kFine);
  // Grass tufts and flowers.
  for (const double x : {0.06, 0.36, 0.47, 0.78, 0.93}) {
    const double y = nearHill(x) + 0.035;
    const Box tuft{x - 0.03, y - 0.04, x + 0.03, y + 0.01};
    for (const double lean : {-0.012, 0.0, 0.013}) {
      canvas.ink(tuft, segment({x + lean * 0.3, y}, {x + lean, y - 0.025 - std::abs(lean)}), kHair, 0.85);
    }
  }
  const std::array<std::pair<Point, Rgb>, 7> flowers = {{{{0.12, 0.94}, kRed},
                                                         {{0.28, 0.965}, kGold},
                                                         {{0.7, 0.93}, kPink},
                                                         {{0.82, 0.965}, kRed},
                                                         {{0.9, 0.915}, kGold},
                                                         {{0.63, 0.975}, kRed},
                                                         {{0.04, 0.97}, kPink}}};
  for (const auto& [at, colour] : flowers) {
    const Box box2{at.x - 0.03, at.y - 0.03, at.x + 0.03, at.y + 0.04};
    canvas.ink(box2, segment({at.x, at.y + 0.008}, {at.x + 0.003, at.y + 0.03}), kHair, 0.8);
    const Distance bloom = unite({circle(at.x - 0.007, at.y, 0.007), circle(at.x + 0.007, at.y, 0.007),
                                  circle(at.x, at.y - 0.007, 0.007), circle(at.x, at.y + 0.007, 0.007)});
    canvas.paint(box2, bloom, kPaperLight, 1, Blend::Cover);
    canvas.fillAndInk(box2, bloom, colour, 0.9, kHair);
    canvas.paint(box2, circle(at.x, at.y, 0.0035), kGold, 1, Blend::Cover);
  }
}

// The balloon's envelope: its half width at each height, read from its outline.
class Envelope {
 public:
  static constexpr Point kCentre{0.615, 0.3};
  static constexpr double kRadius = 0.135;
  static constexpr int kSteps = 48;

  // Samples the right half of the outline from the crown to the bottom, narrowing it to 0.34 of a
  // circle's width on the way down.
  Envelope() {
    for (int i = 0; i <= kSteps; ++i) {
      const double a = std::numbers::pi * i / kSteps;
      const double s = (1 - std::cos(a)) / 2;  // 0 at the crown, 1 at the bottom
      const double width = 1 - 0.66 * std::pow(s, 2.4);
      // Unclamped, the curve would end 1.3 radii below the centre. Samples beyond the neck are
      // held at its height while their x runs back to the centre line, which closes the envelope
      // with a flat mouth. The heights must not decrease, as halfWidth searches them in order.
      const Point p{kRadius * std::sin(a) * width,
                    std::min(neck(), kCentre.y - kRadius * std::cos(a) * (1 + 0.3 * s))};
      right_.push_back(p);
    }
  }

  [[nodiscard]] static double neck() { return kCentre.y + 1.12 * kRadius; }

  [[nodiscard]] double halfWidth(double y) const {
    if (y <= right_.front().y || y > neck()) return 0;
    for (std::size_t i = 1; i < right_.size(); ++i) {
      // Several samples share the neck's height; taking the first one that reaches y gives the
      // mouth's full width there, not a point nearer the centre.
      if (y <= right_[i].y) {
        const double t = (y - right_[i - 1].y) / std::max(right_[i].y - right_[i - 1].y, 1e-9);
        return right_[i - 1].x + (right_[i].x - right_[i - 1].x) * t;
      }
    }
    return right_.back().x;
  }

  // Across the envelope at its height: -1 at its left edge, 1 at its right.
  [[nodiscard]] double across(double x, double y) const {
    const double half = halfWidth(y);
    // Where the envelope has no width the answer is 0, to avoid dividing by it, so 0 alone does
    // not mean the point is inside. Points to the side of the envelope give values beyond -1 and
    // 1.
    return half > 0 ? (x - kCentre.x) / half : 0;
  }

  // By the right half's outline, mirrored: the envelope is symmetric about its centre line.
  [[nodiscard]] Distance shape() const {
    // The function holds a pointer to this object, which must outlive it.
    return [this](double x, double y) {
      const double side = std::abs(x - kCentre.x);
      double best = segmentDistance({0, neck()}, {right_.back().x, neck()}, side, y);
      for (std::size_t i = 1; i < right_.size(); ++i) {
        best = std::min(best, segmentDistance(right_[i - 1], right_[i], side, y));
      }
      return side < halfWidth(y) ? -best : best;
    };
  }

 private:
  std::vector<Point> right_;  // from the crown down, offsets from the centre line
};

void drawBalloon(Canvas& canvas) {
  const Envelope envelope;
  const Point c = Envelope::kCentre;
  const double neck = Envelope::neck();
  const Box box{c.x - 0.16, c.y - 0.16, c.x + 0.16, 0.6};
  // The box fits the envelope alone, since the basket below has its own shapes. The table is
  // filled during this call, so the later paints do not walk the outline again.
  const Distance shape = canvas.remember(
      {c.x - Envelope::kRadius, c.y - Envelope::kRadius, c.x + Envelope::kRadius, neck}, envelope.shape());
  // The gores as seen from the front: meridians 36 degrees apart, cream in the middle, then red, then gold.
  constexpr double kInner = 0.309;  // sin 18°
  // Seen from the front, a meridian turned by an angle appears at the sine of that angle, as a
  // fraction of the half width. At u = 0.5, between the two limits, the gore is red.
  constexpr double kOuter = 0.809;  // sin 54°
  canvas.paint(box, shape, kPaperLight, 1, Blend::Cover);
  canvas.paint(
      box, shape,
      [&envelope](double x, double y) {
        const double u = std::abs(envelope.across(x, y));
        return u < kInner ? kPaperLight : u < kOuter ? kRed : kGold;
      },
      0.88, Blend::Wash);
  // Shade on the side away from the sun, hatched.
  constexpr double kHatchGap = 0.014;
  canvas.ink(
      box,
      [&envelope, &shape](double x, double y) {
        const double u = envelope.across(x, y);
        const double along = (x - y) / kHatchGap;
        // The distance to the nearest of the diagonals where x - y is a multiple of the gap. At
        // (0.55, 0.3), 0.25 / 0.014 is about 17.86, the nearest line is 18 and the distance is
        // 0.002. Elsewhere the function returns 1, too far for any ink.
        const double line = std::abs(along - std::round(along)) * kHatchGap;
        return u < -0.35 && shape(x, y) < 0 ? line : 1.0;
      },
      kHair * 0.8, 0.45);
  canvas.paint(box, ellipse(c.x + 0.06, c.y - 0.07, 0.016, 0.03), kWhite, 0.55, Blend::Cover);
  for (const double edge : {-kOuter, -kInner, kInner, kOuter}) {
    canvas.ink(
        box,
        [&envelope, &shape, edge, c](double x, double y) {
          // Inside the envelope its distance is negative and the seam's wins; outside, the
          // envelope's positive distance takes over, so the seams stop at the outline.
          return std::max(std::abs(x - (c.x + edge * envelope.halfWidth(y))), shape(x, y));
        },
        kFine);
  }
  const Distance badge = heart(c.x, c.y + 0.015, 0.03);
  canvas.fillAndInk(box, badge, kRed, 0.95, kFine);
  // Drawn after the gores, hatching and seams so that the outline lies over their ends.
  canvas.ink(box, shape, kOutline + 0.001);

  // The skirt, the ropes and the basket.
  const double skirtHalf = envelope.halfWidth(neck - 1e-6);
  const Distance skirt = rectangle({c.x - skirtHalf, neck, c.x + skirtHalf, neck + 0.014});
  canvas.fillAndInk(box, skirt, kOrangeDark, 0.75, kFine);
  constexpr double kBasketTop = 0.535;
  constexpr double kBasketBottom = 0.578;
  constexpr double kBasketHalf = 0.03;
  for (const double side : {-1.0, 1.0}) {
    canvas.ink(
        box,
        segment({c.x + side * (skirtHalf - 0.003), neck + 0.014}, {c.x + side * kBasketHalf, kBasketTop}),
        kHair);
    canvas.ink(
        box,
        segment({c.x + side * skirtHalf * 0.35, neck + 0.014}, {c.x + side * kBasketHalf * 0.4, kBasketTop}),
        kHair);
  }
  const Distance basket = rectangle({c.x - kBasketHalf, kBasketTop, c.x + kBasketHalf, kBasketBottom});
  canvas.fillAndInk(box, basket, kOrangeDark, 0.85);
  canvas.ink(box, segment({c.x - kBasketHalf, kBasketTop + 0.011}, {c.x + kBasketHalf, kBasketTop + 0.011}),
             kHair, 0.8);
  for (const double x : {-0.01, 0.01}) {
    canvas.ink(box, segment({c.x + x, kBasketTop + 0.011}, {c.x + x, kBasketBottom}), kHair, 0.6);
  }
}

// `at` is the middle of the bird, where the two wings meet at the lowest point of the line. The
// wings rise to 0.55 of the span and droop to 0.35 at the tips.
void drawBirds(Canvas& canvas) {
  for (const auto& [at, span] : std::array<std::pair<Point, double>, 4>{
           {{{0.12, 0.36}, 0.02}, {{0.18, 0.325}, 0.016}, {{0.085, 0.31}, 0.013}, {{0.9, 0.36}, 0.015}}}) {
    const Box box{at.x - span - 0.01, at.y - span - 0.01, at.x + span + 0.01, at.y + 0.01};
    canvas.ink(box,
               polyline({{at.x - span, at.y - span * 0.35},
                         {at.x - span * 0.5, at.y - span * 0.55},
                         {at.x, at.y},
                         {at.x + span * 0.5, at.y - span * 0.55},
                         {at.x + span, at.y - span * 0.35}}),
               kFine);
  }
}

// The inner, fainter frame sits at 1.7 times the inset, about 0.031 from the picture's edge.
void drawBorder(Canvas& canvas) {
  constexpr double kInset = 0.018;
  canvas.ink({0, 0, 1, 1}, rectangle({kInset, kInset, 1 - kInset, 1 - kInset}), kOutline + 0.001);
  canvas.ink({0, 0, 1, 1}, rectangle({kInset * 1.7, kInset * 1.7, 1 - kInset * 1.7, 1 - kInset * 1.7}), kHair,
             0.45);
}

}  // namespace

// The calls run from the farthest layer to the nearest, and moving one changes what hides what:
// the hills go over the sky, the cottage, trees and fence over the hills, and the balloon over the
// landscape. The border comes last so that no layer covers it.
RgbPicture drawChallengePicture(int size) {
  Canvas canvas(size);
  drawSky(canvas);
  drawSun(canvas);
  drawCloud(canvas, {0.26, 0.16}, 1.0);
  drawCloud(canvas, {0.87, 0.5}, 0.7);
  drawCloud(canvas, {0.37, 0.4}, 0.55);
  drawHills(canvas);
  drawCottage(canvas);
  drawTree(canvas, {0.4, 0.7}, 1.0);
  drawTree(canvas, {0.87, 0.725}, 0.75);
  drawFence(canvas);
  drawNearGround(canvas);
  drawBalloon(canvas);
  drawBirds(canvas);
  drawBorder(canvas);
  return canvas.picture();
}

}  // namespace varnolo::server
