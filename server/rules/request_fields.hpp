#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace varnolo::server {

// Members of a client's request body, read once. A member of the wrong type counts as absent.
[[nodiscard]] std::optional<std::string> textField(const nlohmann::json& body, std::string_view key);
[[nodiscard]] std::optional<std::int64_t> integerField(const nlohmann::json& body, std::string_view key);
// The texts of a list member, in order; other elements are passed over, and a list is read only up to
// kMaxIds elements, so that one request cannot make the server work without end.
inline constexpr std::size_t kMaxIds = 200;
[[nodiscard]] std::vector<std::string> idList(const nlohmann::json& body, std::string_view key);

}  // namespace varnolo::server
