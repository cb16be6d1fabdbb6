#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/bitmap.hpp"

namespace varnolo::platform {

class ImageCodec {
 public:
  virtual ~ImageCodec() = default;
  // Nothing for a missing, empty or broken file: the caller has no image.
  virtual std::optional<Bitmap> decode(std::string_view fileBytes) = 0;
  virtual bool writePng(const Bitmap& bitmap, const std::filesystem::path& file) = 0;
};

}  // namespace varnolo::platform
