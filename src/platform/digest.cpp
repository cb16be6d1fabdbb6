/*
 * Hashes the input in one OpenSSL call and spells the digest out in hexadecimal.
 */
#include "platform/digest.hpp"

#include <openssl/sha.h>

#include <array>

namespace varnolo::platform {

std::string sha1Hex(std::string_view bytes) {
  std::array<unsigned char, SHA_DIGEST_LENGTH> digest{};
  SHA1(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest.data());  // NOLINT
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(digest.size() * 2);
  for (unsigned char b : digest) {
    // The high half goes first: 0xa7 becomes `a`, then `7`.
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 0xf]);
  }
  return out;
}

}  // namespace varnolo::platform
