#pragma once

#include <string_view>

// The game server's routes and push names, each named once.
namespace varnolo::game::routes {

inline constexpr std::string_view kEntry = "connector.entryHandler.entry";
inline constexpr std::string_view kIsConnectedUser = "connector.entryHandler.isConnectedUser";
inline constexpr std::string_view kAuth = "connector.entryHandler.auth";
inline constexpr std::string_view kGetChat = "connector.entryHandler.getChat";
inline constexpr std::string_view kGetCurrency = "connector.entryHandler.getCurrency";
inline constexpr std::string_view kUpdateToken = "connector.entryHandler.updateToken";
inline constexpr std::string_view kGetUserProfilePic = "connector.entryHandler.getUserProfilePic";

// Every push a screen handles arrives under this name.
inline constexpr std::string_view kChatPush = "onChat";

}  // namespace varnolo::game::routes
