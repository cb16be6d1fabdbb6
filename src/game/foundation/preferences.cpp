/*
 * Keeps each value as JSON text in the platform's store; text() reads through value(), so an unset
 * key, malformed text and a value of another type all come back as nothing.
 */
#include "game/foundation/preferences.hpp"

namespace varnolo::game {

bool Preferences::save(std::string_view key, const nlohmann::json& value) {
  return store_->save({{std::string(key), value.dump()}});
}

std::optional<nlohmann::json> Preferences::value(std::string_view key) const {
  const auto stored = store_->value(std::string(key));
  if (!stored) return std::nullopt;
  // With exceptions off, malformed text yields a discarded value instead of a throw.
  auto parsed = nlohmann::json::parse(*stored, nullptr, false);
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

bool Preferences::erase(std::string_view key) {
  return store_->erase(std::string(key));
}

std::optional<std::string> Preferences::text(std::string_view key) const {
  const auto v = value(key);
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

}  // namespace varnolo::game
