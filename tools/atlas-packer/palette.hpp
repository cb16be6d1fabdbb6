#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace varnolo::tools::atlas {

// The one palette of the art: colour names to "#rrggbb". An SVG names a colour as @name@.
class Palette {
 public:
  Palette() = default;
  explicit Palette(std::map<std::string, std::string, std::less<>> colours) : colours_(std::move(colours)) {}

  // Throws PackError when the file is missing, is not a JSON object, or holds a value that is not "#rrggbb".
  static Palette load(const std::filesystem::path& file);

  // Replaces every @name@ of `svg` by its colour; an unknown name throws PackError naming `source` and the
  // token.
  [[nodiscard]] std::string substitute(std::string_view svg, std::string_view source) const;

 private:
  std::map<std::string, std::string, std::less<>> colours_;
};

}  // namespace varnolo::tools::atlas
