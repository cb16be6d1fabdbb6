#pragma once

#include <map>
#include <optional>
#include <string>

namespace varnolo::platform {

// A persistent key-value store. Values are texts; the game encodes what it keeps.
class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;
  // Saves all the pairs together, or none of them; false when they could not be kept (the old values stay).
  virtual bool save(const std::map<std::string, std::string>& values) = 0;
  [[nodiscard]] virtual std::optional<std::string> value(const std::string& key) const = 0;
  virtual bool erase(const std::string& key) = 0;
};

}  // namespace varnolo::platform
