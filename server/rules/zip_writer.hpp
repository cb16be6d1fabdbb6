#pragma once

#include <string>
#include <utility>
#include <vector>

namespace varnolo::server {

// The bytes of a zip archive of the named entries, in order. Throws when libzip fails.
[[nodiscard]] std::string writeZip(const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace varnolo::server
