/*
 * Translates between raw byte strings and the protocol's packages and messages. Incoming data
 * passes two layers: readClientPackages splits a frame into packages, and readClientMessage takes
 * apart a message body. Outgoing data runs the other way, with writeResponse or writePush making
 * the body that writeServerPackage puts a header on. Malformed input gives an empty optional,
 * while an outgoing length that does not fit its field throws. No state is kept between calls.
 */
#include "server/rules/wire.hpp"

#include <stdexcept>

namespace varnolo::server {
namespace {

constexpr std::size_t kHeaderBytes = 4;
constexpr unsigned kGroupBits = 7;
constexpr unsigned kGroupMask = 0x7F;
constexpr unsigned kMoreGroups = 0x80;
constexpr unsigned kByteMask = 0xFF;
constexpr unsigned kCompressedFlag = 1;
constexpr std::size_t kMaxRouteBytes = 255;
// Widened text is the two-byte UTF-8 form of 0x80 to 0xFF: a lead of C2 or C3, then a continuation byte.
constexpr unsigned kLeadLow = 0xC2;
constexpr unsigned kLeadHigh = 0xC3;
constexpr unsigned kLeadBits = 0xC0;
constexpr unsigned kContinuationBits = 0x80;
constexpr unsigned kContinuationMask = 0x3F;
constexpr unsigned kPayloadBits = 6;
// Ten 7-bit groups already fill 64 bits.
constexpr int kMaxIdGroups = 9;

unsigned byteAt(std::string_view bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]);
}

bool knownPackageType(unsigned type) {
  return type >= static_cast<unsigned>(PackageType::Handshake) &&
         type <= static_cast<unsigned>(PackageType::Kick);
}

// Keeps the low 8 bits only, so callers can pass a shifted length or code without masking it.
void appendByte(std::string& out, unsigned value) {
  out.push_back(static_cast<char>(value & kByteMask));
}

// Writes 7-bit groups with the highest first and the top bit set on all but the last. An id of 300
// is 2 * 128 + 44 and becomes 82 2C in hexadecimal; 0 still gives one byte, since the loop runs
// before its test.
void appendId(std::string& out, std::uint64_t id) {
  std::string groups;
  do {
    groups.insert(groups.begin(), static_cast<char>(id & kGroupMask));
    id >>= kGroupBits;
  } while (id > 0);
  for (std::size_t i = 0; i + 1 < groups.size(); ++i) groups[i] = static_cast<char>(groups[i] | kMoreGroups);
  out += groups;
}

}  // namespace

std::optional<std::vector<Package>> readClientPackages(std::string_view frame) {
  if (frame.empty()) return std::nullopt;
  std::vector<Package> packages;
  std::size_t at = 0;
  while (at < frame.size()) {
    // Comparing what is left, and not at plus a size, cannot wrap round, because at never passes
    // the frame's end.
    if (frame.size() - at < kHeaderBytes) return std::nullopt;
    const unsigned type = byteAt(frame, at);
    const unsigned high = byteAt(frame, at + 1);
    const unsigned middle = byteAt(frame, at + 2);
    const unsigned low = byteAt(frame, at + 3);
    if (!knownPackageType(type) || high > kGroupMask || middle > kGroupMask || low > kGroupMask) {
      return std::nullopt;
    }
    // A length of 300 arrives as the bytes 00 02 2C, in hexadecimal: 2 * 128 + 44. The server's
    // header writes the same length as 00 01 2C, so the two forms cannot be swapped.
    const std::size_t length =
        (std::size_t{high} << (2 * kGroupBits)) | (std::size_t{middle} << kGroupBits) | low;
    at += kHeaderBytes;
    // One package that runs over discards the whole frame, including the packages already read.
    if (frame.size() - at < length) return std::nullopt;
    packages.push_back({static_cast<PackageType>(type), std::string(frame.substr(at, length))});
    at += length;
  }
  return packages;
}

std::string writeServerPackage(PackageType type, std::string_view body) {
  if (body.size() > kMaxServerBody)
    throw std::length_error("a server package body holds at most 24 bits of length");
  std::string out;
  out.reserve(kHeaderBytes + body.size());
  appendByte(out, static_cast<unsigned>(type));
  appendByte(out, static_cast<unsigned>(body.size() >> 16));
  appendByte(out, static_cast<unsigned>(body.size() >> 8));
  appendByte(out, static_cast<unsigned>(body.size()));
  out += body;
  return out;
}

std::optional<std::string> narrow(std::string_view widened) {
  std::string out;
  out.reserve(widened.size());
  for (std::size_t i = 0; i < widened.size(); ++i) {
    const unsigned b = byteAt(widened, i);
    if (b <= kGroupMask) {
      out.push_back(static_cast<char>(b));
      continue;
    }
    // Other lead bytes stand for characters above 0xFF, which have no single byte to narrow to. A
    // lead at the very end has lost its second byte.
    if ((b != kLeadLow && b != kLeadHigh) || i + 1 == widened.size()) return std::nullopt;
    const unsigned next = byteAt(widened, ++i);
    if ((next & kLeadBits) != kContinuationBits) return std::nullopt;
    // The lead gives the top two bits and the continuation the lower six: C3 A9 becomes E9.
    appendByte(out, ((b & 0x03U) << kPayloadBits) | (next & kContinuationMask));
  }
  return out;
}

std::string widen(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    // A plain char may be signed, and a negative value would pass the test below as if it were
    // ASCII.
    const auto b = static_cast<unsigned char>(c);
    if (b <= kGroupMask) {
      out.push_back(c);
    } else {
      appendByte(out, kLeadBits | (b >> kPayloadBits));
      appendByte(out, kContinuationBits | (b & kContinuationMask));
    }
  }
  return out;
}

std::optional<ClientMessage> readClientMessage(std::string_view body) {
  if (body.empty()) return std::nullopt;
  ClientMessage message;
  std::size_t at = 0;
  const unsigned flag = byteAt(body, at++);
  // Bit 0 of the flag tells the form of the route and the three bits above it hold the type, so a
  // flag of 3 is a notify with a route code.
  const unsigned type = (flag >> 1) & 0x07U;
  if (type != static_cast<unsigned>(MessageType::Request) &&
      type != static_cast<unsigned>(MessageType::Notify)) {
    return std::nullopt;
  }
  message.type = static_cast<MessageType>(type);
  if (message.type == MessageType::Request) {
    int groups = 0;
    // Starts with the continuation bit set so that at least one group is read.
    unsigned b = kMoreGroups;
    while ((b & kMoreGroups) != 0) {
      // Nine groups make 63 bits, so the shift below never pushes a bit out of the id.
      if (at == body.size() || ++groups > kMaxIdGroups) return std::nullopt;
      b = byteAt(body, at++);
      message.id = (message.id << kGroupBits) | (b & kGroupMask);
    }
  }
  if ((flag & kCompressedFlag) != 0) {
    if (body.size() - at < 2) return std::nullopt;
    // The high byte comes first, as in writePush.
    message.routeCode = static_cast<std::uint16_t>((byteAt(body, at) << 8) | byteAt(body, at + 1));
    at += 2;
  } else {
    if (at == body.size()) return std::nullopt;
    // The length counts the widened bytes, so the narrowed route can be shorter than it says.
    const std::size_t length = byteAt(body, at++);
    if (body.size() - at < length) return std::nullopt;
    message.route = narrow(body.substr(at, length));
    if (!message.route) return std::nullopt;
    at += length;
  }
  // Whatever follows the route is the body, which may be empty.
  message.body = std::string(body.substr(at));
  return message;
}

// A response names no route; the id alone ties it to its request. For id 300 it starts with 04 82
// 2C.
std::string writeResponse(std::uint64_t id, std::string_view body) {
  std::string out;
  appendByte(out, static_cast<unsigned>(MessageType::Response) << 1);
  appendId(out, id);
  out += body;
  return out;
}

std::string writePush(std::string_view route, std::string_view body) {
  // The length has one byte, and 256 would be cut to 0 there.
  if (route.size() > kMaxRouteBytes) throw std::length_error("a route text holds at most 255 bytes");
  std::string out;
  appendByte(out, static_cast<unsigned>(MessageType::Push) << 1);
  appendByte(out, static_cast<unsigned>(route.size()));
  out += route;
  out += body;
  return out;
}

// The low flag bit marks the two-byte code: route code 0x0102 starts the message with 07 01 02.
std::string writePush(std::uint16_t routeCode, std::string_view body) {
  std::string out;
  appendByte(out, (static_cast<unsigned>(MessageType::Push) << 1) | kCompressedFlag);
  appendByte(out, static_cast<unsigned>(routeCode) >> 8);
  appendByte(out, routeCode);
  out += body;
  return out;
}

}  // namespace varnolo::server
