#pragma once

#include "platform/images.hpp"

namespace varnolo::platform::desktop {

// PNG and JPEG through SDL2_image. Decoded pictures come out premultiplied; PNGs are written straight.
class SdlImageCodec final : public ImageCodec {
 public:
  SdlImageCodec();

  std::optional<Bitmap> decode(std::string_view fileBytes) override;
  bool writePng(const Bitmap& bitmap, const std::filesystem::path& file) override;
};

}  // namespace varnolo::platform::desktop
