/*
 * Works out what stands for a player on screen: a letter frame chosen from the name or id, or a
 * cached picture file under a mask. letterAvatar gets its letter from playerLetter, which cuts out
 * the first character and leaves the choice to letterForAvatar. swapToPictureFile builds on
 * pictureImage to replace an object already shown. No drawn letter is remembered here, so a
 * guest's can change from call to call.
 */
#include "game/account/avatars.hpp"

#include "engine/engine.hpp"
#include "game/foundation/frame_catalog.hpp"
#include "game/foundation/player_keys.hpp"

namespace varnolo::game {

namespace {
constexpr std::string_view kGuestPrefix = "guest";
// Compared letter for letter, so the spelling has to stay the one that entry_records.cpp matches
// too; under any other, this text would pass as an address.
constexpr std::string_view kNoPicture = "defualt";
constexpr std::string_view kNoPictureToo = "pic By String";

char randomLetter(platform::Random& random) {
  return static_cast<char>('A' + random.between(0, static_cast<int>(kLetterCount) - 1));
}
}  // namespace

namespace picture_cache {

std::string fileFor(std::string_view playerId, std::string_view suffix, bool own) {
  if (own) return std::string(kOwnPicture);
  return player_keys::fileName(playerId, suffix);
}

bool isPictureAddress(const std::optional<std::string>& pic) {
  return pic && !pic->empty() && *pic != kNoPicture && *pic != kNoPictureToo;
}

}  // namespace picture_cache

std::optional<char> letterForAvatar(std::optional<std::string_view> character, platform::Random& random) {
  if (!character) return std::nullopt;
  // Only a plain ASCII letter keeps its letter; anything else, accented letters included, draws one.
  if (character->size() == 1) {
    if (auto frame = letterAvatarFrame((*character)[0])) return frame->name.back();
  }
  return randomLetter(random);
}

char playerLetter(std::string_view playerId, const std::optional<std::string>& userName,
                  platform::Random& random) {
  if (playerId.starts_with(kGuestPrefix)) return randomLetter(random);
  // A name that is present but empty does not fall back to the id: it yields an empty character,
  // for which letterForAvatar draws a letter.
  const std::string_view source = userName ? std::string_view(*userName) : playerId;
  // The first character as a whole: a name may begin with a letter of several bytes.
  std::size_t length = 0;
  if (!source.empty()) {
    const auto lead = static_cast<unsigned char>(source[0]);
    // The lead byte tells the UTF-8 length: "Émile" starts with 0xC3, below 0xE0, so two bytes are
    // taken and a letter is drawn, while "bob" passes on just "b".
    length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    length = std::min(length, source.size());
  }
  return *letterForAvatar(source.substr(0, length), random);
}

std::shared_ptr<engine::Image> letterAvatar(TextureManager& textures, std::string_view playerId,
                                            const std::optional<std::string>& userName,
                                            platform::Random& random) {
  const char letter = playerLetter(playerId, userName, random);
  return textures.frameImage(*letterAvatarFrame(letter));
}

std::shared_ptr<engine::Image> pictureImage(engine::Engine& engine, std::string_view fileName,
                                            float maskScale) {
  const auto picture = engine.loadTexture(engine.directories().temporary / std::string(fileName));
  if (!picture) return nullptr;
  const Rect all{0, 0, static_cast<float>(picture->width()), static_cast<float>(picture->height())};
  auto image = std::make_shared<engine::Image>(engine::TextureRegion{picture, all},
                                               Size{picture_cache::kPictureSize, picture_cache::kPictureSize},
                                               std::string(fileName));
  // Without the mask file the picture is still returned, only unmasked.
  if (auto mask =
          engine.loadTexture(engine.directories().resources / std::string(picture_cache::kProfileMask))) {
    image->setMask(engine::MaskSpec{mask,
                                    {0, 0},
                                    {maskScale, maskScale},
                                    {static_cast<float>(mask->width()), static_cast<float>(mask->height())}});
  }
  return image;
}

bool picturePresent(engine::Engine& engine, std::string_view fileName) {
  return engine.loadTexture(engine.directories().temporary / std::string(fileName)) != nullptr;
}

std::shared_ptr<engine::Image> swapToPictureFile(engine::Engine& engine, engine::DisplayObject& old,
                                                 std::string_view fileName, float maskScale) {
  auto image = pictureImage(engine, fileName, maskScale);
  if (!image) return nullptr;
  image->setAnchor(old.anchor().x, old.anchor().y);
  image->setPosition(old.x(), old.y());
  if (engine::Group* parent = old.parent()) {
    // The image goes in at the old object's index while that object is still in the group, since
    // after its removal there would be no index to look up. An object without a parent stays as it
    // is, and the image is returned unattached.
    parent->insertAt(parent->indexOf(&old), image);
    old.removeFromParent();
  }
  return image;
}

}  // namespace varnolo::game
