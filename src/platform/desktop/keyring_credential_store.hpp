#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/credentials.hpp"

namespace varnolo::platform::desktop {

// Whether a desktop keyring (Secret Service) opens a session within `wait`. Without a session bus it answers
// at once that none runs.
bool keyringAnswers(std::chrono::milliseconds wait);

// Secrets in the desktop keyring, under the schema "org.varnolo.Credentials" with the attribute "name".
class KeyringCredentialStore final : public CredentialStore {
 public:
  static constexpr const char* kSchemaName = "org.varnolo.Credentials";

  bool store(const std::string& name, const std::string& secret) override;
  [[nodiscard]] std::optional<std::string> load(const std::string& name) override;
  bool erase(const std::string& name) override;
};

}  // namespace varnolo::platform::desktop
