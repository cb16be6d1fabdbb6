/*
 * Converts between encoded image bytes and Bitmap pixels, with an SDL surface as the go-between in
 * both directions. Decoding loads the bytes into a surface, brings it to RGBA32 if needed and
 * multiplies colour by alpha row by row; writing divides it out again into a new surface and saves
 * that. Failures come back as an empty optional or false, and the surfaces free themselves on
 * every return path.
 */
#include "platform/desktop/sdl_image_codec.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <limits>
#include <memory>

namespace varnolo::platform::desktop {

namespace {

constexpr int kOpaque = 255;

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Adding half the divisor rounds to nearest: channel 200 at alpha 128 gives 25727 / 255 = 100.
std::uint8_t premultiply(std::uint8_t channel, std::uint8_t alpha) {
  return static_cast<std::uint8_t>((channel * alpha + kOpaque / 2) / kOpaque);
}

// Rounding makes the round trip inexact: 100 at alpha 128 comes back as 199, not 200. A channel
// above its alpha would exceed a byte (200 at alpha 100 gives 510), hence the clamp before the
// cast.
std::uint8_t unpremultiply(std::uint8_t channel, std::uint8_t alpha) {
  if (alpha == 0) return 0;
  const int straight = (channel * kOpaque + alpha / 2) / alpha;
  return static_cast<std::uint8_t>(straight > kOpaque ? kOpaque : straight);
}

}  // namespace

// SDL2_image keeps the libraries open for the life of the process; later codecs reuse them.
SdlImageCodec::SdlImageCodec() {
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

std::optional<Bitmap> SdlImageCodec::decode(std::string_view fileBytes) {
  // SDL takes the length as an int, so a larger size must be refused before the cast.
  if (fileBytes.empty() || fileBytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    return std::nullopt;
  }
  SDL_RWops* source = SDL_RWFromConstMem(fileBytes.data(), static_cast<int>(fileBytes.size()));
  if (source == nullptr) return std::nullopt;
  // The 1 hands the stream over: SDL2_image closes it even when loading fails.
  const Surface loaded(IMG_Load_RW(source, 1));
  if (!loaded || loaded->w <= 0 || loaded->h <= 0) return std::nullopt;
  // RGBA32 is R, G, B, A in memory whatever the byte order: the layout of a Bitmap. A picture that decodes
  // to it already is read as it is, without a converted copy: an atlas is tens of megabytes.
  Surface converted;
  if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
    converted.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!converted) return std::nullopt;
  }
  SDL_Surface* const rgba = converted ? converted.get() : loaded.get();
  if (SDL_LockSurface(rgba) != 0) return std::nullopt;
  Bitmap out(rgba->w, rgba->h);
  const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
  for (int y = 0; y < out.height; ++y) {
    // Step by pitch, not width * 4, since a surface may pad its rows.
    const std::uint8_t* from = pixels + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    std::uint8_t* to = out.row(y);
    for (int x = 0; x < out.width * 4; x += 4) {
      const std::uint8_t a = from[x + 3];
      to[x] = premultiply(from[x], a);
      to[x + 1] = premultiply(from[x + 1], a);
      to[x + 2] = premultiply(from[x + 2], a);
      to[x + 3] = a;
    }
  }
  SDL_UnlockSurface(rgba);
  return out;
}

bool SdlImageCodec::writePng(const Bitmap& bitmap, const std::filesystem::path& file) {
  // The loop below trusts width and height, so the buffer must hold four bytes for each pixel.
  if (bitmap.empty() || bitmap.pixels.size() < static_cast<std::size_t>(bitmap.width) *
                                                   static_cast<std::size_t>(bitmap.height) * 4) {
    return false;
  }
  const Surface surface(
      SDL_CreateRGBSurfaceWithFormat(0, bitmap.width, bitmap.height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface || SDL_LockSurface(surface.get()) != 0) return false;
  auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
  for (int y = 0; y < bitmap.height; ++y) {
    const std::uint8_t* from = bitmap.row(y);
    std::uint8_t* to = pixels + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < bitmap.width * 4; x += 4) {
      const std::uint8_t a = from[x + 3];
      to[x] = unpremultiply(from[x], a);
      to[x + 1] = unpremultiply(from[x + 1], a);
      to[x + 2] = unpremultiply(from[x + 2], a);
      to[x + 3] = a;
    }
  }
  SDL_UnlockSurface(surface.get());
  return IMG_SavePNG(surface.get(), file.string().c_str()) == 0;
}

}  // namespace varnolo::platform::desktop
