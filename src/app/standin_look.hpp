#pragma once

#include <string_view>

#include "engine/widgets/widget_style.hpp"
#include "platform/geometry.hpp"

// The look of the cards the desktop draws for the phone-only stand-ins (the account picker, the video): the
// widgets' sketchbook colours and lettering, and the few accents of the game's palette the cards add.
namespace varnolo::app::standin_look {

using engine::widget_style::kInk;
using engine::widget_style::kInkSoft;
using engine::widget_style::kPaper;
using engine::widget_style::kPaperDark;
using engine::widget_style::kPaperShadow;
inline constexpr Color kHeartRed = engine::widget_style::kAccent;
inline constexpr Color kPaperLight = Color::rgb(0xfffaf0);
inline constexpr Color kTeal = Color::rgb(0x26a89a);
inline constexpr Color kTealDark = Color::rgb(0x16746a);
inline constexpr Color kBlue = Color::rgb(0x3488d4);
inline constexpr Color kBlueDark = Color::rgb(0x225d9a);

inline constexpr std::string_view kTitleFont = engine::widget_style::kBoldFont;
inline constexpr std::string_view kLabelFont = engine::widget_style::kFont;

}  // namespace varnolo::app::standin_look
