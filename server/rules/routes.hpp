#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace varnolo::server::routes {

// Every route the server answers or pushes on, named once.
inline constexpr std::string_view kGateQuery = "gate.gateHandler.queryEntry";
inline constexpr std::string_view kEntry = "connector.entryHandler.entry";
inline constexpr std::string_view kChatBacklog = "connector.entryHandler.getChat";
inline constexpr std::string_view kUpdateToken = "connector.entryHandler.updateToken";
inline constexpr std::string_view kCurrency = "connector.entryHandler.getCurrency";
inline constexpr std::string_view kChatPush = "onChat";

// The route dictionary, when the handshake hands one out: a route's code is its place here counted from 1.
// Codes stay below 128, so a compressed route is two bytes below 0x80 on the client's text frames.
inline constexpr std::array kDictionary = {kEntry, kChatBacklog, kUpdateToken, kCurrency, kChatPush};

[[nodiscard]] constexpr std::optional<std::uint16_t> codeOf(std::string_view route) {
  for (std::size_t i = 0; i < kDictionary.size(); ++i) {
    if (kDictionary[i] == route) return static_cast<std::uint16_t>(i + 1);
  }
  return std::nullopt;
}

[[nodiscard]] constexpr std::optional<std::string_view> routeOf(std::uint16_t code) {
  if (code == 0 || code > kDictionary.size()) return std::nullopt;
  return kDictionary[code - 1U];
}

}  // namespace varnolo::server::routes
