/*
 * Builds the lookup tables that the encoder and decoder work from, and answers how a type name is
 * laid out on the wire. The Schema constructor follows an entry's alias, hands its lines to
 * parseDefinition(), and stores the result by name; find() and findNested() then lend out pointers
 * into that map. wireType() and isSimpleType() depend on the type name alone and need no schema.
 */
#include "protocol/protobuf_schema.hpp"

#include <array>

namespace varnolo::protocol::protobuf {
namespace {

constexpr std::string_view kNestedPrefix = "message ";
constexpr std::size_t kWordsWithOption = 3;
constexpr std::size_t kWordsWithoutOption = 2;
constexpr std::uint8_t kVarintWire = 0;
constexpr std::uint8_t kEightBytesWire = 1;
constexpr std::uint8_t kLengthWire = 2;
constexpr std::uint8_t kFourBytesWire = 5;

std::optional<Option> optionOf(std::string_view word) {
  if (word == "required") return Option::kRequired;
  if (word == "optional") return Option::kOptional;
  if (word == "repeated") return Option::kRepeated;
  return std::nullopt;
}

// Words at single spaces: two spaces in a row leave an empty word between them.
std::vector<std::string_view> words(std::string_view line) {
  // An empty line still yields one empty word, so the result has at least one element and front()
  // is valid on it.
  std::vector<std::string_view> out;
  for (;;) {
    const auto space = line.find(' ');
    out.push_back(line.substr(0, space));
    if (space == std::string_view::npos) return out;
    line.remove_prefix(space + 1);
  }
}

}  // namespace

MessageDefinition parseDefinition(const nlohmann::json& lines) {
  std::vector<std::optional<Field>> byTag;
  if (!lines.is_array()) return MessageDefinition(std::move(byTag));
  for (const auto& line : lines) {
    // Taken before the slot is added, so the first line gets tag 1. Each line adds a slot even
    // when it defines nothing, which keeps the tags of the lines after it in place.
    const int tag = static_cast<int>(byTag.size()) + 1;
    auto& slot = byTag.emplace_back();
    if (!line.is_string()) continue;
    const auto w = words(line.get_ref<const std::string&>());
    // As the first line, "required uInt32 id" gives a required field id of type uInt32 with tag 1;
    // "uInt32 id" gives the same field as optional.
    if (const auto option = optionOf(w.front())) {
      if (w.size() == kWordsWithOption) slot = Field{*option, std::string(w[1]), std::string(w[2]), tag};
    } else if (w.size() == kWordsWithoutOption) {
      slot = Field{Option::kOptional, std::string(w[0]), std::string(w[1]), tag};
    }
  }
  return MessageDefinition(std::move(byTag));
}

Schema::Schema(const nlohmann::json& definitions) {
  if (!definitions.is_object()) return;
  for (const auto& [name, value] : definitions.items()) {
    const nlohmann::json* lines = &value;
    // A text names another entry whose definition this one shares.
    if (value.is_string()) {
      // Looked up in the JSON and not in definitions_, so the order of entries does not matter.
      // Only one step is followed: a text that names another text ends up as no array and is left
      // out.
      const auto other = definitions.find(value.get_ref<const std::string&>());
      if (other == definitions.end()) continue;
      lines = &*other;
    }
    if (!lines->is_array()) continue;
    definitions_.emplace(name, parseDefinition(*lines));
  }
}

const MessageDefinition* Schema::find(std::string_view name) const {
  const auto it = definitions_.find(name);
  return it == definitions_.end() ? nullptr : &it->second;
}

const MessageDefinition* Schema::findNested(std::string_view typeName) const {
  // The type Item is looked up as "message Item", which keeps nested types apart from a route
  // called Item.
  return find(std::string(kNestedPrefix).append(typeName));
}

std::uint8_t wireType(std::string_view type) {
  if (type == "uInt32" || type == "sInt32" || type == "int32") return kVarintWire;
  if (type == "double") return kEightBytesWire;
  if (type == "float") return kFourBytesWire;
  // Strings and nested messages end here, as both are written behind their length in bytes.
  return kLengthWire;
}

bool isSimpleType(std::string_view type) {
  static constexpr std::array<std::string_view, 9> kSimple = {"uInt32", "sInt32", "int32", "uInt64", "sInt64",
                                                              "float",  "double", "bool",  "boolean"};
  for (const auto simple : kSimple) {
    if (type == simple) return true;
  }
  return false;
}

}  // namespace varnolo::protocol::protobuf
