#include "game/menu/avatar_swaps.hpp"

#include <algorithm>
#include <cstddef>

#include "engine/engine.hpp"
#include "game/account/avatars.hpp"
#include "game/account/player_state.hpp"
#include "game/game.hpp"

namespace varnolo::game {

namespace {

constexpr float kBadgeMaskScale = 0.9f;
constexpr float kCachedMaskScale = 0.7f;
// A cached picture sits this far left of the image it replaces, to centre it in the chooser's slot.
constexpr float kCachedShiftLeft = 6;

// The old image, when it is still shown in a group.
std::shared_ptr<engine::Image> placed(const engine::Handle<engine::Image>& old) {
  auto image = old.lock();
  if (!image || image->parent() == nullptr) return nullptr;
  return image;
}

// Where the old image stood: its group, its layer there, its place and horizontal anchor.
struct Place {
  engine::Group* group;
  std::size_t index;
  Vec2 position;
  float anchorX;

  static Place of(const engine::Image& old) {
    return {old.parent(), old.parent()->indexOf(&old), old.position(), old.anchor().x};
  }
};

void takeOver(engine::Image& image, const Place& place, Vec2 shift = {}) {
  image.setAnchor(place.anchorX, image.anchor().y);
  image.setPosition(place.position.x + shift.x, place.position.y + shift.y);
}

// Call after the old image has left its group.
void put(const std::shared_ptr<engine::Image>& image, engine::Group* parent, const Place& place) {
  if (parent == nullptr) return;
  if (parent == place.group) {
    parent->insertAt(std::min(place.index, parent->count()), image);
  } else {
    parent->insert(image);
  }
}

}  // namespace

std::shared_ptr<engine::Image> swapProfilePic(const ScreenContext& context,
                                              const engine::Handle<engine::Image>& old, engine::Group* parent,
                                              bool picture) {
  auto current = placed(old);
  if (!current) return nullptr;
  const Place place = Place::of(*current);
  std::shared_ptr<engine::Image> image;
  if (picture) {
    // Made before the old one goes, so that a missing picture leaves the avatar that was there.
    image = pictureImage(context.engine, picture_cache::kOwnPicture, kBadgeMaskScale);
    if (!image) return nullptr;
  } else {
    const auto& id = context.player.localId();
    image = letterAvatar(context.textures, id ? std::string_view(*id) : std::string_view(),
                         context.player.userName(), context.game.random());
  }
  current->removeFromParent();
  takeOver(*image, place);
  put(image, parent, place);
  if (!picture && parent != nullptr) parent->toBack(image.get());
  return image;
}

std::shared_ptr<engine::Image> swapFrame(TextureManager& textures, const engine::Handle<engine::Image>& old,
                                         std::string_view frameName, engine::Group* parent, float scale) {
  auto current = placed(old);
  if (!current) return nullptr;
  const Place place = Place::of(*current);
  current->removeFromParent();
  auto image = TextureManager::newFrameImage(*textures.getTexture(Atlas::MainMenu), frameName);
  takeOver(*image, place);
  image->setScale(scale);
  put(image, parent, place);
  return image;
}

std::shared_ptr<engine::Image> changeProfileFunction(engine::Engine& engine,
                                                     const engine::Handle<engine::Image>& old,
                                                     engine::Group* parent,
                                                     std::optional<std::string_view> fileName) {
  auto current = placed(old);
  if (!current || !fileName) return nullptr;
  auto image = pictureImage(engine, *fileName, kCachedMaskScale);
  if (!image) return nullptr;
  const Place place = Place::of(*current);
  current->setMask(std::nullopt);
  current->removeFromParent();
  takeOver(*image, place, {-kCachedShiftLeft, 0});
  put(image, parent, place);
  return image;
}

}  // namespace varnolo::game
