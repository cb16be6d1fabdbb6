/*
 * Builds an atlas in memory from a folder of frames and gives the text and file helpers that the
 * packer uses around it. listFrames turns the folder into name and SVG pairs in byte order of the
 * names. pack renders each of them, asks layOut for places and copies the pixels onto one sheet,
 * and sheetJson then prints the rectangles that pack recorded. The frame's index is the link
 * between these steps, so the lists of frames, rasters, cells and places must keep the same order.
 * Faults in the art are thrown as PackError.
 */
#include "atlas_builder.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "pack_error.hpp"
#include "sheet_layout.hpp"
#include "svg_rasterizer.hpp"

namespace varnolo::tools::atlas {

namespace {

constexpr std::string_view kSvgExtension = ".svg";
constexpr std::string_view kUseExtension = ".use";

// The target must itself end in .svg, so a .use cannot lead to another .use and no chain or cycle
// has to be followed. With "ui/star.svg\r\n" in the file, the trimmed path is artRoot/ui/star.svg.
std::filesystem::path resolveUse(const std::filesystem::path& useFile, const std::filesystem::path& artRoot) {
  std::string line = readFile(useFile);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
  // Trailing newlines are gone by now, so one that is still here stands between two lines of text.
  if (line.empty() || line.find('\n') != std::string::npos) {
    throw PackError(fmt::format("{}: must hold one line, a path under the art folder", useFile.string()));
  }
  std::filesystem::path target = artRoot / line;
  if (target.extension() != kSvgExtension || !std::filesystem::is_regular_file(target)) {
    throw PackError(fmt::format("{}: {} is not an SVG file", useFile.string(), target.string()));
  }
  return target;
}

// Copies `frame` to (left, top) of `sheet` and repeats its outermost pixels kExtrude pixels outwards.
void blitExtruded(Raster& sheet, const Raster& frame, int left, int top) {
  // Both coordinates are clamped into the frame, which repeats edges and fills the corners with
  // the corner pixel. For a frame 10 wide and kExtrude 1, x runs from -1 to 10, and those two ends
  // read columns 0 and 9. The caller must leave kExtrude pixels of sheet on every side.
  for (int y = -kExtrude; y < frame.height + kExtrude; ++y) {
    const int fromY = std::clamp(y, 0, frame.height - 1);
    for (int x = -kExtrude; x < frame.width + kExtrude; ++x) {
      const int fromX = std::clamp(x, 0, frame.width - 1);
      sheet.at(left + x, top + y) = frame.at(fromX, fromY);
    }
  }
}

}  // namespace

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw PackError(fmt::format("{}: cannot read", file.string()));
  std::stringstream text;
  // Inserting nothing from an empty file sets the fail bit of the string stream, but str() still
  // works and gives an empty string.
  text << in.rdbuf();
  return text.str();
}

void writeFile(const std::filesystem::path& file, const std::string& data) {
  // An error here is dropped because a folder that is still missing makes the open below fail, and
  // that is reported.
  std::error_code ignored;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
  auto partial = file;
  // += appends to the name, so ui.json becomes ui.json.partial in the same folder, where a rename
  // needs no copy.
  partial += ".partial";
  {
    // The inner block closes the stream before the rename.
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << data;
    // A failed open or write leaves the stream in a failed state, so this one test covers opening,
    // writing and flushing.
    if (!out.flush()) {
      std::filesystem::remove(partial, ignored);
      throw PackError(fmt::format("{}: cannot write", file.string()));
    }
  }
  std::error_code renamed;
  std::filesystem::rename(partial, file, renamed);
  if (renamed) throw PackError(fmt::format("{}: cannot write: {}", file.string(), renamed.message()));
}

std::vector<FrameSource> listFrames(const std::filesystem::path& folder,
                                    const std::filesystem::path& artRoot) {
  std::map<std::string, FrameSource> byName;  // std::string orders by bytes, the order of the sheet data
  if (!std::filesystem::is_directory(folder)) return {};
  // The iterator's order is unspecified; the map makes the result the same on each run.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const auto& path = entry.path();
    const auto extension = path.extension();
    if (extension != kSvgExtension && extension != kUseExtension) continue;
    const std::string name = path.stem().string();
    if (name.empty()) throw PackError(fmt::format("{}: a frame needs a name", path.string()));
    const auto svg = extension == kUseExtension ? resolveUse(path, artRoot) : path;
    // emplace keeps the first entry and reports false for a second, as when star.svg and star.use
    // lie side by side.
    if (!byName.emplace(name, FrameSource{name, svg}).second) {
      throw PackError(fmt::format("{}: frame \"{}\" is given twice", folder.string(), name));
    }
  }
  std::vector<FrameSource> frames;
  frames.reserve(byName.size());
  for (auto& [name, source] : byName) frames.push_back(std::move(source));
  return frames;
}

PackedAtlas pack(const std::vector<FrameSource>& frames, const Palette& palette, std::string_view source) {
  PackedAtlas atlas;
  if (frames.empty()) {
    // PNG does not allow a side of zero, so an empty atlas still gets one pixel.
    atlas.sheet = Raster(1, 1);
    return atlas;
  }
  std::vector<Raster> rasters;
  std::vector<CellSize> cells;
  for (const auto& frame : frames) {
    const std::string file = frame.svg.string();
    rasters.push_back(rasterise(palette.substitute(readFile(frame.svg), file), file));
    // The cell holds the frame and its extruded border: a 30x20 frame asks for 32x22. With
    // kMaxSide 4096, the largest side a frame can have in an atlas is therefore 4094.
    cells.push_back({rasters.back().width + kPadding, rasters.back().height + kPadding});
  }
  const auto layout = layOut(cells, kMaxSide);
  if (!layout)
    throw PackError(
        fmt::format("{}: {} frames do not fit on a {}x{} sheet", source, frames.size(), kMaxSide, kMaxSide));

  atlas.sheet = Raster(layout->width, layout->height);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // The place is the cell's corner and the frame starts inside the border: a cell at x 32 puts
    // the frame at x 33. The recorded rectangle leaves the border out.
    const int left = layout->places[i].x + kExtrude;
    const int top = layout->places[i].y + kExtrude;
    blitExtruded(atlas.sheet, rasters[i], left, top);
    atlas.frames.push_back({frames[i].name, left, top, rasters[i].width, rasters[i].height});
  }
  return atlas;
}

std::string sheetJson(const PackedAtlas& atlas) {
  // One frame a line keeps the data readable and its changes small.
  std::string out = "{\"frames\":[";
  for (std::size_t i = 0; i < atlas.frames.size(); ++i) {
    const auto& f = atlas.frames[i];
    // The comma comes before each frame but the first, so none trails. Doubled braces print as
    // single ones, and dump() quotes and escapes the name.
    out += fmt::format("{}\n{{\"name\":{},\"x\":{},\"y\":{},\"width\":{},\"height\":{}}}", i == 0 ? "" : ",",
                       nlohmann::json(f.name).dump(), f.x, f.y, f.width, f.height);
  }
  out += fmt::format("\n],\"sheetContentWidth\":{},\"sheetContentHeight\":{}}}\n", atlas.sheet.width,
                     atlas.sheet.height);
  return out;
}

}  // namespace varnolo::tools::atlas
