/*
 * Draws small pictures stroke by stroke and pairs each with its word and hints. A table names one
 * drawing function per word; the library's constructor runs each on a new Sketch and keeps the
 * points, and two static methods turn a stored drawing into its file path and its zip. Within a
 * drawing the pen stays in hand until the next pen call, so the order of calls decides each
 * stroke's colour and width. On the page y grows downward, and angles are degrees that start at
 * the right and run clockwise, so 180 to 360 is the upper half of an ellipse.
 */
#include "server/rules/drawings.hpp"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <numbers>

#include "server/rules/sketch.hpp"
#include "server/rules/zip_writer.hpp"

namespace varnolo::server {
namespace {

// The sketchbook's crayons.
constexpr Ink kInk = {0.17, 0.13, 0.11};
constexpr Ink kRed = {0.85, 0.18, 0.22};
constexpr Ink kDarkRed = {0.6, 0.1, 0.12};
constexpr Ink kOrange = {0.96, 0.55, 0.13};
constexpr Ink kYellow = {0.98, 0.82, 0.18};
constexpr Ink kGold = {0.93, 0.7, 0.16};
constexpr Ink kGreen = {0.3, 0.68, 0.3};
constexpr Ink kDarkGreen = {0.12, 0.45, 0.2};
constexpr Ink kBlue = {0.2, 0.45, 0.85};
constexpr Ink kLightBlue = {0.55, 0.78, 0.96};
constexpr Ink kIce = {0.78, 0.88, 0.97};
constexpr Ink kBrown = {0.55, 0.33, 0.16};
constexpr Ink kTan = {0.9, 0.72, 0.45};
constexpr Ink kPink = {0.95, 0.5, 0.68};
constexpr Ink kGrey = {0.55, 0.56, 0.6};
constexpr Ink kLightGrey = {0.8, 0.81, 0.85};
constexpr Ink kCream = {1.0, 0.97, 0.88};
constexpr Ink kPurple = {0.55, 0.3, 0.72};
constexpr Ink kMint = {0.5, 0.85, 0.65};

// Pen widths, then the usual gaps handed to the fills. Small shapes pass a tighter gap of their
// own, such as 8 for the snowman's nose against 24 for its body.
constexpr int kOutline = 7;
constexpr int kCrayon = 10;
constexpr double kCrayonGap = 24;
constexpr double kFineGap = 20;

using Shape = std::vector<Point>;

// Corners run clockwise from the top left and the first is not repeated, so a caller that draws
// the outline itself has to ask line to close it, as house does for its walls.
Shape rectangle(double left, double top, double right, double bottom) {
  return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

// An outlined shape coloured in.
void filled(Sketch& s, const Shape& shape, Ink outline, Ink fill, double gap = kCrayonGap) {
  // Outline first, then colour. The fill pen is still in hand afterwards, so a caller that goes on
  // with lines has to pick its own pen again.
  s.pen(outline, kOutline);
  s.line(shape, true);
  s.pen(fill, kCrayon);
  s.fill(shape, gap);
}

void filledCircle(Sketch& s, Point centre, double radius, Ink outline, Ink fill, double gap = kCrayonGap) {
  s.pen(outline, kOutline);
  s.circle(centre, radius);
  s.pen(fill, kCrayon);
  s.fillCircle(centre, radius, gap);
}

void dot(Sketch& s, Point centre, double radius, Ink ink) {
  // This replaces the caller's pen too, which is why sun and starShape set the pen again between
  // the eyes and the smile.
  s.pen(ink, 8);
  s.circle(centre, radius);
}

Shape join(std::initializer_list<Shape> parts) {
  // Points are appended unchanged: a part that ends away from the next one's start is linked to it
  // by a straight stroke, and a shared end point appears twice. The parts must therefore follow
  // each other in one direction round the outline.
  Shape out;
  for (const Shape& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

Shape star(Point centre, double outer, double inner) {
  // Ten corners, 36 degrees apart, alternate between the two radii. The start at -90 degrees puts
  // the first tip straight up: with centre (960, 530) and outer radius 340 it lies at (960, 190).
  // The last corner doesn't return to the first, so the outline needs closing.
  Shape shape;
  for (int i = 0; i < 10; ++i) {
    const double radians = (-90 + 36.0 * i) * std::numbers::pi / 180;
    const double r = i % 2 == 0 ? outer : inner;
    shape.push_back({centre.x + r * std::cos(radians), centre.y + r * std::sin(radians)});
  }
  return shape;
}

// A wavy line of water or grass from one x to another.
void waves(Sketch& s, double left, double right, double y, double height, double length) {
  // `height` is the swing to either side of y and `length` is one full wave, sampled every 4
  // units. The house's grass, 600 to 1320 with length 60, gives 12 waves in 181 points. The phase
  // starts at `left`, so rows with different left ends don't line up. The caller sets the pen.
  Shape wave;
  for (double x = left; x <= right; x += 4) {
    wave.push_back({x, y + height * std::sin((x - left) / length * 2 * std::numbers::pi)});
  }
  s.line(wave);
}

void sparkle(Sketch& s, Point centre, double size) {
  // Two crossing strokes, each twice `size` long, in whatever pen the caller has set.
  s.line({{centre.x - size, centre.y}, {centre.x + size, centre.y}});
  s.line({{centre.x, centre.y - size}, {centre.x, centre.y + size}});
}

void house(Sketch& s) {
  const Shape walls = rectangle(700, 450, 1220, 850);
  const Shape roof = {{660, 460}, {960, 210}, {1260, 460}};
  // The walls are outlined but not coloured, so they don't go through filled.
  s.pen(kInk, kOutline);
  s.line(walls, true);
  filled(s, roof, kInk, kRed);
  // The chimney's lower corners follow the roof's right slope, which passes y 318 at x 1090 and y
  // 377 at x 1160. Moving the roof or the chimney means working out 320 and 380 again.
  filled(s, {{1090, 320}, {1090, 230}, {1160, 230}, {1160, 380}}, kInk, kDarkRed, kFineGap);
  filled(s, rectangle(900, 650, 1020, 850), kInk, kBrown, kFineGap);
  dot(s, {1000, 760}, 8, kYellow);
  // Each window stands 40 from the door, which spans 900 to 1020: the left one ends at 860 and the
  // right one starts at 1060.
  for (const double left : {760.0, 1060.0}) {
    filled(s, rectangle(left, 520, left + 100, 610), kInk, kLightBlue, kFineGap);
    s.pen(kInk, 5);
    s.line({{left + 50, 520}, {left + 50, 610}});
    s.line({{left, 565}, {left + 100, 565}});
  }
  s.pen(kGrey, 8);
  s.curve({1125, 215}, {1080, 170}, {1190, 150}, {1150, 110});
  s.curve({1160, 120}, {1130, 90}, {1210, 80}, {1200, 70});
  s.pen(kGreen, 9);
  waves(s, 600, 1320, 870, 8, 60);
}

void sun(Sketch& s) {
  const Point c = {960, 500};
  filledCircle(s, c, 170, kOrange, kYellow, 22);
  s.pen(kOrange, 9);
  // Twelve rays, 30 degrees apart, start at 205 to leave a gap of 35 round the disc of radius 170.
  // Even ones reach 320 and odd ones 280, so long and short take turns.
  for (int i = 0; i < 12; ++i) {
    const double radians = i * 30 * std::numbers::pi / 180;
    const double outer = i % 2 == 0 ? 320 : 280;
    s.line({{c.x + 205 * std::cos(radians), c.y + 205 * std::sin(radians)},
            {c.x + outer * std::cos(radians), c.y + outer * std::sin(radians)}});
  }
  dot(s, {900, 460}, 14, kInk);
  dot(s, {1020, 460}, 14, kInk);
  s.pen(kInk, 6);
  s.arc({960, 520}, 70, 50, 20, 160);
}

void tree(Sketch& s) {
  filled(s, rectangle(910, 600, 1010, 900), kInk, kBrown, kFineGap);
  // The crown reaches down to y 640 while the trunk begins at 600, so the overlap of 40 leaves no
  // gap between them.
  filledCircle(s, {960, 420}, 220, kDarkGreen, kGreen);
  for (const Point apple :
       {Point{870, 360}, Point{1040, 320}, Point{1010, 480}, Point{830, 500}, Point{1110, 450}}) {
    filledCircle(s, apple, 22, kDarkRed, kRed, 12);
  }
  s.pen(kGreen, 9);
  waves(s, 640, 1280, 910, 10, 50);
}

void fish(Sketch& s) {
  // A full turn ends where it began, so this outline is drawn without asking line to close it. The
  // body's right edge is at 1170, and the tail starts at 1160 to overlap it.
  const Shape body = ellipsePath({920, 520}, 250, 140, 0, 360);
  const Shape tail = {{1160, 520}, {1360, 380}, {1360, 660}};
  s.pen(kInk, kOutline);
  s.line(body);
  s.pen(kOrange, kCrayon);
  s.fill(body, kCrayonGap);
  filled(s, tail, kInk, kOrange, kFineGap);
  s.pen(kInk, kOutline);
  // Both ends of the fin lie within about 2 units of the body's outline, which passes y 384 at x
  // 860 and y 397 at x 1040.
  s.curve({860, 382}, {900, 300}, {1000, 300}, {1040, 395});
  s.pen(kDarkRed, 8);
  s.arc({1000, 520}, 60, 110, -80, 80);
  s.arc({1080, 520}, 50, 90, -75, 75);
  s.pen(kInk, 6);
  s.circle({760, 480}, 26);
  dot(s, {765, 480}, 8, kInk);
  s.arc({700, 560}, 40, 25, 300, 360);
  s.pen(kBlue, 6);
  s.circle({610, 380}, 18);
  s.circle({575, 300}, 24);
  s.circle({610, 210}, 14);
  waves(s, 520, 1400, 820, 14, 120);
  waves(s, 560, 1360, 880, 14, 120);
}

void cat(Sketch& s) {
  const Point head = {960, 580};
  s.pen(kInk, kOutline);
  s.circle(head, 220);
  // The ears are left open at the base because the head's circle closes them. (790, 440) is 220
  // from the head's centre, which is the head's radius.
  s.line({{790, 440}, {790, 210}, {920, 370}});
  s.line({{1130, 440}, {1130, 210}, {1000, 370}});
  s.pen(kOrange, kCrayon);
  s.fillCircle(head, 220, kCrayonGap);
  s.pen(kPink, 9);
  s.fill({{805, 400}, {805, 270}, {885, 370}}, 14);
  s.fill({{1115, 400}, {1115, 270}, {1035, 370}}, 14);
  // Each eye changes the pen three times: a dark rim, the green iris filled inside it, then the
  // slit of the pupil, which has to come after the green to stay visible.
  for (const double x : {870.0, 1050.0}) {
    s.pen(kInk, 6);
    s.arc({x, 540}, 34, 46, 0, 360);
    s.pen(kGreen, 8);
    s.fill(ellipsePath({x, 540}, 34, 46, 0, 360), 14);
    s.pen(kInk, 8);
    s.line({{x, 510}, {x, 570}});
  }
  filled(s, {{935, 630}, {985, 630}, {960, 660}}, kInk, kPink, 10);
  s.pen(kInk, 6);
  s.curve({960, 660}, {960, 700}, {910, 710}, {890, 680});
  s.curve({960, 660}, {960, 700}, {1010, 710}, {1030, 680});
  s.pen(kInk, 4);
  // Whiskers fan out from one point on each cheek; the factor 1.5 spreads their outer ends to y
  // 610, 655 and 700.
  for (const double dy : {-20.0, 10.0, 40.0}) {
    s.line({{860, 650}, {690, 640 + dy * 1.5}});
    s.line({{1060, 650}, {1230, 640 + dy * 1.5}});
  }
}

void car(Sketch& s) {
  filled(s, {{600, 520}, {1320, 520}, {1340, 700}, {580, 700}}, kInk, kRed);
  s.pen(kInk, kOutline);
  // The cabin has no line along its base, since the top edge of the body at y 520 already closes
  // it. The windows end at 510, just above that edge.
  s.line({{740, 520}, {820, 380}, {1100, 380}, {1180, 520}});
  filled(s, {{780, 510}, {840, 405}, {945, 405}, {945, 510}}, kInk, kLightBlue, kFineGap);
  filled(s, {{975, 510}, {975, 405}, {1080, 405}, {1140, 510}}, kInk, kLightBlue, kFineGap);
  for (const double x : {770.0, 1150.0}) {
    // The hub follows the tyre so that the dark fill doesn't run over it.
    filledCircle(s, {x, 710}, 80, kInk, kInk, 22);
    filledCircle(s, {x, 710}, 30, kGrey, kLightGrey, 12);
  }
  filledCircle(s, {1305, 580}, 20, kOrange, kYellow, 10);
  s.pen(kGrey, 8);
  s.line({{500, 800}, {1420, 800}});
}

void boat(Sketch& s) {
  filled(s, {{580, 640}, {1340, 640}, {1200, 800}, {720, 800}}, kInk, kBrown);
  s.pen(kInk, 8);
  s.line({{960, 640}, {960, 200}});
  // The sails keep 25 clear of the mast at x 960 on both sides, with upright edges at 985 and 935.
  filled(s, {{985, 230}, {985, 610}, {1260, 610}}, kInk, kRed);
  filled(s, {{935, 280}, {935, 610}, {730, 610}}, kInk, kYellow);
  filled(s, {{965, 200}, {1050, 225}, {965, 250}}, kInk, kBlue, 12);
  s.pen(kBlue, 8);
  waves(s, 520, 1400, 830, 12, 110);
  waves(s, 560, 1360, 890, 12, 110);
  waves(s, 620, 1300, 950, 12, 110);
}

void umbrella(Sketch& s) {
  const Shape top = ellipsePath({960, 480}, 400, 300, 180, 360);
  s.pen(kInk, kOutline);
  s.line(top);
  // Four scallops of half width 100, centred at 660, 860, 1060 and 1260, together span 560 to
  // 1360, exactly the width of the canopy.
  for (int i = 0; i < 4; ++i) s.arc({660.0 + 200 * i, 480}, 100, 40, 180, 360);
  s.pen(kPurple, kCrayon);
  // Both edges run left to right. Each pair given to fillBetween in these drawings runs the same
  // way, and a new pair should keep to that.
  s.fillBetween(top, {{570, 470}, {1350, 470}}, 9);
  s.pen(kInk, 5);
  // The ribs start at the canopy's top, 480 - 300 = 180, and end where neighbouring scallops meet.
  // The middle one comes out straight, as all its x values are 960.
  for (const double x : {760.0, 960.0, 1160.0}) s.curve({960, 180}, {(x + 960) / 2, 260}, {x, 380}, {x, 480});
  s.pen(kInk, 9);
  s.line({{960, 480}, {960, 830}});
  s.pen(kBrown, 10);
  s.arc({910, 830}, 50, 50, 0, 180);
  s.pen(kBlue, 6);
  for (int i = 0; i < 9; ++i) {
    const double x = 520 + 110 * i;
    const double y = 560 + (i % 3) * 90;
    // Leaves out the drop at x 960 (i = 4), which would fall on the handle, so eight of the nine
    // are drawn.
    if (x > 880 && x < 1040) continue;
    s.line({{x, y}, {x - 15, y + 50}});
  }
}

void heart(Sketch& s) {
  Shape shape;
  // Stops one step short of the full turn because the outline is closed when it is drawn. The
  // curve starts in the notch at (960, 400), and i = 90 gives the lower tip at (960, 840).
  for (int i = 0; i < 180; ++i) {
    const double t = 2 * std::numbers::pi * i / 180;
    const double x = 16 * std::pow(std::sin(t), 3);
    // The formula has y growing upward; the minus turns the heart the right way up on the page.
    const double y = -(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t));
    shape.push_back({960 + 20 * x, 500 + 20 * y});
  }
  s.pen(kDarkRed, 8);
  s.line(shape, true);
  s.pen(kRed, kCrayon);
  s.fill(shape, 22);
  s.pen(kPink, 9);
  s.arc({800, 400}, 60, 70, 200, 290);
  s.pen(kPink, 6);
  sparkle(s, {1350, 300}, 30);
  sparkle(s, {560, 700}, 25);
}

void starShape(Sketch& s) {
  const Shape shape = star({960, 530}, 340, 140);
  filled(s, shape, kOrange, kYellow, 22);
  dot(s, {910, 500}, 12, kInk);
  dot(s, {1010, 500}, 12, kInk);
  s.pen(kInk, 6);
  s.arc({960, 550}, 45, 30, 20, 160);
  s.pen(kGold, 6);
  sparkle(s, {600, 250}, 30);
  sparkle(s, {1340, 780}, 35);
  sparkle(s, {1380, 260}, 22);
}

void iceCream(Sketch& s) {
  filled(s, {{800, 470}, {1120, 470}, {960, 920}}, kBrown, kTan, 22);
  s.pen(kBrown, 5);
  // Waffle lines run from the cone's top edge to the opposite slanted side, parallel to the other
  // side. For k = 1, u is 0.75, and the first line goes from (880, 470) to (1000, 807.5). Dividing
  // by 4.0 matters: whole-number division would make u 1 each time and send all the lines to the
  // tip.
  for (int k = 1; k <= 3; ++k) {
    const double u = 1 - k / 4.0;
    s.line({{800 + 80.0 * k, 470}, {1120 - 160 * u, 470 + 450 * u}});
    s.line({{1120 - 80.0 * k, 470}, {800 + 160 * u, 470 + 450 * u}});
  }
  // Each scoop overlaps the one below: the lower one's top is at y 240 and the upper one's bottom
  // is at 335.
  filledCircle(s, {960, 390}, 150, kDarkRed, kPink);
  filledCircle(s, {960, 230}, 105, kDarkGreen, kMint);
  filledCircle(s, {960, 105}, 30, kDarkRed, kRed, 10);
  s.pen(kDarkGreen, 5);
  s.curve({960, 75}, {965, 60}, {985, 62}, {1000, 64});
}

void snowman(Sketch& s) {
  const Ink outline = {0.2, 0.3, 0.5};
  // The three balls overlap slightly, by 30 between the lower two and by 10 below the head, so the
  // figure holds together. The scarf and buttons come later because they lie on top of the balls.
  filledCircle(s, {960, 760}, 170, outline, kIce);
  filledCircle(s, {960, 500}, 120, outline, kIce);
  filledCircle(s, {960, 300}, 90, outline, kIce);
  s.pen(kInk, 10);
  s.line({{850, 215}, {1070, 215}});
  filled(s, rectangle(890, 110, 1030, 210), kInk, kInk, 16);
  dot(s, {925, 285}, 10, kInk);
  dot(s, {995, 285}, 10, kInk);
  filled(s, {{960, 305}, {1050, 322}, {960, 332}}, kOrange, kOrange, 8);
  s.pen(kRed, 14);
  s.curve({870, 388}, {920, 410}, {1000, 410}, {1050, 388});
  s.line({{1010, 400}, {1035, 470}});
  for (const double y : {460.0, 520.0, 580.0, 720.0, 800.0}) dot(s, {960, y}, 11, kInk);
  s.pen(kBrown, 8);
  s.line({{855, 480}, {700, 380}});
  s.line({{740, 405}, {720, 350}});
  s.line({{1065, 480}, {1220, 380}});
  s.line({{1180, 405}, {1200, 350}});
  s.pen(kLightBlue, 6);
  for (const Point flake :
       {Point{640, 200}, Point{1300, 180}, Point{1380, 560}, Point{560, 620}, Point{700, 900}}) {
    sparkle(s, flake, 16);
  }
}

void flower(Sketch& s) {
  s.pen(kGreen, 10);
  // The stem goes first because the petals and the flower's middle cover its upper end.
  s.curve({960, 470}, {930, 620}, {1000, 760}, {960, 950});
  const Shape leafTop = bezierPath({965, 760}, {1020, 660}, {1100, 650}, {1160, 680});
  const Shape leafBottom = bezierPath({965, 760}, {1050, 760}, {1120, 730}, {1160, 680});
  s.pen(kDarkGreen, 6);
  s.line(leafTop);
  s.line(leafBottom);
  s.pen(kGreen, 9);
  // Both leaf edges start at the stem and end at the tip (1160, 680), so they meet at both ends.
  s.fillBetween(leafTop, leafBottom, 3);
  for (int i = 0; i < 8; ++i) {
    const double radians = i * 45 * std::numbers::pi / 180;
    // Neighbouring petal centres are about 92 apart, less than two radii of 62, so the petals
    // overlap. Their inner edges come within 58 of the centre, and the yellow disc of radius 68
    // drawn next covers those.
    filledCircle(s, {960 + 120 * std::cos(radians), 360 + 120 * std::sin(radians)}, 62, kDarkRed, kPink, 22);
  }
  filledCircle(s, {960, 360}, 68, kOrange, kYellow, 18);
  s.pen(kGreen, 8);
  waves(s, 700, 1220, 960, 10, 40);
}

void key(Sketch& s) {
  const Point ring = {700, 500};
  s.pen(kInk, 8);
  s.circle(ring, 140);
  s.circle(ring, 55);
  s.pen(kGold, kCrayon);
  // Only the band between the two circles is coloured, which leaves the hole of the ring empty.
  s.fillBetween(ellipsePath(ring, 140, 140, 0, 360), ellipsePath(ring, 55, 55, 0, 360), 3);
  // The shaft starts at 838, 2 inside the ring's right edge at 840. Both teeth start at 530, the
  // shaft's lower edge.
  filled(s, rectangle(838, 470, 1380, 530), kInk, kGold, 14);
  filled(s, rectangle(1250, 530, 1310, 630), kInk, kGold, 14);
  filled(s, rectangle(1150, 530, 1200, 595), kInk, kGold, 14);
  s.pen(kCream, 6);
  s.arc(ring, 110, 110, 200, 250);
}

void cup(Sketch& s) {
  filled(s, {{760, 400}, {1140, 400}, {1100, 780}, {800, 780}}, kInk, kBlue);
  s.pen(kInk, kOutline);
  // The rim's half width of 190 round x 950 meets the top corners of the cup at 760 and 1140, so
  // the two must change together.
  s.arc({950, 400}, 190, 30, 0, 360);
  s.pen(kBrown, 8);
  s.arc({950, 400}, 160, 18, 0, 180);
  s.pen(kInk, 12);
  s.arc({1125, 570}, 90, 100, -75, 75);
  s.pen(kGrey, kOutline);
  s.arc({950, 800}, 300, 50, 0, 360);
  s.pen(kLightGrey, 9);
  s.fill(ellipsePath({950, 800}, 300, 50, 0, 360), 18);
  s.pen(kGrey, 7);
  // Pulling one control point left and the other right by 40 bends each wisp of steam into an S.
  for (const double x : {870.0, 960.0, 1050.0}) s.curve({x, 350}, {x - 40, 300}, {x + 40, 250}, {x, 180});
  s.pen(kRed, 8);
  s.curve({950, 560}, {900, 500}, {860, 580}, {950, 640});
  s.curve({950, 560}, {1000, 500}, {1040, 580}, {950, 640});
}

void apple(Sketch& s) {
  // Each curve starts where the one before ended, and the last returns to the dip at (960, 330).
  // That closes the outline, so line isn't asked to.
  const Shape body = join({bezierPath({960, 330}, {1080, 230}, {1280, 300}, {1260, 520}),
                           bezierPath({1260, 520}, {1240, 760}, {1080, 860}, {960, 820}),
                           bezierPath({960, 820}, {840, 860}, {680, 760}, {660, 520}),
                           bezierPath({660, 520}, {640, 300}, {840, 230}, {960, 330})});
  s.pen(kDarkRed, 8);
  s.line(body);
  s.pen(kRed, kCrayon);
  s.fill(body, kCrayonGap);
  s.pen(kBrown, 11);
  s.curve({960, 340}, {950, 290}, {955, 240}, {980, 200});
  const Shape leafTop = bezierPath({975, 260}, {1010, 190}, {1080, 180}, {1120, 200});
  const Shape leafBottom = bezierPath({975, 260}, {1040, 270}, {1100, 240}, {1120, 200});
  s.pen(kDarkGreen, 6);
  s.line(leafTop);
  s.line(leafBottom);
  s.pen(kGreen, 8);
  s.fillBetween(leafTop, leafBottom, 2);
  s.pen(kPink, 9);
  s.arc({800, 500}, 60, 110, 190, 250);
}

void balloon(Sketch& s) {
  filledCircle(s, {1260, 500}, 110, kBlue, kLightBlue, 22);
  s.pen(kInk, 4);
  s.curve({1260, 615}, {1230, 720}, {1100, 800}, {990, 960});
  const Shape body = ellipsePath({920, 380}, 210, 260, 0, 360);
  s.pen(kDarkRed, kOutline);
  s.line(body);
  s.pen(kRed, kCrayon);
  s.fill(body, kCrayonGap);
  // The knot's tip touches the lowest point of the balloon, 380 + 260 = 640, and its string hangs
  // from the knot's base at 665.
  filled(s, {{900, 665}, {940, 665}, {920, 640}}, kDarkRed, kRed, 8);
  s.pen(kInk, 4);
  s.curve({920, 665}, {980, 760}, {860, 860}, {980, 960});
  s.pen(kPink, 10);
  s.arc({840, 300}, 60, 100, 190, 260);
}

void rocket(Sketch& s) {
  // Runs from the nose down the right side, across the flat base and back up to the nose. The two
  // bare points in the middle give the straight sides and the base, and the outline closes itself.
  const Shape body = join({bezierPath({960, 110}, {1030, 170}, {1060, 240}, {1060, 320}),
                           {{1060, 700}, {860, 700}},
                           bezierPath({860, 320}, {860, 240}, {890, 170}, {960, 110})});
  s.pen(kInk, 8);
  s.line(body);
  s.pen(kLightGrey, kCrayon);
  s.fill(body, 22);
  s.pen(kRed, kCrayon);
  s.fill(bezierPath({960, 120}, {1020, 170}, {1045, 230}, {1050, 290}), 20);
  s.fillBetween(bezierPath({875, 290}, {880, 220}, {905, 170}, {960, 125}),
                bezierPath({1045, 290}, {1040, 220}, {1015, 170}, {960, 125}), 4);
  filledCircle(s, {960, 420}, 55, kInk, kBlue, 16);
  filled(s, {{860, 560}, {760, 770}, {860, 700}}, kInk, kRed, 14);
  filled(s, {{1060, 560}, {1160, 770}, {1060, 700}}, kInk, kRed, 14);
  // The flame starts at y 712, just below the base at 700, and the smaller yellow one comes after
  // it so as to lie inside the orange.
  filled(s, {{890, 712}, {960, 930}, {1030, 712}}, kOrange, kOrange, 18);
  s.pen(kYellow, 9);
  s.fill({{920, 715}, {960, 860}, {1000, 715}}, 14);
  s.pen(kGold, 6);
  sparkle(s, {620, 250}, 25);
  sparkle(s, {1320, 360}, 30);
  sparkle(s, {700, 700}, 20);
  sparkle(s, {1300, 820}, 22);
}

void clock(Sketch& s) {
  const Point c = {960, 560};
  s.pen(kInk, 9);
  s.circle(c, 290);
  s.pen(kRed, kCrayon);
  s.fillBetween(ellipsePath(c, 290, 290, 0, 360), ellipsePath(c, 245, 245, 0, 360), 2);
  s.pen(kInk, 6);
  s.circle(c, 245);
  for (int i = 0; i < 12; ++i) {
    const double radians = i * 30 * std::numbers::pi / 180;
    // i = 0 points to three o'clock, and each third mark is a quarter of the dial, drawn longer
    // and thicker. All marks end at 232, inside the inner ring of 245.
    const double inner = i % 3 == 0 ? 190 : 210;
    s.pen(kInk, i % 3 == 0 ? 9 : 6);
    s.line({{c.x + inner * std::cos(radians), c.y + inner * std::sin(radians)},
            {c.x + 232 * std::cos(radians), c.y + 232 * std::sin(radians)}});
  }
  s.pen(kInk, 11);
  // The short hand is about 128 long and the minute hand about 219, which sets the clock to a few
  // minutes past ten.
  s.line({c, {860, 480}});
  s.pen(kBlue, 7);
  s.line({c, {1110, 400}});
  dot(s, c, 14, kRed);
  // The half ellipse is open at the bottom; filled closes it with a straight stroke, which makes
  // the flat base of the bell.
  filled(s, ellipsePath({740, 250}, 90, 60, 180, 360), kInk, kRed, 16);
  filled(s, ellipsePath({1180, 250}, 90, 60, 180, 360), kInk, kRed, 16);
  s.pen(kBrown, 9);
  s.line({{780, 800}, {720, 900}});
  s.line({{1140, 800}, {1200, 900}});
}

void kite(Sketch& s) {
  const Point top = {960, 150};
  const Point right = {1200, 400};
  const Point bottom = {960, 740};
  const Point left = {720, 400};
  const Point middle = {960, 400};
  s.pen(kInk, kOutline);
  s.line({top, right, bottom, left}, true);
  s.pen(kRed, kCrayon);
  // Four triangles meet in the middle, and panels opposite each other share a colour. The frame
  // and cross lines are thus separate strokes, the cross coming after the fill.
  s.fill({top, middle, left}, 18);
  s.fill({middle, right, bottom}, 18);
  s.pen(kBlue, kCrayon);
  s.fill({top, right, middle}, 18);
  s.fill({left, middle, bottom}, 18);
  s.pen(kInk, 5);
  s.line({top, bottom});
  s.line({left, right});
  s.pen(kInk, 4);
  const Shape tail = bezierPath(bottom, {1060, 820}, {800, 880}, {760, 990});
  s.line(tail);
  // Bows along the tail, a quarter of its length apart.
  constexpr std::size_t kBowSpacing = 24;
  const Ink bows[] = {kYellow, kGreen, kOrange};
  for (std::size_t i = 0; i < std::size(bows); ++i) {
    // Reads points 24, 48 and 72, so the path from bezierPath must have at least 73. If its number
    // of points changes, the spacing has to follow, as must any bow added to the list.
    const Point at = tail[kBowSpacing * (i + 1)];
    s.pen(bows[i], 8);
    s.line({at, {at.x - 35, at.y - 22}, {at.x - 35, at.y + 22}}, true);
    s.line({at, {at.x + 35, at.y - 22}, {at.x + 35, at.y + 22}}, true);
  }
}

void moon(Sketch& s) {
  const Shape outer = ellipsePath({960, 520}, 300, 300, 60, 300);
  // The inner arc must pass through the tips of the outer one. Its tip lies at 60 degrees on the
  // radius of 300, about (1110, 780), which is (-100, 260) from the inner centre (1210, 520). That
  // gives a radius of about 278.6 and an angle of about 111 degrees, and 360 - tip is the mirrored
  // upper tip.
  const double innerRadius = std::hypot(100.0, 260.0);
  const double tip = std::atan2(260.0, -100.0) * 180 / std::numbers::pi;
  const Shape inner = ellipsePath({1210, 520}, innerRadius, innerRadius, tip, 360 - tip);
  s.pen(kOrange, 8);
  s.line(outer);
  s.line(inner);
  s.pen(kYellow, kCrayon);
  // Both arcs run from the lower tip round the left side to the upper one, so the colour stays
  // within the crescent.
  s.fillBetween(outer, inner, 8);
  dot(s, {790, 450}, 12, kInk);
  s.pen(kInk, 6);
  s.arc({790, 560}, 40, 30, 30, 150);
  for (const Point at : {Point{1350, 280}, Point{1480, 560}, Point{1320, 800}}) {
    filled(s, star(at, 50, 22), kOrange, kYellow, 14);
  }
  s.pen(kGold, 6);
  sparkle(s, {560, 220}, 20);
  sparkle(s, {1180, 180}, 18);
}

void mushroom(Sketch& s) {
  const Shape cap = ellipsePath({960, 520}, 330, 260, 180, 360);
  // The rim starts and ends at the cap's two ends, 630 and 1290, and sags between them, which
  // gives the cap a rounded lower edge.
  const Shape rim = bezierPath({630, 520}, {800, 560}, {1120, 560}, {1290, 520});
  s.pen(kInk, 8);
  s.line(cap);
  s.line(rim);
  s.pen(kRed, kCrayon);
  s.fillBetween(cap, rim, 8);
  for (const Point spot : {Point{820, 420}, Point{960, 330}, Point{1100, 420}, Point{960, 470}}) {
    filledCircle(s, spot, 38, kCream, kCream, 14);
  }
  filled(s, {{860, 545}, {840, 860}, {1080, 860}, {1060, 545}}, kInk, kTan, 22);
  s.pen(kGreen, 9);
  waves(s, 620, 1300, 880, 14, 45);
}

void rainCloud(Sketch& s) {
  // Four arcs follow the cloud clockwise from (770, 530), linked by short strokes where they don't
  // quite meet. The last runs to 450, not 90, so that it passes the right side and ends at (1170,
  // 530); the flat base then leads back to the start.
  const Shape cloud = join({ellipsePath({770, 440}, 90, 90, 90, 270),
                            ellipsePath({900, 360}, 120, 120, 200, 340),
                            ellipsePath({1060, 380}, 110, 110, 210, 350),
                            ellipsePath({1170, 450}, 80, 80, 250, 450),
                            {{1170, 530}, {770, 530}}});
  s.pen(kInk, kOutline);
  s.line(cloud);
  s.pen(kGrey, kCrayon);
  s.fill(cloud, 22);
  s.pen(kBlue, 7);
  for (int i = 0; i < 10; ++i) {
    // Ten drops, 50 apart, cycle through the starting heights 580, 650 and 720 so that they don't
    // form a row.
    const double x = 740 + 50 * i;
    const double y = 580 + (i % 3) * 70;
    s.line({{x, y}, {x - 18, y + 55}});
  }
  filled(s, {{1000, 540}, {940, 700}, {1000, 700}, {950, 860}, {1080, 660}, {1015, 660}, {1060, 540}},
         kOrange, kYellow, 12);
}

void guitar(Sketch& s) {
  // Degrees at which the two circles cross, worked out from radii 190 and 140 and centres 240
  // apart: the crossing lies about 154.4 above the lower centre, and asin(154.4 / 190) is about
  // 54.4; for the upper circle asin(85.6 / 140) is about 37.7. Changing a centre or radius means
  // working out both again, or the waist no longer joins.
  const double intersection = 54.4;
  const double upperAngle = 37.7;
  const Shape body = join({ellipsePath({960, 720}, 190, 190, -intersection, 180 + intersection),
                           ellipsePath({960, 480}, 140, 140, 180 - upperAngle, 360 + upperAngle)});
  s.pen(kInk, 8);
  s.line(body, true);
  s.pen(kOrange, kCrayon);
  s.fill(body, kCrayonGap);
  filledCircle(s, {960, 600}, 55, kInk, kInk, 16);
  filled(s, rectangle(932, 130, 988, 345), kInk, kBrown, 14);
  filled(s, rectangle(915, 70, 1005, 130), kInk, kInk, 14);
  filled(s, rectangle(895, 745, 1025, 770), kInk, kBrown, 8);
  s.pen(kLightGrey, 4);
  // The strings come last, over the hole, neck and bridge. They run from the head at y 100 to 757,
  // in the middle of the bridge.
  for (const double x : {942.0, 954.0, 966.0, 978.0}) s.line({{x, 100}, {x, 757}});
}

// A row of the table below. The class in entry.hpp has the same name in the enclosing namespace,
// so including that header here would make the name ambiguous in the constructor.
struct Entry {
  const char* word;
  const char* group;
  const char* description;
  int letter;
  void (*draw)(Sketch&);
};

// The letter position counts the blank in two-word entries: 5 in ICE CREAM is the second C, and 8
// in RAIN CLOUD is the O. It has to stay within the word and off the blank.
constexpr Entry kEntries[] = {
    {"HOUSE", "Building", "A home with a roof, a door and windows", 1, house},
    {"SUN", "Sky", "It shines warm and bright in the day sky", 1, sun},
    {"TREE", "Nature", "It grows tall with a trunk and green leaves", 2, tree},
    {"FISH", "Animal", "It swims in water and breathes with gills", 1, fish},
    {"CAT", "Animal", "A furry pet that purrs and chases mice", 3, cat},
    {"CAR", "Vehicle", "It has four wheels and drives on roads", 1, car},
    {"BOAT", "Vehicle", "It floats on water and carries people", 2, boat},
    {"UMBRELLA", "Object", "You open it over your head when it rains", 4, umbrella},
    {"HEART", "Symbol", "A shape that stands for love and care", 3, heart},
    {"STAR", "Sky", "It twinkles in the night sky far away", 1, starShape},
    {"ICE CREAM", "Food", "A cold sweet treat served in a crunchy cone", 5, iceCream},
    {"SNOWMAN", "Winter", "Built from snow balls, with a carrot nose", 5, snowman},
    {"FLOWER", "Nature", "It blooms with colourful petals in spring", 2, flower},
    {"KEY", "Object", "You turn it in a lock to open a door", 1, key},
    {"CUP", "Kitchen", "You drink hot tea or coffee from it", 3, cup},
    {"APPLE", "Food", "A crunchy fruit that keeps the doctor away", 1, apple},
    {"BALLOON", "Party", "Filled with air, it floats on a string", 4, balloon},
    {"ROCKET", "Space", "It blasts off into space with fire below", 3, rocket},
    {"CLOCK", "Object", "It tells you the time with its two hands", 5, clock},
    {"KITE", "Toy", "It flies high in the wind on a long string", 1, kite},
    {"MOON", "Sky", "It lights up the night and changes shape", 2, moon},
    {"MUSHROOM", "Nature", "It grows in damp woods with a round cap", 6, mushroom},
    {"RAIN CLOUD", "Weather", "A grey sky puff that drops water on you", 8, rainCloud},
    {"GUITAR", "Music", "An instrument with six strings you strum", 2, guitar},
};

}  // namespace

DrawingLibrary::DrawingLibrary() {
  for (const Entry& entry : kEntries) {
    // A new Sketch for each entry keeps one drawing's points and pen out of the next. The drawings
    // end up in table order.
    Sketch sketch;
    entry.draw(sketch);
    drawings_.push_back({entry.word, entry.group, entry.description, entry.letter, sketch.points()});
  }
}

std::string DrawingLibrary::path(const Drawing& drawing) {
  std::string name(kFolder);
  for (const char c : drawing.word) {
    // tolower is undefined for negative values, hence the cast to unsigned char first. Words that
    // differ only in case, or in a blank against a hyphen, would share a path.
    name.push_back(c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return name + ".zip";
}

std::string DrawingLibrary::archive(const Drawing& drawing) {
  // Keep the `=` here: with braces the JSON library may wrap the list in a second array. dump
  // without an indent keeps everything on the one line.
  const nlohmann::json points = drawing.points;
  return writeZip({{"drawing.txt", points.dump() + "\n"}});
}

}  // namespace varnolo::server
