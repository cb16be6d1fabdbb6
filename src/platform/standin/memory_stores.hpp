/*
 * Keeps preferences and credentials in maps inside each object, so a store starts empty and its
 * contents end with it. Writes report success, a lookup returns a copy or nothing for an unknown
 * key, and erasing tells whether the key was there.
 */
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/credentials.hpp"
#include "platform/preferences.hpp"

namespace varnolo::platform {

// Preferences kept in memory for one run: for tests, and two games in one process.
class MemoryPreferenceStore final : public PreferenceStore {
 public:
  bool save(const std::map<std::string, std::string>& values) override {
    // Merges instead of replacing the whole set: saving {b: 2} over {a: 1} leaves both keys, and a
    // key given again takes the new value.
    for (const auto& [k, v] : values) values_[k] = v;
    return true;
  }
  [[nodiscard]] std::optional<std::string> value(const std::string& key) const override {
    const auto it = values_.find(key);
    return it == values_.end() ? std::nullopt : std::optional(it->second);
  }
  bool erase(const std::string& key) override { return values_.erase(key) > 0; }
  // Everything stored, for tests that check what a run left.
  [[nodiscard]] const std::map<std::string, std::string>& values() const { return values_; }

 private:
  std::map<std::string, std::string> values_;
};

class MemoryCredentialStore final : public CredentialStore {
 public:
  bool store(const std::string& name, const std::string& secret) override {
    // A name already in use gets the new secret in place of the old one.
    secrets_[name] = secret;
    return true;
  }
  [[nodiscard]] std::optional<std::string> load(const std::string& name) override {
    const auto it = secrets_.find(name);
    return it == secrets_.end() ? std::nullopt : std::optional(it->second);
  }
  bool erase(const std::string& name) override { return secrets_.erase(name) > 0; }

 private:
  std::map<std::string, std::string> secrets_;
};

}  // namespace varnolo::platform
