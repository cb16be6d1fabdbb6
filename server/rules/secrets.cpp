/*
 * Makes random secrets and SHA-256 digests as lower-case hex text, and compares digests.
 */
#include "server/rules/secrets.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace varnolo::server {
namespace {

// 16 bytes become 32 hex digits.
constexpr std::size_t kSecretBytes = 16;
constexpr std::string_view kHexDigits = "0123456789abcdef";

std::string hex(const unsigned char* bytes, std::size_t count) {
  std::string out;
  out.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    // High half first: 0xA7 gives a, then 7.
    out.push_back(kHexDigits[bytes[i] >> 4]);
    out.push_back(kHexDigits[bytes[i] & 0x0F]);
  }
  return out;
}

}  // namespace

std::string OpenSslSecrets::next() {
  std::array<unsigned char, kSecretBytes> bytes{};
  // Anything but 1 is a failure, and the throw keeps the zeroed buffer from passing as a secret.
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw std::runtime_error("the system gave no random bytes for a secret");
  }
  return hex(bytes.data(), bytes.size());
}

std::string secretDigest(std::string_view secret) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned length = 0;
  if (EVP_Digest(secret.data(), secret.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  // Only the filled part is used: 32 bytes for SHA-256, hence 64 digits.
  return hex(digest.data(), length);
}

bool sameDigest(std::string_view a, std::string_view b) {
  // Lengths are compared first because CRYPTO_memcmp reads a.size() bytes from both; its time does
  // not depend on where they differ.
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace varnolo::server
