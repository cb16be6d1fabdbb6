/*
 * Renders SVG text to pixels with librsvg and cairo, and writes such pixels as a PNG. rasterise
 * parses the text, settles a whole-pixel size, draws on a cairo surface and copies the rows out.
 * Raster uses the same pixel words as cairo's ARGB32, so neither direction converts them here. The
 * C objects are held in unique_ptr, so they are released when a PackError leaves a function
 * halfway.
 */
#include "svg_rasterizer.hpp"

#include <cairo.h>
#include <fmt/format.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <system_error>

#include "pack_error.hpp"

namespace varnolo::tools::atlas {

namespace {

// Lengths in physical units (mm, pt) convert at the CSS pixel's resolution.
constexpr double kCssDpi = 96;

// unique_ptr does not call its deleter for null, so these need no null check.
struct ObjectUnref {
  void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
struct SurfaceDestroy {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDestroy {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using Handle = std::unique_ptr<RsvgHandle, ObjectUnref>;
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDestroy>;
using Context = std::unique_ptr<cairo_t, ContextDestroy>;

// Takes the message out of a GError and frees it.
std::string takeMessage(GError* error) {
  if (error == nullptr) return "unknown error";
  // The text is copied before the error that owns it is freed; the caller's pointer must not be
  // used afterwards.
  std::string message = error->message;
  g_error_free(error);
  // librsvg's messages may span lines; the packer reports one.
  for (char& c : message) {
    if (c == '\n') c = ' ';
  }
  return message;
}

// Rounds up so that a partly covered last pixel is kept: 23.2 gives 24, while 4096.5 gives 4097
// and is refused.
int pixelSide(double length, std::string_view source, std::string_view what) {
  const double side = std::ceil(length);
  // Written as a negation so that NaN, which fails every comparison, is refused too and never
  // reaches the cast.
  if (!(side >= 1) || side > kMaxSide) {
    throw PackError(fmt::format("{}: {} {} is not between 1 and {} pixels", source, what, length, kMaxSide));
  }
  return static_cast<int>(side);
}

}  // namespace

Raster rasterise(std::string_view svg, std::string_view source) {
  GError* error = nullptr;
  Handle handle(rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error));
  if (!handle) throw PackError(fmt::format("{}: not a readable SVG: {}", source, takeMessage(error)));
  // Must come before the size is read, since it decides how physical units convert: 25.4mm becomes
  // 96 pixels.
  rsvg_handle_set_dpi(handle.get(), kCssDpi);

  gboolean hasWidth = FALSE;
  gboolean hasHeight = FALSE;
  RsvgLength declaredWidth{};
  RsvgLength declaredHeight{};
  gboolean hasViewBox = FALSE;
  RsvgRectangle viewBox{};
  rsvg_handle_get_intrinsic_dimensions(handle.get(), &hasWidth, &declaredWidth, &hasHeight, &declaredHeight,
                                       &hasViewBox, &viewBox);
  double width = 0;
  double height = 0;
  // The last call returns FALSE for lengths it cannot turn into pixels alone, such as percentages;
  // width and height count only when it succeeds.
  if (!hasWidth || !hasHeight || !rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height)) {
    throw PackError(fmt::format("{}: the root <svg> needs width and height in pixels", source));
  }
  const int w = pixelSide(width, source, "width");
  const int h = pixelSide(height, source, "height");

  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  // Cairo returns a surface in an error state instead of null, so the status is tested and not the
  // pointer.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    throw PackError(fmt::format("{}: cannot make a {}x{} surface", source, w, h));
  }
  Context cr(cairo_create(surface.get()));
  // The viewport is the rounded size, so the drawing is fitted to the whole-pixel surface.
  const RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
  if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error)) {
    throw PackError(fmt::format("{}: cannot render: {}", source, takeMessage(error)));
  }
  cr.reset();
  // Cairo wants a flush before its pixel memory is read directly, so that pending drawing is in
  // it.
  cairo_surface_flush(surface.get());

  Raster raster(w, h);
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface.get()));
  const auto rowBytes = static_cast<std::size_t>(w) * sizeof(std::uint32_t);
  for (int y = 0; y < h; ++y) {
    // Cairo may pad its rows and Raster does not, so the rows are copied one by one.
    std::memcpy(&raster.at(0, y), data + static_cast<std::size_t>(y) * stride, rowBytes);
  }
  return raster;
}

void writePng(const Raster& raster, const std::filesystem::path& file) {
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, raster.width);
  // The surface below reads the raster's rows in place, which works only if cairo expects them
  // without padding: 12 bytes for a width of 3.
  if (stride != raster.width * static_cast<int>(sizeof(std::uint32_t))) {
    throw PackError(fmt::format("{}: unexpected row stride", file.string()));
  }
  // Cairo only reads the pixels to write them; the cast lets it wrap our buffer without a copy.
  auto* bytes = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(raster.pixels.data()));
  Surface surface(
      cairo_image_surface_create_for_data(bytes, CAIRO_FORMAT_ARGB32, raster.width, raster.height, stride));

  std::error_code ignored;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
  auto partial = file;
  partial += ".partial";
  // Cairo also returns the error here when it could not wrap the pixels above, so that case needs
  // no check of its own.
  if (cairo_surface_write_to_png(surface.get(), partial.c_str()) != CAIRO_STATUS_SUCCESS) {
    std::filesystem::remove(partial, ignored);
    throw PackError(fmt::format("{}: cannot write the PNG", file.string()));
  }
  std::error_code renamed;
  std::filesystem::rename(partial, file, renamed);
  if (renamed) throw PackError(fmt::format("{}: cannot write the PNG: {}", file.string(), renamed.message()));
}

}  // namespace varnolo::tools::atlas
