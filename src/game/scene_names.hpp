#pragma once

#include <string_view>

namespace varnolo::game::scene_names {

// The game's three scenes, by the names the scene manager knows them.
inline constexpr std::string_view kLoading = "LoadingScene";
inline constexpr std::string_view kMainMenu = "mainMenuScene";
inline constexpr std::string_view kRound = "inGameScene";

}  // namespace varnolo::game::scene_names
