#pragma once

#include <filesystem>
#include <string_view>

#include "raster.hpp"

namespace varnolo::tools::atlas {

// The largest side of a frame or a sheet, in pixels.
inline constexpr int kMaxSide = 4096;

// Renders an SVG (palette already substituted) at the size its root <svg> gives in pixels. Throws PackError,
// naming `source`, when the SVG does not parse, has no absolute width and height, or fails to render.
Raster rasterise(std::string_view svg, std::string_view source);

// Writes `raster` as a PNG with straight alpha, through a temporary file so that a failure leaves no output.
void writePng(const Raster& raster, const std::filesystem::path& file);

}  // namespace varnolo::tools::atlas
