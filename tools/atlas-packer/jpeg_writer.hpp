#pragma once

#include <filesystem>

#include "raster.hpp"

namespace varnolo::tools::atlas {

// Writes an opaque picture as a JPEG (for photographs and full-screen backdrops, where PNG is large).
void writeJpeg(const Raster& raster, const std::filesystem::path& file);

}  // namespace varnolo::tools::atlas
