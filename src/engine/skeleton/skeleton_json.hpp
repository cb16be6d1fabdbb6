#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/skeleton/atlas.hpp"
#include "engine/skeleton/skeleton_data.hpp"

namespace varnolo::platform {
class FileSystem;
}

namespace varnolo::engine::skeleton {

// Reads our skeleton JSON (docs/skeleton-format.md has it in full). In short, y grows upwards, angles are
// degrees anticlockwise and times are seconds:
//
//   { "bones": [ { "name", "parent"?, "x"?, "y"?, "rotation"?, "scaleX"?, "scaleY"?, "length"? } ],
//     "slots": [ { "name", "bone", "attachment"?, "color"? ("rrggbbaa") } ],          // draw order, back
//     first "animations": { NAME: {
//         "bones": { BONE: { "rotate":    [ { "time", "angle", "curve"? } ],
//                            "translate": [ { "time", "x", "y", "curve"? } ],
//                            "scale":     [ { "time", "x", "y", "curve"? } ] } },
//         "slots": { SLOT: { "attachment": [ { "time", "name" (a region, or null) } ],
//                            "color":      [ { "time", "color", "curve"? } ] } } } } }
//
// A curve is "linear" (the default), "stepped" or [cx1, cy1, cx2, cy2]; it leads from its key to the next.
// Attachment names are regions of `atlas`. Positions, lengths, offsets and picture sizes are multiplied by
// `scale`. Throws std::runtime_error naming what is wrong.
[[nodiscard]] std::shared_ptr<const SkeletonData> readSkeletonData(std::string_view json, const Atlas& atlas,
                                                                   float scale);

// The same from a file; a missing file throws std::runtime_error too.
[[nodiscard]] std::shared_ptr<const SkeletonData> loadSkeletonData(platform::FileSystem& files,
                                                                   const std::filesystem::path& file,
                                                                   const Atlas& atlas, float scale);

}  // namespace varnolo::engine::skeleton
