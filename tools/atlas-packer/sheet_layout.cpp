/*
 * Looks for the smallest sheet by trying widths and measuring each result. layOut picks the range
 * and compares the candidates, while packAtWidth runs stb_rect_pack once for a given width, with
 * maxSide as the height limit. A width at which some cell finds no place is passed over, and
 * nothing is returned when all of them fail.
 */
#include "sheet_layout.hpp"

#include <algorithm>
#include <cstdint>
#include <tuple>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>

namespace varnolo::tools::atlas {

namespace {

// Widths tried between the widest cell and the widest useful sheet; packing a few hundred frames is quick.
constexpr int kCandidateWidths = 96;

std::optional<SheetLayout> packAtWidth(std::span<const CellSize> cells, int width, int maxSide) {
  // stb keeps pointers into this array, so it must live as long as the context; one node per pixel
  // of width lets it pack without rounding widths up.
  std::vector<stbrp_node> nodes(static_cast<std::size_t>(width));
  stbrp_context context{};
  stbrp_init_target(&context, width, maxSide, nodes.data(), width);
  std::vector<stbrp_rect> rects(cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // The id leads each rectangle back to its cell, whatever order rects is in.
    rects[i].id = static_cast<int>(i);
    rects[i].w = cells[i].width;
    rects[i].h = cells[i].height;
  }
  if (stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) != 1) return std::nullopt;
  SheetLayout layout;
  layout.places.resize(cells.size());
  for (const auto& rect : rects) {
    layout.places[static_cast<std::size_t>(rect.id)] = {rect.x, rect.y};
    layout.width = std::max(layout.width, rect.x + rect.w);
    layout.height = std::max(layout.height, rect.y + rect.h);
  }
  return layout;
}

}  // namespace

std::optional<SheetLayout> layOut(std::span<const CellSize> cells, int maxSide) {
  int widest = 1;
  std::int64_t totalWidth = 0;
  for (const auto& cell : cells) {
    // Such a cell fits at no width, and this check also keeps widest within maxSide for the clamp
    // below.
    if (cell.width > maxSide || cell.height > maxSide) return std::nullopt;
    widest = std::max(widest, cell.width);
    totalWidth += cell.width;
  }
  const int narrowest = widest;
  // At the sum of all widths the cells fit in one row, so a broader sheet gains nothing.
  const int broadest = static_cast<int>(std::clamp<std::int64_t>(totalWidth, narrowest, maxSide));

  std::optional<SheetLayout> best;
  auto area = [](const SheetLayout& l) { return static_cast<std::int64_t>(l.width) * l.height; };
  for (int step = 0; step <= kCandidateWidths; ++step) {
    // From 32 to 416 the widths go 32, 36, 40 and so on, and the last step gives exactly 416.
    const int width = narrowest + (broadest - narrowest) * step / kCandidateWidths;
    auto layout = packAtWidth(cells, width, maxSide);
    if (!layout) continue;
    // Ties go to the squarer sheet, then to the narrower one, so that the choice never depends on chance.
    const auto key = [&](const SheetLayout& l) {
      return std::tuple(area(l), std::max(l.width, l.height), l.width);
    };
    if (!best || key(*layout) < key(*best)) best = std::move(layout);
  }
  return best;
}

}  // namespace varnolo::tools::atlas
