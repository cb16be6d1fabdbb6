#pragma once

#include <optional>
#include <string>

namespace varnolo::platform {

// Protected storage for secrets: encrypted at rest, never logged.
class CredentialStore {
 public:
  virtual ~CredentialStore() = default;
  virtual bool store(const std::string& name, const std::string& secret) = 0;
  [[nodiscard]] virtual std::optional<std::string> load(const std::string& name) = 0;
  virtual bool erase(const std::string& name) = 0;
};

}  // namespace varnolo::platform
