#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/geometry.hpp"

namespace varnolo::game {

// One element of a drawing, read once from its text "x,y,red,green,blue,size" or a stroke marker "s"/"e".
struct DrawingPoint {
  enum class Kind {
    Dot,      // a point that is drawn
    Marker,   // breaks the stroke; nothing is drawn for it
    Invalid,  // not a text, too few fields or a number that is not finite: never drawn, never joined
  };
  Kind kind = Kind::Invalid;
  Vec2 position;
  Color color;
  float size = 0;  // the dot's radius; the joining line is twice as wide

  [[nodiscard]] static DrawingPoint parse(std::string_view text);
  // Each element of a JSON array; nothing when the value is not an array.
  [[nodiscard]] static std::optional<std::vector<DrawingPoint>> readAll(const nlohmann::json& value);
};

}  // namespace varnolo::game
