#include "protocol/message_codec.hpp"

#include <array>

#include "protocol/text_codec.hpp"

namespace varnolo::protocol {
namespace {

constexpr std::uint8_t kGroupMask = 0x7F;
constexpr std::uint8_t kMoreGroups = 0x80;
constexpr int kGroupBits = 7;
constexpr int kByteBits = 8;
constexpr std::uint8_t kByteMask = 0xFF;
constexpr std::uint8_t kTypeMask = 0x07;
constexpr std::uint8_t kCompressedFlag = 0x01;
// Nine 7-bit groups are the most that a 64-bit id holds without loss of its top bit.
constexpr int kMaxIdGroups = 9;

void appendId(std::string& out, std::uint64_t id) {
  std::array<char, 10> groups{};
  std::size_t count = 0;
  do {
    groups[count++] = static_cast<char>(id & kGroupMask);
    id >>= kGroupBits;
  } while (id > 0);
  // The most significant group goes first; every byte but the last says that more follow.
  for (std::size_t i = count; i-- > 0;) {
    const auto group = static_cast<std::uint8_t>(groups[i]);
    out.push_back(static_cast<char>(i == 0 ? group : (group | kMoreGroups)));
  }
}

}  // namespace

EncodedMessage encodeMessage(const OutgoingMessage& message) {
  const auto* code = std::get_if<RouteCode>(&message.route);
  const auto* text = std::get_if<std::string>(&message.route);
  std::string widenedRoute;
  if (hasRoute(message.type)) {
    if (text != nullptr) {
      widenedRoute = widen(*text);
      if (widenedRoute.size() > kMaxRouteBytes) return {{}, kRouteTooLong};
    }
    if (code != nullptr && (code->value < 0 || code->value > kMaxRouteCode)) return {{}, kRouteCodeTooLarge};
  }
  const bool compressed = hasRoute(message.type) && code != nullptr;
  std::string out;
  out.reserve(1 + 2 + 1 + widenedRoute.size() + message.body.size());
  out.push_back(static_cast<char>((static_cast<std::uint8_t>(message.type) << 1) | (compressed ? 1 : 0)));
  if (hasId(message.type)) appendId(out, message.id);
  if (hasRoute(message.type)) {
    if (compressed) {
      out.push_back(static_cast<char>((code->value >> kByteBits) & kByteMask));
      out.push_back(static_cast<char>(code->value & kByteMask));
    } else {
      out.push_back(static_cast<char>(widenedRoute.size() & kByteMask));
      out.append(widenedRoute);
    }
  }
  out.append(message.body);
  return {std::move(out), {}};
}

std::optional<Message> decodeMessage(std::string_view bytes) {
  if (bytes.empty()) return std::nullopt;
  std::size_t at = 0;
  const auto next = [&bytes, &at] { return static_cast<std::uint8_t>(bytes[at++]); };
  Message m;
  const std::uint8_t flag = next();
  m.compressRoute = (flag & kCompressedFlag) != 0;
  m.type = (flag >> 1) & kTypeMask;
  const auto type = static_cast<MessageType>(m.type);
  if (hasId(type)) {
    std::uint8_t b = 0;
    int groups = 0;
    do {
      if (at >= bytes.size() || ++groups > kMaxIdGroups) return std::nullopt;
      b = next();
      m.id = (m.id << kGroupBits) | (b & kGroupMask);
    } while ((b & kMoreGroups) != 0);
  }
  if (hasRoute(type)) {
    if (m.compressRoute) {
      if (bytes.size() - at < 2) return std::nullopt;
      const std::uint8_t high = next();
      m.route = RouteCode{(std::int64_t{high} << kByteBits) | next()};
    } else {
      if (at >= bytes.size()) return std::nullopt;
      const std::size_t length = next();
      if (bytes.size() - at < length) return std::nullopt;
      m.route = std::string(bytes.substr(at, length));
      at += length;
    }
  }
  m.body = bytes.substr(at);
  return m;
}

}  // namespace varnolo::protocol
