#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/preferences.hpp"

namespace varnolo::game {

// The preference keys of the game, each named once.
namespace preference_keys {
inline constexpr std::string_view kMyToken = "myToken";
inline constexpr std::string_view kRateUs = "rateUs";
}  // namespace preference_keys

// The preference store as the game uses it: values are JSON, saved at once on every change.
class Preferences {
 public:
  explicit Preferences(platform::PreferenceStore& store) : store_(&store) {}

  // False when the value could not be kept; the old one stays.
  bool save(std::string_view key, const nlohmann::json& value);
  // Nothing when the key is unset or its stored text is not JSON.
  [[nodiscard]] std::optional<nlohmann::json> value(std::string_view key) const;
  [[nodiscard]] std::optional<std::string> text(std::string_view key) const;

 private:
  platform::PreferenceStore* store_;
};

}  // namespace varnolo::game
