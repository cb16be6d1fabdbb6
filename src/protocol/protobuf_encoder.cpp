/*
 * Writes a JSON message as the protobuf body of a client route. encode() finds the definition and
 * checks the required fields, then Encoder::message() walks the fields and appends a key and a
 * value for each one present. prop() writes a single value and calls message() again for nested
 * types, while array() chooses between one packed run and a key per element. Everything is
 * appended to one string, except that a nested message is built apart first.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "protocol/protobuf.hpp"
#include "protocol/protobuf_wire.hpp"

namespace varnolo::protocol {
namespace {

using protobuf::Field;
using protobuf::MessageDefinition;
using protobuf::Option;
using protobuf::Schema;
// Has to match the shift the decoder uses to take the tag back out of a key.
constexpr int kTagShift = 3;

// Present and not false, as the writer counts a value.
bool hasValue(const nlohmann::json* value) {
  // Zero and the empty string count as values and are written; a false field is left out of the
  // body like a missing one.
  return value != nullptr && !value->is_null() && !(value->is_boolean() && !value->get<bool>());
}

// A number as the whole number the wire holds; fractions go toward zero.
std::optional<std::int64_t> wholeNumber(const nlohmann::json& value) {
  // Tested before the general integer case, which is also true for unsigned numbers: a value above
  // the signed maximum is held at that maximum here, where a plain conversion would turn it
  // negative.
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
               ? std::numeric_limits<std::int64_t>::max()
               : static_cast<std::int64_t>(u);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_number_float()) {
    const double d = std::trunc(value.get<double>());
    // NaN and the infinities have no whole number, and converting them to an integer would be
    // undefined.
    if (!std::isfinite(d)) return std::nullopt;
    constexpr auto kLimit = static_cast<double>(std::numeric_limits<std::int64_t>::max());
    return static_cast<std::int64_t>(std::clamp(d, -kLimit, kLimit));
  }
  return std::nullopt;
}

class Encoder {
 public:
  explicit Encoder(const Schema& schema) : schema_(schema) {}

  // A value that is not an object adds nothing, so as a nested value it becomes length 0. A type
  // that contains itself ends where the value does, because absent fields are skipped.
  void message(std::string& out, const nlohmann::json& value, const MessageDefinition& definition) const {
    if (!value.is_object()) return;
    // Fields are written in tag order up to the first tag that has no field.
    for (const auto& slot : definition.fields()) {
      if (!slot) return;
      const Field& field = *slot;
      const auto it = value.find(field.name);
      const nlohmann::json* v = it == value.end() ? nullptr : &*it;
      if (!hasValue(v)) continue;
      if (field.option != Option::kRepeated) {
        key(out, field);
        prop(out, *v, field.type);
      } else if (v->is_array() && !v->empty()) {
        array(out, *v, field);
      }
    }
  }

 private:
  // Tag 2 of type string gives (2 << 3) | 2 = 18, one byte; from tag 16 on, the key takes two
  // bytes or more.
  static void key(std::string& out, const Field& field) {
    protobuf::appendVarint(
        out, (static_cast<std::uint64_t>(field.tag) << kTagShift) | protobuf::wireType(field.type));
  }

  void prop(std::string& out, const nlohmann::json& value, const std::string& type) const {
    if (type == "uInt32") {
      const auto n = wholeNumber(value);
      if (n && *n >= 0) protobuf::appendVarint(out, static_cast<std::uint64_t>(*n));
    } else if (type == "int32" || type == "sInt32") {
      if (const auto n = wholeNumber(value)) protobuf::appendVarint(out, protobuf::zigzag(*n));
    } else if (type == "bool") {
      protobuf::appendVarint(out, value.is_boolean() && value.get<bool>() ? 1 : 0);
    } else if (type == "float") {
      if (value.is_number()) protobuf::appendFloat(out, value.get<float>());
    } else if (type == "double") {
      if (value.is_number()) protobuf::appendDouble(out, value.get<double>());
    } else if (type == "string") {
      if (!value.is_string()) return;
      const auto& text = value.get_ref<const std::string&>();
      protobuf::appendVarint(out, text.size());
      out.append(text);
    } else if (const auto* nested = schema_.findNested(type)) {
      // The length goes in front of the content and is known only once the content is written,
      // hence the separate buffer.
      std::string inner;
      message(inner, value, *nested);
      protobuf::appendVarint(out, inner.size());
      out.append(inner);
    }
  }

  // The decoder makes the same choice through isSimpleType(), so both sides have to agree on it. A
  // repeated uInt32 with tag 1 and the values 3 and 300 becomes 08 02 03 AC 02: key, count, then
  // the values without keys.
  void array(std::string& out, const nlohmann::json& values, const Field& field) const {
    if (protobuf::isSimpleType(field.type)) {
      // Packed behind one key and the number of elements (not their length in bytes).
      key(out, field);
      protobuf::appendVarint(out, values.size());
      for (const auto& v : values) prop(out, v, field.type);
      return;
    }
    for (const auto& v : values) {
      key(out, field);
      prop(out, v, field.type);
    }
  }

  const Schema& schema_;
};

}  // namespace

std::optional<std::string> Protobuf::encode(std::string_view route, const nlohmann::json& message) const {
  const auto* definition = client_.find(route);
  if (definition == nullptr) return std::nullopt;
  for (const auto& field : definition->fields()) {
    // Only the route's own fields are checked, not those of nested messages. A missing or null
    // required field fails the whole call before a byte is written.
    if (!field || field->option != Option::kRequired) continue;
    if (!message.is_object()) return std::nullopt;
    const auto it = message.find(field->name);
    if (it == message.end() || it->is_null()) return std::nullopt;
  }
  std::string out;
  Encoder(client_).message(out, message, *definition);
  return out;
}

}  // namespace varnolo::protocol
