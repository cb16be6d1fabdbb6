/*
 * Reads one member of a parsed request body as a text, a whole number or a list of texts, checking
 * the types of body and member first, because the JSON library throws when asked to convert a
 * mismatch.
 */
#include "server/rules/request_fields.hpp"

namespace varnolo::server {

std::optional<std::string> textField(const nlohmann::json& body, std::string_view key) {
  if (!body.is_object()) return std::nullopt;
  const auto found = body.find(key);
  if (found == body.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

std::optional<std::int64_t> integerField(const nlohmann::json& body, std::string_view key) {
  if (!body.is_object()) return std::nullopt;
  const auto found = body.find(key);
  // 3.0 is a floating-point number to the library and so counts as absent.
  if (found == body.end() || !found->is_number_integer()) return std::nullopt;
  return found->get<std::int64_t>();
}

std::vector<std::string> idList(const nlohmann::json& body, std::string_view key) {
  std::vector<std::string> ids;
  if (!body.is_object()) return ids;
  const auto found = body.find(key);
  if (found == body.end() || !found->is_array()) return ids;
  for (const auto& item : *found) {
    // The limit counts the texts kept.
    if (ids.size() == kMaxIds) break;
    if (item.is_string()) ids.push_back(item.get<std::string>());
  }
  return ids;
}

}  // namespace varnolo::server
