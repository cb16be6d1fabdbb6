/*
 * Supplies the value types that drawing is expressed in: points, sizes, rectangles, colours and
 * affine maps. No operation changes its operands. Y grows downwards, since a rectangle's bottom is
 * its top plus its height. Colours stay straight while they are combined and are premultiplied
 * only when packed.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace varnolo {

struct Vec2 {
  float x = 0;
  float y = 0;
  friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend constexpr bool operator==(Vec2, Vec2) = default;
};

struct Size {
  float width = 0;
  float height = 0;
  friend constexpr bool operator==(Size, Size) = default;
};

struct Rect {
  float x = 0;  // left
  float y = 0;  // top
  float width = 0;
  float height = 0;

  [[nodiscard]] constexpr float right() const { return x + width; }
  [[nodiscard]] constexpr float bottom() const { return y + height; }
  // All four edges count as inside, so two touching rectangles both contain a point on their
  // shared edge, and one of zero width still contains points on its line although empty() is true.
  [[nodiscard]] constexpr bool contains(Vec2 p) const {
    return p.x >= x && p.y >= y && p.x <= right() && p.y <= bottom();
  }
  [[nodiscard]] constexpr bool empty() const { return width <= 0 || height <= 0; }
  friend constexpr bool operator==(Rect, Rect) = default;
};

// Straight (not premultiplied) colour, each channel 0 to 1.
struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;

  // Reads 0xRRGGBB and ignores higher bits: 0xff8000 gives r 1, g 128/255 (about 0.502) and b 0.
  static constexpr Color rgb(std::uint32_t hex, float alpha = 1) {
    return {static_cast<float>((hex >> 16) & 0xff) / 255.f, static_cast<float>((hex >> 8) & 0xff) / 255.f,
            static_cast<float>(hex & 0xff) / 255.f, alpha};
  }
  [[nodiscard]] constexpr Color modulate(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Packs as premultiplied RGBA8, the form the renderer's vertices carry.
  [[nodiscard]] std::uint32_t premultiplied() const {
    auto byte = [](float v) {
      return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
    };
    // Red takes the lowest byte, alpha the highest. White at alpha 0.5 gives 127.5 per channel,
    // which lround takes to 128, so the result is 0x80808080.
    return byte(r * a) | (byte(g * a) << 8) | (byte(b * a) << 16) | (byte(a) << 24);
  }
  friend constexpr bool operator==(Color, Color) = default;
};

// A 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static Affine scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine rotate(float degrees) {
    const float r = degrees * 3.14159265358979f / 180.f;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
  }
  // (*this) applied after `o`.
  [[nodiscard]] Affine operator*(const Affine& o) const {
    // translate(10, 0) * scale(2, 2) takes (1, 1) to (12, 2); swapped, the shift is scaled too and
    // the result is (22, 2).
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  [[nodiscard]] Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  [[nodiscard]] Affine inverse() const {
    const float det = a * d - b * c;
    // A map that flattens the plane has no inverse; the all-zero map returned instead sends every
    // point to (0, 0).
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    const float id = 1.f / det;
    return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
  }
};

}  // namespace varnolo
