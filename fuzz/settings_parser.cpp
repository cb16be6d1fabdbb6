// Parses fuzzed bytes as a settings file. The parser answers with settings or one error line; it never
// throws.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/settings_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto result =
      varnolo::app::parseSettings(std::string_view(reinterpret_cast<const char*>(data), size));
  if (const auto* error = std::get_if<varnolo::app::SettingsError>(&result)) {
    if (error->line.empty() || error->line.find('\n') != std::string::npos) std::abort();
  }
  return 0;
}
