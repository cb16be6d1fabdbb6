/*
 * Gives the leaderboard's pictures compile-time names, so that the drawing code refers to a
 * constant and the atlas key is written in one place. Single frames have their own constants,
 * while the avatar frames and the frames without a use here stand in two separate arrays. `kAll`
 * gathers the single constants into one list that code can walk. Being inline, each constant is
 * one object shared by all the sources that include it.
 */
#pragma once

#include <array>

#include "game/foundation/texture_manager.hpp"

// The frames of the between-rounds leaderboard, all of the "leaderboard" atlas.
namespace varnolo::game::leaderboard_frames {

// The string is the key that picks the frame, and it may be worded differently from the constant,
// as with `kReturnUp` and "returnmenuup"; go by the string when looking for a picture in the
// atlas.
inline constexpr FrameRef kTitle{Atlas::Leaderboard, "leaderboard"};
// Drawn at its own width but with its height set from the visible area.
inline constexpr FrameRef kSeparation{Atlas::Leaderboard, "separation"};
inline constexpr FrameRef kFriendRequests{Atlas::Leaderboard, "friendrequests"};
inline constexpr FrameRef kHearts{Atlas::Leaderboard, "hearts"};
// Frames ending in Up and Down are pairs for one button, and `button` takes them in that order.
inline constexpr FrameRef kReturnUp{Atlas::Leaderboard, "returnmenuup"};
inline constexpr FrameRef kReturnDown{Atlas::Leaderboard, "returnmenudown"};
inline constexpr FrameRef kSignUpUp{Atlas::Leaderboard, "loginsignup"};
inline constexpr FrameRef kSignUpDown{Atlas::Leaderboard, "loginsignydown"};
inline constexpr FrameRef kSignUpGlow{Atlas::Leaderboard, "loginsignupglowbig"};
inline constexpr FrameRef kButtonShine{Atlas::Leaderboard, "buttonshine"};
inline constexpr FrameRef kCrown{Atlas::Leaderboard, "crown"};
inline constexpr FrameRef kTopRank{Atlas::Leaderboard, "toprank"};
inline constexpr FrameRef kFriendsRank{Atlas::Leaderboard, "friendsrank"};
inline constexpr FrameRef kArrowUp{Atlas::Leaderboard, "arrowup"};
// Shown in the global list only, above the eleventh row, when the own rank is 15 or more.
inline constexpr FrameRef kScrollDots{Atlas::Leaderboard, "scrolldots"};
inline constexpr FrameRef kPlayerBar{Atlas::Leaderboard, "playerbar"};
inline constexpr FrameRef kMyPlayerBar{Atlas::Leaderboard, "myplayerbar"};
// The global list draws its rows on the two small bars, this one for the other players and the
// next for the player's own row.
inline constexpr FrameRef kPlayerBarSmall{Atlas::Leaderboard, "playerbarsmall"};
inline constexpr FrameRef kMyPlayerBarSmall{Atlas::Leaderboard, "myplayerbarsmall"};
inline constexpr FrameRef kTimerIcon{Atlas::Leaderboard, "timericon"};
// Takes the place of the add-friend button, at the same position and scale, once a request is
// sent.
inline constexpr FrameRef kPending{Atlas::Leaderboard, "pending"};
inline constexpr FrameRef kHeartUp{Atlas::Leaderboard, "heartbuttonbigup"};
inline constexpr FrameRef kHeartDown{Atlas::Leaderboard, "heartbuttonbigdown"};
inline constexpr FrameRef kAddFriendUp{Atlas::Leaderboard, "addfriendup"};
inline constexpr FrameRef kAddFriendDown{Atlas::Leaderboard, "addfriendown"};
inline constexpr FrameRef kChatUp{Atlas::Leaderboard, "chatbuttonup"};
inline constexpr FrameRef kChatDown{Atlas::Leaderboard, "chatbuttondown"};
inline constexpr FrameRef kInviteUp{Atlas::Leaderboard, "inviteup"};
inline constexpr FrameRef kInviteDown{Atlas::Leaderboard, "invitedown"};
inline constexpr FrameRef kPerksTitle{Atlas::Leaderboard, "loginperkstxt"};
inline constexpr FrameRef kPerkChat{Atlas::Leaderboard, "perkschat"};
inline constexpr FrameRef kPerkHelp{Atlas::Leaderboard, "perkshelp"};
inline constexpr FrameRef kPerkHearts{Atlas::Leaderboard, "perkshearts"};
inline constexpr FrameRef kPerkStats{Atlas::Leaderboard, "perkstats"};
inline constexpr FrameRef kPerkInvite{Atlas::Leaderboard, "perkinvite"};
// Frames the atlas carries for the leaderboard's family of screens that no step of this one shows: the down
// arrow (the list's lower arrow is the up arrow turned over), the small heart button, the heart bar's base
// and the own-rank heading.
inline constexpr std::array kCarried{
    FrameRef{Atlas::Leaderboard, "arrowdown"}, FrameRef{Atlas::Leaderboard, "heartbuttonsmallup"},
    FrameRef{Atlas::Leaderboard, "heartbuttonsmalldown"}, FrameRef{Atlas::Leaderboard, "hourlyheartbase"},
    FrameRef{Atlas::Leaderboard, "myrank"}};
// The avatar frames a row can show, by the names that PlayerState::frameName gives.
inline constexpr std::array kPlayerFrames{
    FrameRef{Atlas::Leaderboard, "playerframe1"},      FrameRef{Atlas::Leaderboard, "playerframe2"},
    FrameRef{Atlas::Leaderboard, "playerframe3"},      FrameRef{Atlas::Leaderboard, "playerframe4"},
    FrameRef{Atlas::Leaderboard, "playerframe5"},      FrameRef{Atlas::Leaderboard, "playerframe6"},
    FrameRef{Atlas::Leaderboard, "playerframe7"},      FrameRef{Atlas::Leaderboard, "playerframe8"},
    FrameRef{Atlas::Leaderboard, "playerframedefault"}};

// Holds each single constant above, 35 in all, but neither `kCarried` nor `kPlayerFrames`; code
// that needs every frame has to walk those two as well. A new constant must be added here by hand,
// while the array's length follows from the list.
inline constexpr std::array kAll{
    kTitle,      kSeparation, kFriendRequests, kHearts,         kReturnUp,         kReturnDown,  kSignUpUp,
    kSignUpDown, kSignUpGlow, kButtonShine,    kCrown,          kTopRank,          kFriendsRank, kArrowUp,
    kScrollDots, kPlayerBar,  kMyPlayerBar,    kPlayerBarSmall, kMyPlayerBarSmall, kTimerIcon,   kPending,
    kHeartUp,    kHeartDown,  kAddFriendUp,    kAddFriendDown,  kChatUp,           kChatDown,    kInviteUp,
    kInviteDown, kPerksTitle, kPerkChat,       kPerkHelp,       kPerkHearts,       kPerkStats,   kPerkInvite};

}  // namespace varnolo::game::leaderboard_frames
