/*
 * Pairs each frame name with the atlas it belongs to, as compile-time constants in one namespace
 * per atlas. The namespaces let the same short name, such as kCloseUp, stand for a different atlas
 * in each. The arrays gather constants so that code can walk them as a group. The strings are
 * looked up at run time, so the compiler does not notice one that differs from the atlas.
 */
#pragma once

#include <array>

#include "game/foundation/texture_manager.hpp"

namespace varnolo::game {

// The frames of the dialogs' atlases: "login" (the sign-in dialog, its progress-conflict dialogs and the exit
// question), "unfriend" (the notices and confirmations) and "shop".
namespace login_frames {
// Button frames come in pairs, the pressed look ending in `down` and the resting look in `up`;
// DialogFrame::button takes the `up` one first, the reverse of the order here.
inline constexpr FrameRef kCancelDown{Atlas::Login, "canceldown"};
inline constexpr FrameRef kCancelUp{Atlas::Login, "cancelup"};
inline constexpr FrameRef kChooseUsername{Atlas::Login, "chooseusernametxt"};
inline constexpr FrameRef kCloseDown{Atlas::Login, "closedown"};
inline constexpr FrameRef kCloseUp{Atlas::Login, "closeup"};
inline constexpr FrameRef kLoadNewDown{Atlas::Login, "loadnewdown"};
inline constexpr FrameRef kLoadNewUp{Atlas::Login, "loadnewup"};
inline constexpr FrameRef kLoadOldDown{Atlas::Login, "loadolddown"};
inline constexpr FrameRef kLoadOldUp{Atlas::Login, "loadoldup"};
inline constexpr FrameRef kFacebookDown{Atlas::Login, "loginfbdown"};
inline constexpr FrameRef kFacebookUp{Atlas::Login, "loginfbup"};
inline constexpr FrameRef kGoogleDown{Atlas::Login, "logingoogledown"};
inline constexpr FrameRef kGoogleUp{Atlas::Login, "logingoogleup"};
inline constexpr FrameRef kNoDown{Atlas::Login, "nodown"};
inline constexpr FrameRef kNoUp{Atlas::Login, "noup"};
inline constexpr FrameRef kOkayDown{Atlas::Login, "okaydown"};
// A second okay pair, told apart only by the `r` in its frame names; both looks of one button
// should come from the same pair.
inline constexpr FrameRef kOkayRedDown{Atlas::Login, "okayrdown"};
inline constexpr FrameRef kOkayRedUp{Atlas::Login, "okayrup"};
inline constexpr FrameRef kOkayUp{Atlas::Login, "okayup"};
// DialogFrame::base asks for "rewardbase" by its own literal, so a rename has to be made there and
// in both atlases that list it.
inline constexpr FrameRef kRewardBase{Atlas::Login, "rewardbase"};
inline constexpr FrameRef kTextBox{Atlas::Login, "textbox"};
inline constexpr FrameRef kYesDown{Atlas::Login, "yesdown"};
inline constexpr FrameRef kYesUp{Atlas::Login, "yesup"};
// Lists all 23 constants above by hand. The array's size follows the list, so a constant left out
// here raises no error.
inline constexpr std::array kAll{kCancelDown,  kCancelUp,    kChooseUsername, kCloseDown, kCloseUp,
                                 kLoadNewDown, kLoadNewUp,   kLoadOldDown,    kLoadOldUp, kFacebookDown,
                                 kFacebookUp,  kGoogleDown,  kGoogleUp,       kNoDown,    kNoUp,
                                 kOkayDown,    kOkayRedDown, kOkayRedUp,      kOkayUp,    kRewardBase,
                                 kTextBox,     kYesDown,     kYesUp};
}  // namespace login_frames

namespace unfriend_frames {
// Several strings equal those of the login atlas, but the images come from another one.
// DialogFrame's helpers take only the name and search the atlas the frame was built with, so the
// `Atlas` part of a constant does not redirect them.
inline constexpr FrameRef kCloseDown{Atlas::Unfriend, "closedown"};
inline constexpr FrameRef kCloseUp{Atlas::Unfriend, "closeup"};
inline constexpr FrameRef kNoDown{Atlas::Unfriend, "nodown"};
inline constexpr FrameRef kNoUp{Atlas::Unfriend, "noup"};
inline constexpr FrameRef kOkayDown{Atlas::Unfriend, "okaydown"};
inline constexpr FrameRef kOkayUp{Atlas::Unfriend, "okayup"};
inline constexpr FrameRef kRewardBase{Atlas::Unfriend, "rewardbase"};
inline constexpr FrameRef kYesDown{Atlas::Unfriend, "yesdown"};
inline constexpr FrameRef kYesUp{Atlas::Unfriend, "yesup"};
// The system-message overlay names the close, okay and base frames of this atlas already.
inline constexpr std::array kAnswers{kNoDown, kNoUp, kYesDown, kYesUp};
}  // namespace unfriend_frames

// The avatar-frame shop's atlas "shop"; its buy confirmation is drawn from "unfriend".
namespace shop_frames {
// Only an `up` look is named for this one, unlike the buy, close and select buttons.
inline constexpr FrameRef kAccept{Atlas::Shop, "acceptup"};
inline constexpr FrameRef kBuyDown{Atlas::Shop, "buydown"};
inline constexpr FrameRef kBuyUp{Atlas::Shop, "buyup"};
inline constexpr FrameRef kCloseDown{Atlas::Shop, "closedown"};
inline constexpr FrameRef kCloseUp{Atlas::Shop, "closeup"};
// The shop names its own base and lists no "rewardbase", the frame DialogFrame::base draws.
inline constexpr FrameRef kFrameBase{Atlas::Shop, "framebase"};
inline constexpr FrameRef kTitle{Atlas::Shop, "frametxt"};
inline constexpr FrameRef kHeartIcon{Atlas::Shop, "hearticon"};
inline constexpr FrameRef kProfilePic{Atlas::Shop, "profilepic"};
inline constexpr FrameRef kSelectDown{Atlas::Shop, "selectdown"};
inline constexpr FrameRef kSelectUp{Atlas::Shop, "selectup"};
// The eight frames for sale, in the order of their ids.
inline constexpr std::array kPlayerFrames{
    FrameRef{Atlas::Shop, "playerframe1"}, FrameRef{Atlas::Shop, "playerframe2"},
    FrameRef{Atlas::Shop, "playerframe3"}, FrameRef{Atlas::Shop, "playerframe4"},
    FrameRef{Atlas::Shop, "playerframe5"}, FrameRef{Atlas::Shop, "playerframe6"},
    FrameRef{Atlas::Shop, "playerframe7"}, FrameRef{Atlas::Shop, "playerframe8"}};
// Holds the 11 single constants but not kPlayerFrames, so covering all the shop frames named here
// takes both arrays, 19 entries in total. In kPlayerFrames "playerframe1" is at index 0, so frame
// 3 is at index 2; its names and length must keep matching PlayerState::frameName and kFrameCount.
inline constexpr std::array kAll{kAccept, kBuyDown,   kBuyUp,      kCloseDown,  kCloseUp, kFrameBase,
                                 kTitle,  kHeartIcon, kProfilePic, kSelectDown, kSelectUp};
}  // namespace shop_frames

}  // namespace varnolo::game
