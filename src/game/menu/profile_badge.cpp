#include "game/menu/profile_badge.hpp"

namespace varnolo::game {

// The badge's plate, avatar, frame, texts, chooser and crown come with the badge itself; until then the badge
// is its empty group.

ProfileBadge::ProfileBadge(const ScreenContext& context) {
  (void)context;
}

ProfileBadge::~ProfileBadge() = default;

BadgeRecord ProfileBadge::createProfileArea(engine::Group& view) {
  if (!group_) group_ = view.add<engine::Group>();
  return {};
}

void ProfileBadge::createCrownDisplay(const BadgeRecord& record) {
  (void)record;
}

void ProfileBadge::checkLoginType(engine::Group& parent) {
  (void)parent;
}

void ProfileBadge::clear() {
  if (auto group = group_.lock()) group->removeFromParent();
  group_ = {};
}

}  // namespace varnolo::game
