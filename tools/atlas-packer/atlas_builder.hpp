#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "palette.hpp"
#include "raster.hpp"

namespace varnolo::tools::atlas {

// Gap between neighbouring frames; each frame's edge pixels are copied into its half of the gap, so that
// linear filtering at a frame's border samples its own colours and not a neighbour's.
inline constexpr int kPadding = 2;
inline constexpr int kExtrude = kPadding / 2;

// One frame of an atlas folder: its name (the file's stem) and the SVG that draws it.
struct FrameSource {
  std::string name;
  std::filesystem::path svg;
};

struct FrameRect {
  std::string name;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// A packed atlas: the sheet and its frames in the byte order of their names.
struct PackedAtlas {
  Raster sheet;
  std::vector<FrameRect> frames;
};

// The frames of `folder`: every <name>.svg, and every <name>.use whose one line is a path under `artRoot` of
// an SVG to reuse; sorted by name. A missing folder has no frames. Throws PackError on a name held twice or a
// bad .use.
std::vector<FrameSource> listFrames(const std::filesystem::path& folder,
                                    const std::filesystem::path& artRoot);

// Renders and packs the frames of the atlas `source` (named in errors); no frames give a 1x1 transparent
// sheet.
PackedAtlas pack(const std::vector<FrameSource>& frames, const Palette& palette, std::string_view source);

// The sheet data:
// {"frames":[{"name","x","y","width","height"},...],"sheetContentWidth","sheetContentHeight"}.
std::string sheetJson(const PackedAtlas& atlas);

// Reads a whole file; throws PackError naming it when it cannot.
std::string readFile(const std::filesystem::path& file);

// Writes a file through a temporary beside it, so that a failure leaves no output.
void writeFile(const std::filesystem::path& file, const std::string& data);

}  // namespace varnolo::tools::atlas
