#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace varnolo::protocol::protobuf {

enum class Option : std::uint8_t { kRequired, kOptional, kRepeated };

struct Field {
  Option option = Option::kOptional;
  std::string type;
  std::string name;
  int tag = 0;
};

// One message type: its fields by tag, where a field's tag is its line's position from 1.
class MessageDefinition {
 public:
  explicit MessageDefinition(std::vector<std::optional<Field>> byTag) : byTag_(std::move(byTag)) {}
  // The field of a tag; nothing for a tag whose line defined no field.
  [[nodiscard]] const Field* field(std::uint64_t tag) const {
    if (tag == 0 || tag > byTag_.size()) return nullptr;
    const auto& f = byTag_[tag - 1];
    return f ? &*f : nullptr;
  }
  [[nodiscard]] const std::vector<std::optional<Field>>& fields() const { return byTag_; }

 private:
  std::vector<std::optional<Field>> byTag_;
};

// Every definition of one side (what the client sends, or what the server pushes), by route; nested types are
// named "message " and their type.
class Schema {
 public:
  Schema() = default;
  // Reads the definitions of one side; entries that are neither a list of lines nor a text naming one are
  // left out.
  explicit Schema(const nlohmann::json& definitions);

  [[nodiscard]] const MessageDefinition* find(std::string_view name) const;
  [[nodiscard]] const MessageDefinition* findNested(std::string_view typeName) const;

 private:
  std::map<std::string, MessageDefinition, std::less<>> definitions_;
};

// Reads one definition: "option type name" or "type name" a line. A line that starts with an option word
// without exactly three words, or has any other number of words, defines no field.
[[nodiscard]] MessageDefinition parseDefinition(const nlohmann::json& lines);

// The wire type of a field type: the key of a field carries it, although the reader never looks at it.
[[nodiscard]] std::uint8_t wireType(std::string_view type);
// Types whose repeated values are packed behind one key and a count.
[[nodiscard]] bool isSimpleType(std::string_view type);

}  // namespace varnolo::protocol::protobuf
