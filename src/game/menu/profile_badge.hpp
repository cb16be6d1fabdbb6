#pragma once

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/text/text.hpp"
#include "game/screen_context.hpp"

namespace varnolo::game {

// What the menu keeps of the badge: the avatar, its frame, the greeting and the name text (empty until the
// menu writes the name).
struct BadgeRecord {
  engine::Handle<engine::Image> profilePic;
  engine::Handle<engine::Image> profileFrame;
  engine::Handle<engine::Text> message;
  engine::Handle<engine::Text> userName;
};

// The profile badge at the lower left of the menu, with the avatar chooser and the crown of a completed
// weekly challenge.
class ProfileBadge {
 public:
  explicit ProfileBadge(const ScreenContext& context);
  ProfileBadge(const ProfileBadge&) = delete;
  ProfileBadge& operator=(const ProfileBadge&) = delete;
  ~ProfileBadge();

  // Builds the badge into `view` and returns its record; the badge's images are in `group()`.
  BadgeRecord createProfileArea(engine::Group& view);
  [[nodiscard]] engine::Handle<engine::Group> group() const { return group_; }
  // Plays the crown over the badge frame and leaves the crown on it, when the weekly challenge is complete.
  void createCrownDisplay(const BadgeRecord& record);
  // Opens the avatar chooser in `parent`, fetching the social picture first when the account has one.
  void checkLoginType(engine::Group& parent);
  // Removes the badge group and forgets it; nothing when there is none.
  void clear();

 private:
  engine::Handle<engine::Group> group_;
};

}  // namespace varnolo::game
