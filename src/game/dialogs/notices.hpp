#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/display/group.hpp"
#include "game/dialogs/dialog_host.hpp"
#include "game/foundation/texture_manager.hpp"
#include "platform/events.hpp"

namespace varnolo::game {

// The small dialogs, each built into the host's open frame on its atlas. They close through the host.

// "Are you sure you want to exit the game?": Yes leaves the game when `key` is the back key on Android and
// the main menu shows; otherwise Yes does nothing. No and close close it and give the back key back.
void createExitPopup(DialogHost& host, const platform::KeyEvent& key);

// No rewarded video can be shown now; only OK closes it, and gives the back key back.
void createNoAdsPopUp(DialogHost& host);

// The unfriend or, with `block`, the block confirmation naming `name`. Yes runs `onYes` and closes at once.
void createUnfriendPopup(DialogHost& host, const std::optional<std::string>& name,
                         std::function<void()> onYes, bool block);

// Inside an open dialog: "You don't have enough hearts", over a dimmer of its own, on `atlas` (the notices'
// atlas). OK removes the notice and then runs `onOkay`.
void createNotEnoughHeartsPopup(const ScreenContext& context, engine::Group& parent,
                                const AtlasTexture& atlas, std::function<void()> onOkay);

inline constexpr std::string_view kExitQuestion = "Are you sure you want to exit the game?";
inline constexpr std::string_view kNoFriendName = "FriendGamer001";

}  // namespace varnolo::game
