#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/display/image.hpp"
#include "game/foundation/texture_manager.hpp"
#include "platform/random.hpp"

namespace varnolo::engine {
class Engine;
}  // namespace varnolo::engine

namespace varnolo::game {

// Cached pictures in the temporary directory, by whose they are.
namespace picture_cache {
inline constexpr std::string_view kOwnPicture = "pic";
inline constexpr std::string_view kFriendSuffix = "fpic";
inline constexpr std::string_view kRankingSuffix = "pic";
inline constexpr std::string_view kTopGuesserSuffix = "Topic";
// The mask every picture of a player is shown under.
inline constexpr std::string_view kProfileMask = "images/masks/profilemask.jpg";
inline constexpr float kPictureSize = 100;
// A player's picture file: "pic" for the player's own, else the id's safe name and the suffix.
[[nodiscard]] std::string fileFor(std::string_view playerId, std::string_view suffix, bool own);
// The texts that stand for "no picture".
[[nodiscard]] bool isPictureAddress(const std::optional<std::string>& pic);
}  // namespace picture_cache

// The letter avatar's letter of one character: the character upper-cased when it is a Latin letter, else a
// letter drawn at random; nothing when given nothing.
[[nodiscard]] std::optional<char> letterForAvatar(std::optional<std::string_view> character,
                                                  platform::Random& random);
// A player's letter: random for an id that begins with "guest", else that of the name's first character (or
// the id's, without a name).
[[nodiscard]] char playerLetter(std::string_view playerId, const std::optional<std::string>& userName,
                                platform::Random& random);
// The "profilepic" frame of a player's letter, at the frame's size.
[[nodiscard]] std::shared_ptr<engine::Image> letterAvatar(TextureManager& textures, std::string_view playerId,
                                                          const std::optional<std::string>& userName,
                                                          platform::Random& random);
// A cached picture of the temporary directory at 100 x 100 under the profile mask at `maskScale`; nothing
// when no image of it can be made.
[[nodiscard]] std::shared_ptr<engine::Image> pictureImage(engine::Engine& engine, std::string_view fileName,
                                                          float maskScale);
// Whether an image of the cached picture can be made.
[[nodiscard]] bool picturePresent(engine::Engine& engine, std::string_view fileName);
// Replaces `old` (in its group, at its place and anchor) by the cached picture; the new image, or nothing
// (the old one stays) when there is no such picture.
std::shared_ptr<engine::Image> swapToPictureFile(engine::Engine& engine, engine::DisplayObject& old,
                                                 std::string_view fileName, float maskScale = 0.9f);

}  // namespace varnolo::game
