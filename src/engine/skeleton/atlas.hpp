#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/texture.hpp"
#include "platform/geometry.hpp"

namespace varnolo::engine {
class Engine;
}

namespace varnolo::engine::skeleton {

// A text atlas of one page. The first non-blank line names the page picture, which lies in the atlas's
// folder; every further line is one region:
//
//   name x y width height [pivotX pivotY]
//
// in pixels of the page, from its top-left corner. The pivot is the point of the region (from the region's
// own top-left) that sits on its bone; it defaults to the centre. Blank lines and lines starting with '#' are
// skipped.
struct AtlasRegion {
  std::string name;
  Rect pixels;
  Vec2 pivot;  // pixels from the region's top-left
};

struct AtlasLayout {
  std::string page;
  std::vector<AtlasRegion> regions;
};

// Throws std::runtime_error naming the line that is broken.
[[nodiscard]] AtlasLayout parseAtlas(std::string_view text);

// A layout with its page on the graphics device.
struct Atlas {
  AtlasLayout layout;
  std::shared_ptr<Texture> page;

  [[nodiscard]] const AtlasRegion* find(std::string_view name) const;
};

// Reads the atlas file and its page through the engine. Throws std::runtime_error when either is missing or
// broken.
[[nodiscard]] Atlas loadAtlas(Engine& engine, const std::filesystem::path& atlasFile);

}  // namespace varnolo::engine::skeleton
