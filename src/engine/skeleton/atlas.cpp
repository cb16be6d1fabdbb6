/*
 * Turns atlas text into a page name and a list of regions, and loads the page picture beside the
 * file as a texture. parseAtlas works on text alone and reports faults by line number; loadAtlas
 * reads the file, adds its path to those messages and fetches the page.
 */
#include "engine/skeleton/atlas.hpp"

#include <sstream>
#include <stdexcept>

#include "engine/engine.hpp"

namespace varnolo::engine::skeleton {

namespace {

std::string trimmed(std::string_view line) {
  // Dropping '\r' lets files with Windows line ends parse alike.
  const auto first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = line.find_last_not_of(" \t\r");
  return std::string(line.substr(first, last - first + 1));
}

}  // namespace

AtlasLayout parseAtlas(std::string_view text) {
  AtlasLayout layout;
  std::size_t lineNumber = 0;
  std::size_t start = 0;
  // The last line needs no newline: `end` then becomes the text size, and the next start lies past
  // it. Text that ends in a newline yields one more empty line, which is skipped.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string line = trimmed(text.substr(start, end - start));
    start = end + 1;
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;
    // The page takes the whole trimmed line, so its name may contain spaces; a region's name ends
    // at the first one.
    if (layout.page.empty()) {
      layout.page = line;
      continue;
    }
    std::istringstream in(line);
    AtlasRegion region;
    in >> region.name >> region.pixels.x >> region.pixels.y >> region.pixels.width >> region.pixels.height;
    // Catches missing or non-numeric fields, empty rectangles and negative origins.
    if (!in || region.pixels.empty() || region.pixels.x < 0 || region.pixels.y < 0) {
      throw std::runtime_error("atlas line " + std::to_string(lineNumber) +
                               ": expected 'name x y width height'");
    }
    // A region of 40 by 20 gets the pivot 20, 10 unless the line names its own.
    region.pivot = {region.pixels.width / 2, region.pixels.height / 2};
    float px = 0, py = 0;
    if (in >> px) {
      if (!(in >> py))
        throw std::runtime_error("atlas line " + std::to_string(lineNumber) + ": pivot needs x and y");
      region.pivot = {px, py};
    }
    std::string extra;
    if (in >> extra)
      throw std::runtime_error("atlas line " + std::to_string(lineNumber) + ": unexpected '" + extra + "'");
    layout.regions.push_back(std::move(region));
  }
  // Blank or comment-only text ends up here, while a page without regions is accepted.
  if (layout.page.empty()) throw std::runtime_error("atlas names no page picture");
  return layout;
}

const AtlasRegion* Atlas::find(std::string_view name) const {
  // When names repeat, the first region in file order wins. The pointer holds only while the
  // region list is unchanged.
  for (const auto& region : layout.regions) {
    if (region.name == name) return &region;
  }
  return nullptr;
}

Atlas loadAtlas(Engine& engine, const std::filesystem::path& atlasFile) {
  const auto text = engine.files().read(atlasFile);
  if (!text) throw std::runtime_error("cannot read atlas " + atlasFile.string());
  Atlas atlas;
  try {
    atlas.layout = parseAtlas(*text);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(atlasFile.string() + ": " + e.what());
  }
  const auto pageFile = atlasFile.parent_path() / atlas.layout.page;
  atlas.page = engine.loadTexture(pageFile);
  if (!atlas.page) throw std::runtime_error("cannot load atlas page " + pageFile.string());
  return atlas;
}

}  // namespace varnolo::engine::skeleton
