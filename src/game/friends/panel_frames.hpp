/*
 * Names the friends panel's pictures as constants that pair an atlas with a frame name, so that
 * the drawing code passes a constant to the texture manager instead of spelling the string. kAll
 * gathers them for code that needs the whole set.
 */
#pragma once

#include <array>
#include <string_view>

#include "game/foundation/texture_manager.hpp"

namespace varnolo::game {

// The friends panel's frames, of the "ingame" atlas.
namespace panel_frames {
inline constexpr FrameRef kTab{Atlas::InGame, "friendstab"};
inline constexpr FrameRef kChatLabel{Atlas::InGame, "friendschattxt"};
// Buttons have an up and a down picture, which are passed on as a pair.
inline constexpr FrameRef kOpenUp{Atlas::InGame, "friendsbuttonopenup"};
inline constexpr FrameRef kOpenDown{Atlas::InGame, "friendsbuttonopendown"};
inline constexpr FrameRef kCloseUp{Atlas::InGame, "friendsbuttoncloseup"};
inline constexpr FrameRef kCloseDown{Atlas::InGame, "friendsbuttonclosedown"};
inline constexpr FrameRef kSearchTab{Atlas::InGame, "searchtab"};
inline constexpr FrameRef kCloseSearchUp{Atlas::InGame, "closesearchup"};
inline constexpr FrameRef kCloseSearchDown{Atlas::InGame, "closesearchdown"};
inline constexpr FrameRef kInviteUp{Atlas::InGame, "facebookinviteup"};
inline constexpr FrameRef kInviteDown{Atlas::InGame, "facebookinvitedown"};
// The outside message bubble.
inline constexpr FrameRef kChatBubble{Atlas::InGame, "chatbubble"};
// The guest's perks card.
inline constexpr FrameRef kPerksTitle{Atlas::InGame, "loginperkstxyellow"};
// The guest's card hands the perk icons to signInPerks in this order, and takes its own height
// from kPerkChat's picture.
inline constexpr FrameRef kPerkChat{Atlas::InGame, "perkschat"};
inline constexpr FrameRef kPerkHelp{Atlas::InGame, "perkshelp"};
inline constexpr FrameRef kPerkHearts{Atlas::InGame, "perkshearts"};
inline constexpr FrameRef kPerkStats{Atlas::InGame, "perkstats"};
inline constexpr FrameRef kPerkInvite{Atlas::InGame, "perkinvite"};
inline constexpr FrameRef kLoginUp{Atlas::InGame, "loginsignyellowup"};
inline constexpr FrameRef kLoginDown{Atlas::InGame, "loginsignyellowdown"};
inline constexpr FrameRef kLoginGlow{Atlas::InGame, "loginsignupglowsmall"};
// Listed with the hint button, which shines with it too.
inline constexpr FrameRef kButtonShine{Atlas::InGame, "buttonshine"};
// The login button's mask, a picture of "images/masks/".
inline constexpr std::string_view kLoginMask = "loginsignupmask";

// Kept by hand: the size is deduced from the list, so a frame left out here still compiles. It
// holds 21 of the 22 frames above, all but kButtonShine; kLoginMask is a plain name, not a
// FrameRef, and would break the deduction.
inline constexpr std::array kAll{
    kTab,           kChatLabel,       kOpenUp,    kOpenDown,   kCloseUp,    kCloseDown,  kSearchTab,
    kCloseSearchUp, kCloseSearchDown, kInviteUp,  kInviteDown, kChatBubble, kPerksTitle, kPerkChat,
    kPerkHelp,      kPerkHearts,      kPerkStats, kPerkInvite, kLoginUp,    kLoginDown,  kLoginGlow};
}  // namespace panel_frames

}  // namespace varnolo::game
