#pragma once

#include <array>
#include <cstddef>

#include "game/foundation/texture_manager.hpp"

namespace varnolo::game::menu_frames {

// The main menu's own frames of the "mainmenu" atlas.
inline constexpr FrameRef kTitle{Atlas::MainMenu, "Varnolo1"};
inline constexpr FrameRef kPlayUp{Atlas::MainMenu, "Playup"};
inline constexpr FrameRef kPlayDown{Atlas::MainMenu, "Playdown"};
inline constexpr FrameRef kPlayGlow{Atlas::MainMenu, "Playglow"};
inline constexpr FrameRef kButtonShine{Atlas::MainMenu, "buttonshine"};
inline constexpr FrameRef kShopUp{Atlas::MainMenu, "Shopup"};
inline constexpr FrameRef kShopDown{Atlas::MainMenu, "Shopdown"};
inline constexpr FrameRef kHearts{Atlas::MainMenu, "hearts"};
inline constexpr FrameRef kCrown{Atlas::MainMenu, "crown"};

// The three pages of the carousel, the dots that turn them, and the weekly page's pieces.
inline constexpr FrameRef kTopGuessersBase{Atlas::MainMenu, "topguessersbase"};
inline constexpr FrameRef kWeeklyBase{Atlas::MainMenu, "weeklychallengebase"};
inline constexpr FrameRef kWeeklyTitle{Atlas::MainMenu, "weeklychallengetxt"};
inline constexpr FrameRef kStatsBase{Atlas::MainMenu, "mystatsbase"};
inline constexpr FrameRef kPageDot{Atlas::MainMenu, "scrollerbig"};
inline constexpr FrameRef kChallengeCompleted{Atlas::MainMenu, "challengecompleted"};
inline constexpr FrameRef kQuill{Atlas::MainMenu, "Quill"};

// The avatar frames a player can own, by frame id 1 to 8, and the one of every other id.
inline constexpr std::size_t kPlayerFrameCount = 8;
inline constexpr std::array<FrameRef, kPlayerFrameCount> kPlayerFrames{{
    {Atlas::MainMenu, "playerframe1"},
    {Atlas::MainMenu, "playerframe2"},
    {Atlas::MainMenu, "playerframe3"},
    {Atlas::MainMenu, "playerframe4"},
    {Atlas::MainMenu, "playerframe5"},
    {Atlas::MainMenu, "playerframe6"},
    {Atlas::MainMenu, "playerframe7"},
    {Atlas::MainMenu, "playerframe8"},
}};
inline constexpr FrameRef kPlayerFrameDefault{Atlas::MainMenu, "playerframedefault"};

inline constexpr std::array kAll{kTitle,
                                 kPlayUp,
                                 kPlayDown,
                                 kPlayGlow,
                                 kButtonShine,
                                 kShopUp,
                                 kShopDown,
                                 kHearts,
                                 kCrown,
                                 kPlayerFrames[0],
                                 kPlayerFrames[1],
                                 kPlayerFrames[2],
                                 kPlayerFrames[3],
                                 kPlayerFrames[4],
                                 kPlayerFrames[5],
                                 kPlayerFrames[6],
                                 kPlayerFrames[7],
                                 kPlayerFrameDefault,
                                 kTopGuessersBase,
                                 kWeeklyBase,
                                 kWeeklyTitle,
                                 kStatsBase,
                                 kPageDot,
                                 kChallengeCompleted,
                                 kQuill};

// The top guessers' page: each row's base and its heart button.
inline constexpr FrameRef kTopGuesserBase{Atlas::MainMenu, "topguesserbase"};
inline constexpr FrameRef kHeartButtonBigUp{Atlas::MainMenu, "heartbuttonbigup"};
inline constexpr FrameRef kHeartButtonBigDown{Atlas::MainMenu, "heartbuttonbigdown"};
inline constexpr std::array kTopGuessersPage{kTopGuesserBase, kHeartButtonBigUp, kHeartButtonBigDown};

}  // namespace varnolo::game::menu_frames
