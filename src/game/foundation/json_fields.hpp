#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

// Reading the fields of a reply or push once, at the edge: a member that is absent, or of the wrong type,
// reads as nothing. None of these throws.
namespace varnolo::game::json_fields {

// The member `key` of an object; null for a missing member or a value that is not an object.
[[nodiscard]] const nlohmann::json* member(const nlohmann::json& object, const char* key);
// `d` when it is a whole number that std::int64_t holds.
[[nodiscard]] std::optional<std::int64_t> exactWhole(double d);
// A whole number; a float counts when it has no fraction, since JSON encoders differ there.
[[nodiscard]] std::optional<std::int64_t> wholeNumber(const nlohmann::json& value);
[[nodiscard]] std::optional<std::int64_t> wholeNumber(const nlohmann::json& object, const char* key);
// Any finite number.
[[nodiscard]] std::optional<double> number(const nlohmann::json& object, const char* key);
[[nodiscard]] std::optional<std::string> text(const nlohmann::json& object, const char* key);
[[nodiscard]] std::optional<bool> boolean(const nlohmann::json& object, const char* key);
// Exactly the boolean true (a flag field).
[[nodiscard]] bool isTrue(const nlohmann::json& object, const char* key);
// A player id as text; ids come as texts, but a number is read as its decimal text. A text longer than
// `kLongestPlayerId` bytes reads as nothing.
inline constexpr std::size_t kLongestPlayerId = 256;
[[nodiscard]] std::optional<std::string> playerId(const nlohmann::json& value);
[[nodiscard]] std::optional<std::string> playerId(const nlohmann::json& object, const char* key);

}  // namespace varnolo::game::json_fields
