#pragma once

#include <optional>
#include <span>
#include <vector>

namespace varnolo::tools::atlas {

struct CellSize {
  int width = 0;
  int height = 0;
};

struct CellPlace {
  int x = 0;
  int y = 0;
};

// Where each cell lies on the sheet, in the order the cells were given, and the sheet's tight size.
struct SheetLayout {
  int width = 0;
  int height = 0;
  std::vector<CellPlace> places;
};

// Packs the cells on a sheet no side of which passes `maxSide`, trying a range of widths and keeping the
// layout of the smallest area. Nothing when they do not fit. The same cells always give the same layout.
std::optional<SheetLayout> layOut(std::span<const CellSize> cells, int maxSide);

}  // namespace varnolo::tools::atlas
