#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/standin/local_account.hpp"

namespace varnolo::app {

// What a separately started local server offers on its HTTP port to sign in with, read once into accounts.
// The reply is outside input: it is bounded, an entry with a field missing, mistyped or too long is left out,
// and only the first `kMostOfEachKind` entries of each kind count, as many as the picker's card holds.
struct OfferedAccounts {
  static constexpr std::size_t kLongestReply = std::size_t{64} << 10;
  static constexpr std::size_t kMostOfEachKind = 5;
  static constexpr std::size_t kLongestName = 32;
  static constexpr std::size_t kLongestText = 256;
  static constexpr std::size_t kLongestLink = 2048;

  // Nothing for a reply that is too long, not JSON or holds no list of accounts.
  [[nodiscard]] static std::optional<std::vector<platform::LocalAccount>> read(std::string_view reply);
};

}  // namespace varnolo::app
