/*
 * Loads the colour names from a JSON object and replaces their @name@ tokens in SVG text. load
 * accepts nothing but # and six hex digits as a value, so substitute can paste the colours it
 * loaded without checking or escaping them. substitute goes through the text once from left to
 * right and does not scan what it has pasted.
 */
#include "palette.hpp"

#include <fmt/format.h>

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "pack_error.hpp"

namespace varnolo::tools::atlas {

namespace {

constexpr char kTokenMark = '@';
constexpr std::size_t kHexColourLength = 7;  // "#rrggbb"

bool isTokenChar(char c) {
  // The cast matters because isalnum is undefined for negative values, which bytes beyond ASCII
  // can have as plain char.
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
}

bool isHexColour(const std::string& value) {
  if (value.size() != kHexColourLength || value[0] != '#') return false;
  for (std::size_t i = 1; i < value.size(); ++i) {
    if (std::isxdigit(static_cast<unsigned char>(value[i])) == 0) return false;
  }
  return true;
}

}  // namespace

Palette Palette::load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw PackError(fmt::format("{}: cannot read the palette", file.string()));
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
  // turns into a PackError.
  const auto json = nlohmann::json::parse(text.str(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    throw PackError(fmt::format("{}: the palette is not a JSON object", file.string()));
  }
  std::map<std::string, std::string, std::less<>> colours;
  for (const auto& [name, value] : json.items()) {
    if (!value.is_string() || !isHexColour(value.get<std::string>())) {
      throw PackError(fmt::format("{}: colour \"{}\" is not \"#rrggbb\"", file.string(), name));
    }
    colours.emplace(name, value.get<std::string>());
  }
  return Palette(std::move(colours));
}

std::string Palette::substitute(std::string_view svg, std::string_view source) const {
  std::string out;
  out.reserve(svg.size());
  std::size_t i = 0;
  while (i < svg.size()) {
    if (svg[i] != kTokenMark) {
      out += svg[i++];
      continue;
    }
    std::size_t end = i + 1;
    while (end < svg.size() && isTokenChar(svg[end])) ++end;
    // A lone @ (in a text, say) is not a token and stays as it is.
    if (end == i + 1 || end >= svg.size() || svg[end] != kTokenMark) {
      out += svg[i++];
      continue;
    }
    const std::string_view name = svg.substr(i + 1, end - i - 1);
    // The map's std::less<> allows a lookup by string_view without building a string.
    const auto colour = colours_.find(name);
    if (colour == colours_.end()) {
      throw PackError(fmt::format("{}: unknown palette colour @{}@", source, name));
    }
    out += colour->second;
    i = end + 1;
  }
  return out;
}

}  // namespace varnolo::tools::atlas
