/*
 * Turns the text of drawing elements into typed points, so that bad input becomes an Invalid point
 * instead of an error. readAll() hands each string of the array to parse(), which splits it at
 * commas and converts each field with number(). A point gets its kind, position, colour and size
 * only after all fields have converted.
 */
#include "game/round/drawing_point.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

namespace varnolo::game {
namespace {

// x, y, red, green, blue, size; later fields are ignored.
constexpr std::size_t kFields = 6;

constexpr bool isMarker(std::string_view field) {
  return field == "s" || field == "e";
}

std::string_view trimmed(std::string_view s) {
  constexpr std::string_view kSpace = " \t\r\n";
  const auto first = s.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

// A whole field as a finite number that also fits a float; nothing otherwise.
std::optional<float> number(std::string_view field) {
  field = trimmed(field);
  // std::from_chars accepts a minus sign but no leading plus.
  if (field.starts_with('+')) field.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  // Requiring the end of the field rejects trailing text, so "12px" is no number.
  if (field.empty() || error != std::errc{} || end != field.data() + field.size()) return std::nullopt;
  const auto narrow = static_cast<float>(value);
  // from_chars also reads "inf" and "nan", and 1e39 is finite as a double but not as a float.
  if (!std::isfinite(value) || !std::isfinite(narrow)) return std::nullopt;
  return narrow;
}

}  // namespace

DrawingPoint DrawingPoint::parse(std::string_view text) {
  std::array<std::string_view, kFields> fields{};
  std::size_t count = 0;
  std::size_t start = 0;
  while (count < kFields) {
    const auto comma = text.find(',', start);
    fields[count++] = text.substr(start, comma == std::string_view::npos ? comma : comma - start);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  DrawingPoint point;
  // Only the first field is compared, untrimmed: "s,1,2" is a marker, " s" is not.
  if (isMarker(fields[0])) {
    point.kind = Kind::Marker;
    return point;
  }
  if (count < kFields) return point;
  std::array<float, kFields> values{};
  for (std::size_t i = 0; i < kFields; ++i) {
    const auto value = number(fields[i]);
    if (!value) return point;
    values[i] = *value;
  }
  point.kind = Kind::Dot;
  point.position = {values[0], values[1]};
  point.color = {values[2], values[3], values[4], 1};
  point.size = values[5];
  return point;
}

std::optional<std::vector<DrawingPoint>> DrawingPoint::readAll(const nlohmann::json& value) {
  if (!value.is_array()) return std::nullopt;
  std::vector<DrawingPoint> points;
  points.reserve(value.size());
  for (const auto& element : value) {
    // An element that is no string still takes its place as an Invalid point, so later points keep
    // their indices.
    points.push_back(element.is_string() ? parse(element.get_ref<const std::string&>()) : DrawingPoint{});
  }
  return points;
}

}  // namespace varnolo::game
