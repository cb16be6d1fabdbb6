#pragma once

#include <array>

#include "game/foundation/texture_manager.hpp"

// The frames of the gift-heart bar and the reward pop-up.
namespace varnolo::game::heart_frames {

inline constexpr FrameRef kBarBase{Atlas::HeartBar, "hourlyheartbase"};
inline constexpr FrameRef kGiftBoxBlink{Atlas::HeartBar, "giftboxblink"};
inline constexpr FrameRef kGiftBox{Atlas::HeartBar, "giftbox"};
inline constexpr FrameRef kGiftHeart{Atlas::HeartBar, "hourlyheart"};
inline constexpr std::array kBar{kBarBase, kGiftBoxBlink, kGiftBox, kGiftHeart};

// Never shown: its size lays out the pop-up's texts.
inline constexpr FrameRef kRewardHeart{Atlas::Reward, "rewardheart"};
inline constexpr std::array kReward{kRewardHeart};

}  // namespace varnolo::game::heart_frames
