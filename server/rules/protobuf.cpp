/*
 * Turns the bytes of a message body into a JSON object, guided by definitions that are themselves
 * JSON. ProtobufReader::read finds the route's definition and hands it to a short-lived Reader,
 * whose message() reads a key, looks up the field line its tag points to and reads a value of that
 * type, until the end is reached. A nested type leads back into message() with a nearer end. The
 * steps share one position, at_, which only moves forward, and a failure in one of them fails the
 * whole read.
 */
#include "server/rules/protobuf.hpp"

#include <bit>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <vector>

namespace varnolo::server {
namespace {

using nlohmann::json;

// The low three bits of a key, its wire type, are dropped unread: the definition alone decides how
// a value is read. Key 18 gives tag 2.
constexpr unsigned kTagShift = 3;
constexpr unsigned kGroupBits = 7;
constexpr unsigned kGroupMask = 0x7F;
constexpr unsigned kMoreGroups = 0x80;
constexpr unsigned kMaxVarintShift = 63;
constexpr std::size_t kFloatBytes = 4;
constexpr std::size_t kDoubleBytes = 8;
constexpr std::string_view kNestedPrefix = "message ";

struct Field {
  std::string option;
  std::string type;
  std::string name;
};

// A definition line's words; the tag is the line's place. A line that starts with an option word but is not
// three words defines nothing.
std::optional<Field> parseLine(const json& line) {
  if (!line.is_string()) return std::nullopt;
  std::vector<std::string> words;
  std::istringstream in(line.get<std::string>());
  for (std::string word; std::getline(in, word, ' ');) words.push_back(word);
  const bool optionFirst =
      !words.empty() && (words[0] == "required" || words[0] == "optional" || words[0] == "repeated");
  if (optionFirst) {
    if (words.size() != 3) return std::nullopt;
    return Field{words[0], words[1], words[2]};
  }
  if (words.size() != 2) return std::nullopt;
  return Field{"optional", words[0], words[1]};
}

// The types that value() reads without a length in front. Keep this in step with its branches:
// repeated() relies on it to tell a counted run of elements from one element per key.
bool isSimple(const std::string& type) {
  return type == "uInt32" || type == "sInt32" || type == "int32" || type == "uInt64" || type == "sInt64" ||
         type == "float" || type == "double" || type == "bool" || type == "boolean";
}

class Reader {
 public:
  Reader(const json& definitions, std::string_view bytes) : definitions_(definitions), bytes_(bytes) {}

  std::optional<json> message(const json& definition, std::size_t end) {
    json out = json::object();
    while (at_ < end) {
      const auto key = varint();
      if (!key) return std::nullopt;
      const auto field = fieldOf(definition, *key >> kTagShift);
      if (!field) return std::nullopt;
      if (field->option == "repeated") {
        // The same key may come again; its elements then join the list begun earlier, whereas a
        // single field sent twice keeps its last value.
        json& list = out[field->name];
        if (!list.is_array()) list = json::array();
        if (!repeated(*field, list)) return std::nullopt;
      } else {
        auto value = this->value(field->type);
        if (!value) return std::nullopt;
        out[field->name] = std::move(*value);
      }
    }
    // Inner reads are bounded by the whole buffer, not by `end`, so the last value of a nested
    // message can run past it. That fails here.
    if (at_ != end) return std::nullopt;
    return out;
  }

 private:
  std::optional<Field> fieldOf(const json& definition, std::uint64_t tag) const {
    // Tag 0 must be refused before the subtraction below, which would wrap around.
    if (!definition.is_array() || tag == 0 || tag > definition.size()) return std::nullopt;
    return parseLine(definition[static_cast<std::size_t>(tag - 1)]);
  }

  // Each byte carries seven bits, lowest group first, and its high bit says that more follow: AC
  // 02 gives 44 + (2 << 7) = 300. Nothing is returned when the bytes run out or a tenth byte still
  // asks for more.
  std::optional<std::uint64_t> varint() {
    std::uint64_t value = 0;
    for (unsigned shift = 0; at_ < bytes_.size() && shift <= kMaxVarintShift; shift += kGroupBits) {
      const auto b = static_cast<unsigned char>(bytes_[at_++]);
      value |= static_cast<std::uint64_t>(b & kGroupMask) << shift;
      if ((b & kMoreGroups) == 0) return value;
    }
    return std::nullopt;
  }

  template <class T, std::size_t Size>
  std::optional<T> fixed() {
    if (bytes_.size() - at_ < Size) return std::nullopt;
    std::uint64_t raw = 0;
    for (std::size_t i = 0; i < Size; ++i) {
      raw |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
    }
    at_ += Size;
    if constexpr (Size == kFloatBytes) {
      return std::bit_cast<float>(static_cast<std::uint32_t>(raw));
    } else {
      return std::bit_cast<double>(raw);
    }
  }

  std::optional<json> value(const std::string& type) {
    if (type == "uInt32" || type == "uInt64") {
      const auto v = varint();
      return v ? std::optional<json>(*v) : std::nullopt;
    }
    if (type == "int32" || type == "sInt32" || type == "sInt64") {
      const auto v = varint();
      if (!v) return std::nullopt;
      // Zigzag numbers: even ones stand for zero and up, odd ones for the negatives. 4 gives 2; 3
      // has half 1 and gives -2.
      const auto half = static_cast<std::int64_t>(*v >> 1);
      return json((*v & 1) != 0 ? -half - 1 : half);
    }
    if (type == "bool" || type == "boolean") {
      const auto v = varint();
      return v ? std::optional<json>(*v != 0) : std::nullopt;
    }
    if (type == "float") {
      const auto v = fixed<float, kFloatBytes>();
      return v ? std::optional<json>(*v) : std::nullopt;
    }
    if (type == "double") {
      const auto v = fixed<double, kDoubleBytes>();
      return v ? std::optional<json>(*v) : std::nullopt;
    }
    const auto length = varint();
    // Compared with the bytes left instead of added to at_, so that a huge length cannot overflow.
    if (!length || *length > bytes_.size() - at_) return std::nullopt;
    const std::size_t end = at_ + static_cast<std::size_t>(*length);
    if (type == "string") {
      json text = std::string(bytes_.substr(at_, end - at_));
      at_ = end;
      return text;
    }
    const auto nested = definitions_.find(std::string(kNestedPrefix) + type);
    if (nested == definitions_.end()) return std::nullopt;
    return message(*nested, end);
  }

  bool repeated(const Field& field, json& list) {
    if (!isSimple(field.type)) {
      auto element = value(field.type);
      if (!element) return false;
      list.push_back(std::move(*element));
      return true;
    }
    const auto count = varint();
    // An element takes at least one byte, so a count above the bytes left cannot be met and is
    // refused before the loop.
    if (!count || *count > bytes_.size() - at_) return false;
    for (std::uint64_t i = 0; i < *count; ++i) {
      auto element = value(field.type);
      if (!element) return false;
      list.push_back(std::move(*element));
    }
    return true;
  }

  const json& definitions_;
  std::string_view bytes_;
  std::size_t at_ = 0;
};

}  // namespace

ProtobufReader::ProtobufReader(json definitions) : definitions_(std::move(definitions)) {
  // Other kinds of JSON become an empty object: no route is defined then, and every read yields
  // nothing.
  if (!definitions_.is_object()) definitions_ = json::object();
}

bool ProtobufReader::defines(std::string_view route) const {
  return definitions_.contains(std::string(route));
}

std::optional<json> ProtobufReader::read(std::string_view route, std::string_view bytes) const {
  const auto found = definitions_.find(std::string(route));
  if (found == definitions_.end()) return std::nullopt;
  const json* definition = &*found;
  // A definition may be the name of another entry, whose definition it shares.
  if (definition->is_string()) {
    const auto shared = definitions_.find(definition->get<std::string>());
    if (shared == definitions_.end()) return std::nullopt;
    definition = &*shared;
  }
  return Reader(definitions_, bytes).message(*definition, bytes.size());
}

}  // namespace varnolo::server
