#pragma once

#include <string>
#include <string_view>

namespace varnolo::server {

// Where the secrets handed to new players come from; tests may give fixed ones.
class SecretSource {
 public:
  virtual ~SecretSource() = default;
  [[nodiscard]] virtual std::string next() = 0;
};

// Secrets of 128 random bits from OpenSSL, as 32 lower-case hexadecimal digits.
class OpenSslSecrets final : public SecretSource {
 public:
  [[nodiscard]] std::string next() override;
};

// What the store keeps of a secret: its SHA-256, so that the data folder alone cannot sign anyone in.
[[nodiscard]] std::string secretDigest(std::string_view secret);
// Compares two digests in time that does not depend on where they differ.
[[nodiscard]] bool sameDigest(std::string_view a, std::string_view b);

}  // namespace varnolo::server
