/*
 * Turns loosely typed JSON into optionals. The readers that take a key first look it up with
 * member(), then check the type before converting, so a mismatch ends as an empty result and not
 * as an exception from the JSON library. Player ids build on the same whole-number reading.
 */
#include "game/foundation/json_fields.hpp"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace varnolo::game::json_fields {

using nlohmann::json;

// The pointer leads into `object` itself and is good only while that value lives unchanged.
const json* member(const json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  // find() is used because operator[] on a const object requires the key to exist.
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

std::optional<std::int64_t> exactWhole(double d) {
  // Beyond 2^62 a double no longer converts safely; no count, timestamp or build number comes near it.
  constexpr double kLargest = 4.6e18;
  // The range test has to come before the cast, since casting a double that does not fit is
  // undefined. 3.0 gives 3, 3.5 gives nothing.
  if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < kLargest) return static_cast<std::int64_t>(d);
  return std::nullopt;
}

std::optional<std::int64_t> wholeNumber(const json& value) {
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (value.is_number_float()) return exactWhole(value.get<double>());
  return std::nullopt;
}

std::optional<std::int64_t> wholeNumber(const json& object, const char* key) {
  const json* v = member(object, key);
  return v != nullptr ? wholeNumber(*v) : std::nullopt;
}

std::optional<double> number(const json& object, const char* key) {
  const json* v = member(object, key);
  if (v == nullptr || !v->is_number()) return std::nullopt;
  const double d = v->get<double>();
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

std::optional<std::string> text(const json& object, const char* key) {
  const json* v = member(object, key);
  if (v == nullptr || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

std::optional<bool> boolean(const json& object, const char* key) {
  const json* v = member(object, key);
  if (v == nullptr || !v->is_boolean()) return std::nullopt;
  return v->get<bool>();
}

bool isTrue(const json& object, const char* key) {
  // An empty optional never equals true, so a missing flag, the text "true" and the number 1 all
  // read as false.
  return boolean(object, key) == true;
}

std::optional<std::string> playerId(const json& value) {
  if (value.is_string()) {
    // A text that long is no one's id, and would be stored and sent back on every request.
    if (value.get_ref<const std::string&>().size() > kLongestPlayerId) return std::nullopt;
    return value.get<std::string>();
  }
  // 42 and 42.0 both become "42", while 4.5, a boolean or null gives nothing.
  if (auto n = wholeNumber(value)) return std::to_string(*n);
  return std::nullopt;
}

std::optional<std::string> playerId(const json& object, const char* key) {
  const json* v = member(object, key);
  return v != nullptr ? playerId(*v) : std::nullopt;
}

}  // namespace varnolo::game::json_fields
