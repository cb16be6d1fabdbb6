/*
 * Turns a protobuf body into a JSON object, guided by the route's definition and not by the wire
 * types in the bytes. decode() picks the definition, and one Decoder walks the bytes once through
 * its single WireReader: field() reads a key and finds its field, prop() reads one value, and
 * message() goes back into field() for nested types. A failed read or an unknown tag travels up as
 * nullopt through each level, so a partly filled object is not handed out.
 */
#include "protocol/protobuf.hpp"
#include "protocol/protobuf_wire.hpp"

namespace varnolo::protocol {
namespace {

using protobuf::Field;
using protobuf::MessageDefinition;
using protobuf::Option;
using protobuf::Schema;
using protobuf::WireReader;
// The low three bits of a key carry the wire type and are dropped here: key 18 gives tag 18 >> 3 =
// 2.
constexpr int kTagShift = 3;
// Deeper bodies than this are taken as malformed rather than followed.
constexpr int kMaxNesting = 32;

class Decoder {
 public:
  Decoder(const Schema& schema, std::string_view bytes) : schema_(schema), reader_(bytes) {}

  // The body's fields are read while a byte after the read position remains; a lone last byte is left unread.
  std::optional<nlohmann::json> body(const MessageDefinition& definition) {
    auto out = nlohmann::json::object();
    while (reader_.position() + 1 < reader_.size()) {
      if (!field(out, definition, 0)) return std::nullopt;
    }
    return out;
  }

 private:
  bool field(nlohmann::json& out, const MessageDefinition& definition, int depth) {
    const auto key = reader_.varint();
    if (!key) return false;
    const Field* f = definition.field(*key >> kTagShift);
    if (f == nullptr) return false;
    if (f->option != Option::kRepeated) {
      auto value = prop(f->type, depth);
      if (!value) return false;
      out[f->name] = std::move(*value);
      return true;
    }
    // The first key of a tag creates a null entry that becomes an array; later keys of the same
    // tag append to it, which repeated strings and nested messages rely on, as each element brings
    // its own key.
    auto& list = out[f->name];
    if (!list.is_array()) list = nlohmann::json::array();
    if (!protobuf::isSimpleType(f->type)) {
      auto value = prop(f->type, depth);
      if (!value) return false;
      list.push_back(std::move(*value));
      return true;
    }
    const auto count = reader_.varint();
    // Every value takes at least one byte, so a count beyond the rest is a cut body.
    if (!count || *count > reader_.size() - reader_.position()) return false;
    for (std::uint64_t i = 0; i < *count; ++i) {
      auto value = prop(f->type, depth);
      if (!value) return false;
      list.push_back(std::move(*value));
    }
    return true;
  }

  // Built-in names are tested first, so a nested definition that shares one of them is not
  // reached. A type that is neither built in nor defined fails the whole body, since its size is
  // unknown.
  std::optional<nlohmann::json> prop(const std::string& type, int depth) {
    if (type == "uInt32") {
      if (const auto v = reader_.varint()) return nlohmann::json(*v);
    } else if (type == "int32" || type == "sInt32") {
      if (const auto v = reader_.varint()) return nlohmann::json(protobuf::unzigzag(*v));
    } else if (type == "bool") {
      if (const auto v = reader_.varint()) return nlohmann::json(*v != 0);
    } else if (type == "float") {
      if (const auto v = reader_.float32()) return nlohmann::json(*v);
    } else if (type == "double") {
      if (const auto v = reader_.float64()) return nlohmann::json(*v);
    } else if (type == "string") {
      const auto length = reader_.varint();
      if (!length) return std::nullopt;
      if (const auto text = reader_.take(*length)) return nlohmann::json(std::string(*text));
    } else if (const auto* nested = schema_.findNested(type)) {
      return message(*nested, depth + 1);
    }
    return std::nullopt;
  }

  std::optional<nlohmann::json> message(const MessageDefinition& definition, int depth) {
    // The route's own body is depth 0, so 32 levels of nested messages are read and the 33rd
    // fails.
    if (depth > kMaxNesting) return std::nullopt;
    const auto length = reader_.varint();
    // Compared with the bytes left, because a huge length added to the position first could wrap
    // around.
    if (!length || *length > reader_.size() - reader_.position()) return std::nullopt;
    const std::size_t end = reader_.position() + *length;
    auto out = nlohmann::json::object();
    while (reader_.position() < end) {
      if (!field(out, definition, depth)) return std::nullopt;
    }
    // A field that runs past the nested message's end is a malformed body.
    if (reader_.position() != end) return std::nullopt;
    return out;
  }

  const Schema& schema_;
  WireReader reader_;
};

}  // namespace

std::optional<nlohmann::json> Protobuf::decode(std::string_view route, std::string_view bytes) const {
  const auto* definition = server_.find(route);
  if (definition == nullptr) return std::nullopt;
  return Decoder(server_, bytes).body(*definition);
}

}  // namespace varnolo::protocol
