#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/foundation/texture_manager.hpp"

namespace varnolo::game {

// Which layout a key belongs to. Keys of `Always` stand straight in the keyboard group and show in every
// layout.
enum class KeyGroup { DefaultLetter, LowerLetter, NumberSymbol, Always, Cap };

// One key of the game keyboard, relative to the keyboard's base image: `x` is the key's left edge from the
// base's left edge, `y` its centre from the base's centre.
struct KeyRecord {
  std::string_view name;   // "Q", "q", "1", "!", "CAP", "BACK", "SPACE", "emoji1" ...
  std::string_view txt;    // what the key types; empty for CAP and BACK
  std::string_view upImg;  // frames of the "keyBoard" atlas
  std::string_view downImg;
  std::string_view dynImg;  // the preview shown above the key while pressed; empty: none
  KeyGroup group;
  float x;
  float y;
};

namespace keys {
inline constexpr std::string_view kCap = "CAP";
inline constexpr std::string_view kBack = "BACK";
inline constexpr std::string_view kSpace = "SPACE";
// Rows, from the base's centre.
inline constexpr float kRow1 = -100;
inline constexpr float kRow2 = 20;
inline constexpr float kRow3 = 135;
}  // namespace keys

// The keyboard's frames besides the keys, of the "keyBoard" atlas.
namespace keyboard_frames {
inline constexpr FrameRef kBase{Atlas::KeyBoard, "Keyboardbase"};
inline constexpr FrameRef kPlate{Atlas::KeyBoard, "123base"};
inline constexpr FrameRef kNumbers{Atlas::KeyBoard, "123up"};    // both looks of the switch to numbers
inline constexpr FrameRef kLetters{Atlas::KeyBoard, "ABCdown"};  // both looks of the switch back
}  // namespace keyboard_frames

// Every key: the upper- and lower-case letters, CAP, the digits and symbols, seven emoji keys, BACK and
// SPACE.
[[nodiscard]] std::span<const KeyRecord> keyTable();
[[nodiscard]] const KeyRecord* findKey(std::string_view name);
// The keyboard's frames: the base, the switch and every key's normal, pressed and preview looks.
[[nodiscard]] std::vector<FrameRef> keyFrames();

}  // namespace varnolo::game
