/*
 * Turns a client's byte stream into whole WebSocket messages and builds the frames and handshake
 * key a server sends back. Received bytes gather in a buffer; parsing starts at the buffer's
 * front, removes a frame once all of it is there, and joins data fragments until the final one. A
 * protocol or size fault is permanent: no later call yields a message. Callers therefore drain
 * messages until nothing comes back, then look at the fault.
 */
#include "server/transport/websocket_frames.hpp"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>

namespace varnolo::server {
namespace {

constexpr unsigned kFin = 0x80;
constexpr unsigned kReservedBits = 0x70;
constexpr unsigned kOpcodeMask = 0x0F;
constexpr unsigned kMasked = 0x80;
constexpr unsigned kLengthMask = 0x7F;
constexpr unsigned kLength16 = 126;
constexpr unsigned kLength64 = 127;
constexpr std::size_t kMaxControlPayload = 125;
constexpr std::size_t kMaskBytes = 4;
constexpr unsigned kContinuation = 0x0;
constexpr unsigned kTextCode = 0x1;
constexpr unsigned kBinaryCode = 0x2;
constexpr unsigned kCloseCode = 0x8;
constexpr unsigned kPingCode = 0x9;
constexpr unsigned kPongCode = 0xA;
constexpr std::string_view kHandshakeGuid = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";

// Goes through unsigned char because plain char may be signed: 0x81 would otherwise widen to a
// huge unsigned value and spoil the length arithmetic.
unsigned byteAt(const std::string& bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]);
}

unsigned opcodeOf(WebSocketFrames::Kind kind) {
  switch (kind) {
    case WebSocketFrames::Kind::Text:
      return kTextCode;
    case WebSocketFrames::Kind::Binary:
      return kBinaryCode;
    case WebSocketFrames::Kind::Close:
      return kCloseCode;
    case WebSocketFrames::Kind::Ping:
      return kPingCode;
    case WebSocketFrames::Kind::Pong:
      return kPongCode;
  }
  return kBinaryCode;
}

}  // namespace

// Loops because a non-final fragment is stored and yields no message by itself. A return for
// missing bytes leaves the unfinished frame in the buffer, so its header is parsed afresh after
// the next feed.
std::optional<WebSocketFrames::Message> WebSocketFrames::next() {
  while (fault_ == Fault::None) {
    if (buffer_.size() < 2) return std::nullopt;
    const unsigned first = byteAt(buffer_, 0);
    const unsigned second = byteAt(buffer_, 1);
    const unsigned opcode = first & kOpcodeMask;
    const bool fin = (first & kFin) != 0;
    std::size_t at = 2;
    std::uint64_t length = second & kLengthMask;
    // Lengths up to 125 sit in the second byte; 126 and 127 announce a 16-bit or 64-bit big-endian
    // length. Bytes 126, 0x01, 0x2C give (1 << 8) | 44 = 300.
    if (length == kLength16) {
      if (buffer_.size() < at + 2) return std::nullopt;
      length = (std::uint64_t{byteAt(buffer_, 2)} << 8) | byteAt(buffer_, 3);
      at += 2;
    } else if (length == kLength64) {
      if (buffer_.size() < at + 8) return std::nullopt;
      length = 0;
      for (std::size_t i = 0; i < 8; ++i) length = (length << 8) | byteAt(buffer_, at + i);
      at += 8;
    }
    const bool control = (opcode & 0x8U) != 0;
    const bool knownData = opcode == kContinuation || opcode == kTextCode || opcode == kBinaryCode;
    const bool knownControl = opcode == kCloseCode || opcode == kPingCode || opcode == kPongCode;
    // Clients must mask every frame; control frames are short and whole.
    if ((first & kReservedBits) != 0 || (second & kMasked) == 0 || !(knownData || knownControl) ||
        (control && (!fin || length > kMaxControlPayload))) {
      fault_ = Fault::Protocol;
      return std::nullopt;
    }
    // Checked from the header alone, so an oversized length faults without waiting for its
    // payload. The first test also keeps the sum in the second from wrapping when a 64-bit length
    // is near its maximum.
    if (length > maxMessageBytes_ || fragments_.size() + length > maxMessageBytes_) {
      fault_ = Fault::TooLarge;
      return std::nullopt;
    }
    if (buffer_.size() < at + kMaskBytes + length) return std::nullopt;
    std::array<char, kMaskBytes> mask{};
    std::copy_n(buffer_.begin() + static_cast<std::ptrdiff_t>(at), kMaskBytes, mask.begin());
    at += kMaskBytes;
    std::string payload = buffer_.substr(at, static_cast<std::size_t>(length));
    for (std::size_t i = 0; i < payload.size(); ++i)
      payload[i] = static_cast<char>(payload[i] ^ mask[i % kMaskBytes]);
    buffer_.erase(0, at + static_cast<std::size_t>(length));

    if (control) {
      const Kind kind = opcode == kCloseCode ? Kind::Close : opcode == kPingCode ? Kind::Ping : Kind::Pong;
      return Message{kind, std::move(payload)};
    }
    // Control frames have already returned, so they may arrive between fragments without touching
    // the message being joined. A continuation needs a message begun, and a new data frame needs
    // none in progress.
    if (opcode == kContinuation) {
      if (!fragmentKind_) {
        fault_ = Fault::Protocol;
        return std::nullopt;
      }
    } else {
      if (fragmentKind_) {
        fault_ = Fault::Protocol;
        return std::nullopt;
      }
      fragmentKind_ = opcode == kTextCode ? Kind::Text : Kind::Binary;
    }
    fragments_ += payload;
    if (fin) {
      Message message{*fragmentKind_, std::move(fragments_)};
      // A moved-from string has unspecified contents, so it is cleared before the next message is
      // joined.
      fragments_.clear();
      fragmentKind_.reset();
      return message;
    }
  }
  return std::nullopt;
}

std::string WebSocketFrames::frame(Kind kind, std::string_view payload) {
  std::string out;
  out.push_back(static_cast<char>(kFin | opcodeOf(kind)));
  const std::size_t length = payload.size();
  // The shortest length form is used: 125 goes in one byte, 300 as 126, 0x01, 0x2C, and 65536 as
  // 127 followed by eight bytes.
  if (length < kLength16) {
    out.push_back(static_cast<char>(length));
  } else if (length <= 0xFFFF) {
    out.push_back(static_cast<char>(kLength16));
    out.push_back(static_cast<char>(length >> 8));
    out.push_back(static_cast<char>(length & 0xFF));
  } else {
    out.push_back(static_cast<char>(kLength64));
    for (int shift = 56; shift >= 0; shift -= 8)
      out.push_back(static_cast<char>((std::uint64_t{length} >> shift) & 0xFF));
  }
  out += payload;
  return out;
}

std::string WebSocketFrames::acceptKey(std::string_view clientKey) {
  const std::string joined = std::string(clientKey) + std::string(kHandshakeGuid);
  std::array<unsigned char, SHA_DIGEST_LENGTH> digest{};
  unsigned length = 0;
  EVP_Digest(joined.data(), joined.size(), digest.data(), &length, EVP_sha1(), nullptr);
  // Base64 of 20 bytes is 28 characters, plus the terminating NUL that OpenSSL writes.
  std::array<unsigned char, 29> encoded{};
  // The returned count leaves out the NUL, so the string gets exactly the 28 characters.
  const int written = EVP_EncodeBlock(encoded.data(), digest.data(), static_cast<int>(length));
  return {reinterpret_cast<const char*>(encoded.data()), static_cast<std::size_t>(written)};
}

}  // namespace varnolo::server
