#pragma once

#include <string_view>

#include "platform/geometry.hpp"

// The look of the cards the desktop draws for the phone-only stand-ins (the account picker, the video): the
// game's sketchbook palette, warm paper, dark ink and a few accents, in the game's lettering.
namespace varnolo::app::standin_look {

inline constexpr Color kPaper = Color::rgb(0xf7ecd2);
inline constexpr Color kPaperDark = Color::rgb(0xe6d3a8);
inline constexpr Color kPaperShadow = Color::rgb(0xc4a97a);
inline constexpr Color kPaperLight = Color::rgb(0xfffaf0);
inline constexpr Color kInk = Color::rgb(0x2a1c12);
inline constexpr Color kInkSoft = Color::rgb(0x5a4634);
inline constexpr Color kTeal = Color::rgb(0x26a89a);
inline constexpr Color kTealDark = Color::rgb(0x16746a);
inline constexpr Color kBlue = Color::rgb(0x3488d4);
inline constexpr Color kBlueDark = Color::rgb(0x225d9a);
inline constexpr Color kHeartRed = Color::rgb(0xd8343f);

inline constexpr std::string_view kTitleFont = "CHANGA-EXTRABOLD";
inline constexpr std::string_view kLabelFont = "CHANGA-SEMIBOLD";

}  // namespace varnolo::app::standin_look
