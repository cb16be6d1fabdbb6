#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "game/foundation/texture_manager.hpp"

namespace varnolo::game {

// Letter avatars: "profilepicA" to "profilepicZ" of the profilepic atlas, one a capital letter.
inline constexpr std::size_t kLetterCount = 26;

namespace detail {
inline constexpr std::string_view kLetterAvatarPrefix = "profilepic";
inline constexpr std::size_t kLetterAvatarLength = kLetterAvatarPrefix.size() + 1;
using LetterAvatarName = std::array<char, kLetterAvatarLength>;
inline constexpr std::array<LetterAvatarName, kLetterCount> kLetterAvatarNames = [] {
  std::array<LetterAvatarName, kLetterCount> names{};
  for (std::size_t letter = 0; letter < kLetterCount; ++letter) {
    for (std::size_t i = 0; i < kLetterAvatarPrefix.size(); ++i) names[letter][i] = kLetterAvatarPrefix[i];
    names[letter][kLetterAvatarPrefix.size()] = static_cast<char>('A' + letter);
  }
  return names;
}();
}  // namespace detail

inline constexpr std::array<FrameRef, kLetterCount> kLetterAvatarFrames = [] {
  std::array<FrameRef, kLetterCount> frames{};
  for (std::size_t letter = 0; letter < kLetterCount; ++letter) {
    const auto& name = detail::kLetterAvatarNames[letter];
    frames[letter] = {Atlas::ProfilePic, std::string_view(name.data(), name.size())};
  }
  return frames;
}();

// The avatar of a letter, small or capital; nothing for any other character.
[[nodiscard]] constexpr std::optional<FrameRef> letterAvatarFrame(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return std::nullopt;
  return kLetterAvatarFrames[static_cast<std::size_t>(letter - 'A')];
}

// The system-message overlay's dialog, on the unfriend atlas.
namespace overlay_frames {
inline constexpr FrameRef kRewardBase{Atlas::Unfriend, "rewardbase"};
inline constexpr FrameRef kCloseUp{Atlas::Unfriend, "closeup"};
inline constexpr FrameRef kCloseDown{Atlas::Unfriend, "closedown"};
inline constexpr FrameRef kOkayUp{Atlas::Unfriend, "okayup"};
inline constexpr FrameRef kOkayDown{Atlas::Unfriend, "okaydown"};
inline constexpr std::array kAll{kRewardBase, kCloseUp, kCloseDown, kOkayUp, kOkayDown};
}  // namespace overlay_frames

// The rate-us prompt.
namespace rate_frames {
inline constexpr FrameRef kHavingFun{Atlas::Rate, "havingfun"};
inline constexpr FrameRef kSupport{Atlas::Rate, "support"};
inline constexpr FrameRef kStars{Atlas::Rate, "stars"};
inline constexpr FrameRef kRateUp{Atlas::Rate, "rateup"};
inline constexpr FrameRef kRateDown{Atlas::Rate, "ratedown"};
inline constexpr FrameRef kLaterUp{Atlas::Rate, "laterup"};
inline constexpr FrameRef kLaterDown{Atlas::Rate, "laterdown"};
inline constexpr FrameRef kNeverAskAgainUp{Atlas::Rate, "neveraskagainup"};
inline constexpr FrameRef kNeverAskAgainDown{Atlas::Rate, "neveraskagaindown"};
inline constexpr FrameRef kRewardBase{Atlas::Rate, "rewardbase"};
inline constexpr std::array kAll{kHavingFun,         kSupport,   kStars,     kRateUp,
                                 kRateDown,          kLaterUp,   kLaterDown, kNeverAskAgainUp,
                                 kNeverAskAgainDown, kRewardBase};
}  // namespace rate_frames

// The loading screen's bar.
namespace loading_frames {
inline constexpr FrameRef kBar{Atlas::Loading, "loadingbar"};
inline constexpr FrameRef kBarMask{Atlas::Loading, "loadingbarmask2"};
inline constexpr FrameRef kBase{Atlas::Loading, "loadingbase"};
inline constexpr FrameRef kStrip{Atlas::Loading, "loadingstrip"};
inline constexpr std::array kAll{kBar, kBarMask, kBase, kStrip};
}  // namespace loading_frames

// Every frame that the code names, so that a test can find each one that no atlas holds. A module that names
// frames adds its list here.
[[nodiscard]] std::vector<FrameRef> namedFrames();

}  // namespace varnolo::game
