#pragma once

#include <string>
#include <string_view>

#include "game/foundation/settings.hpp"

namespace varnolo::game {

// Links that come from the server are fetched only when they are http or https; the no-picture texts and
// every other scheme are refused.
[[nodiscard]] bool isFetchableLink(std::string_view url);

// The host name of an http(s) address: what the reachability probe connects to.
[[nodiscard]] std::string hostOf(std::string_view url);

// A path of the file store, under its base address.
[[nodiscard]] std::string fileStoreUrl(const FileStore& store, std::string_view path);

}  // namespace varnolo::game
