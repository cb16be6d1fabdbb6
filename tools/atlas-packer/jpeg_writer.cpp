/*
 * Flattens a premultiplied ARGB raster onto white and has stb_image_write encode the RGB bytes.
 * The macro above the stb include compiles that library's code into this translation unit, so no
 * other one may define it too. The JPEG takes its final name only by a rename after a complete
 * write.
 */
#include "jpeg_writer.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <system_error>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "pack_error.hpp"

namespace varnolo::tools::atlas {
namespace {

constexpr int kQuality = 90;

}  // namespace

void writeJpeg(const Raster& raster, const std::filesystem::path& file) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(raster.width) * static_cast<std::size_t>(raster.height) * 3);
  for (const std::uint32_t argb : raster.pixels) {
    // Cairo keeps premultiplied ARGB; a JPEG has no alpha, so the picture is laid on white.
    const std::uint32_t a = argb >> 24;
    for (const int shift : {16, 8, 0}) {
      const std::uint32_t c = (argb >> shift) & 0xff;
      // A premultiplied channel is at most its alpha, so the sum stays within 255:
      // half-transparent red with a 128 gives 255, 127, 127.
      rgb.push_back(static_cast<std::uint8_t>(c + (255 - a)));
    }
  }
  std::error_code ignored;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
  auto partial = file;
  partial += ".partial";
  if (stbi_write_jpg(partial.c_str(), raster.width, raster.height, 3, rgb.data(), kQuality) == 0) {
    std::filesystem::remove(partial, ignored);
    throw PackError(fmt::format("{}: cannot write the JPEG", file.string()));
  }
  std::error_code renamed;
  std::filesystem::rename(partial, file, renamed);
  if (renamed)
    throw PackError(fmt::format("{}: cannot write the JPEG: {}", file.string(), renamed.message()));
}

}  // namespace varnolo::tools::atlas
