#pragma once

#include "platform/geometry.hpp"

namespace varnolo::engine::widget_style {

// The sketchbook colours of the widgets that draw themselves, taken from the game's palette.
inline constexpr Color kPaper = Color::rgb(0xf7ecd2);
inline constexpr Color kPaperDark = Color::rgb(0xe6d3a8);
inline constexpr Color kPaperShadow = Color::rgb(0xc4a97a);
inline constexpr Color kInk = Color::rgb(0x2a1c12);
inline constexpr Color kInkSoft = Color::rgb(0x6b5340);
inline constexpr Color kAccent = Color::rgb(0xd93636);

inline constexpr float kCornerRadius = 24;
inline constexpr float kOutlineWidth = 4;
// A shadow falls down and right, as from a lamp at the top left of the page.
inline constexpr Vec2 kShadowOffset{6, 10};
inline constexpr float kShadowAlpha = 0.22f;

// All lettering is Changa.
inline constexpr const char* kFont = "CHANGA-SEMIBOLD";
inline constexpr const char* kBoldFont = "CHANGA-EXTRABOLD";

}  // namespace varnolo::engine::widget_style
