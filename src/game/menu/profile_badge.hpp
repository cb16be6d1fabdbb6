#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/text/text.hpp"
#include "engine/time/scope.hpp"
#include "engine/widgets/button.hpp"
#include "game/dialogs/social_link_dialog.hpp"
#include "game/foundation/texture_manager.hpp"
#include "game/screen_context.hpp"

namespace varnolo::game {

class MainMenuView;

namespace badge_frames {
inline constexpr FrameRef kBase{Atlas::MainMenu, "playerframemenu"};
inline constexpr FrameRef kChooserBase{Atlas::MainMenu, "chooseavatarbase"};
inline constexpr FrameRef kCloseUp{Atlas::MainMenu, "closewindowup"};
inline constexpr FrameRef kCloseDown{Atlas::MainMenu, "closewindowdown"};
inline constexpr FrameRef kSlot{Atlas::MainMenu, "avatarframe"};
inline constexpr FrameRef kNoPicture{Atlas::MainMenu, "defaultavatar3"};
inline constexpr FrameRef kTick{Atlas::MainMenu, "acceptup"};
inline constexpr FrameRef kSelectUp{Atlas::MainMenu, "selectavatarup"};
inline constexpr FrameRef kSelectDown{Atlas::MainMenu, "selectavatardown"};
inline constexpr std::array kAll{kBase,      kChooserBase, kCloseUp,  kCloseDown, kSlot,
                                 kNoPicture, kTick,        kSelectUp, kSelectDown};
}  // namespace badge_frames

// What the menu keeps of the badge: the avatar, its frame, the greeting and the name text (empty until the
// menu writes the name). The badge keeps it current as the avatar is swapped.
struct BadgeRecord {
  engine::Handle<engine::Image> profilePic;
  engine::Handle<engine::Image> profileFrame;
  engine::Handle<engine::Text> message;
  engine::Handle<engine::Text> userName;
};

// What the badge needs of the menu's scene; both may be empty.
struct BadgeHooks {
  // The social sign-in the social-link dialog asks for the picture's address.
  SocialSignIn signIn;
  // Installs the menu's listener set and its suspend and resume hooks again, after the social sign-in and the
  // dialog replaced them.
  std::function<void()> giveMenuBack;
};

// The avatar chooser's pieces: the two slots, with a tick under the avatar in use and a select button under
// the other one.
struct AvatarChooser {
  engine::Handle<engine::Group> group;
  engine::Handle<engine::Image> letter;
  engine::Handle<engine::Image> faceBookProfile;  // the picture, or the no-picture look
  engine::Handle<engine::Image> leftTick;
  engine::Handle<engine::Image> rightTick;
  engine::Handle<engine::Button> leftSelect;
  engine::Handle<engine::Button> rightSelect;
  engine::Handle<engine::Button> close;
};

// The profile badge at the lower left of the menu, with the avatar chooser and the crown of a completed
// weekly challenge. Everything it starts runs in its own scope and ends with it.
class ProfileBadge {
 public:
  static constexpr float kBaseLeft = 105;
  static constexpr float kAvatarLeft = 50;
  static constexpr float kFrameLeft = 25;
  static constexpr float kHeight = 0.91f;
  static constexpr float kWelcomeSize = 32;
  static constexpr float kWelcomeRaise = 20;
  static constexpr float kNameSize = 43;
  static constexpr float kNameWidth = 360;
  static constexpr float kNameDrop = 10;  // the centre of the name's box below the plate's centre
  static constexpr float kNameBoxHeight = 65;
  static constexpr float kPictureMaskScale = 0.9f;

  static constexpr float kChooserLeft = 30;
  static constexpr float kChooserHeight = 0.68f;
  static constexpr float kChooserTitleSize = 40;

  // The crown plays at this point from the frame's left edge and centre, and stays there.
  static constexpr float kCrownRight = 30;
  static constexpr float kCrownRaise = 50;

  static constexpr int kLetterAvatar = 1;
  static constexpr int kPictureAvatar = 2;

  ProfileBadge(const ScreenContext& context, MainMenuView& view);
  ProfileBadge(const ProfileBadge&) = delete;
  ProfileBadge& operator=(const ProfileBadge&) = delete;
  ~ProfileBadge();

  void setHooks(BadgeHooks hooks) { hooks_ = std::move(hooks); }

  // Builds the badge into `view` and returns its record; the badge's images are in `group()`. With the
  // picture chosen but not on the device, the letter shows until the picture has been fetched.
  const BadgeRecord& createProfileArea(engine::Group& view);
  [[nodiscard]] engine::Handle<engine::Group> group() const { return group_; }
  [[nodiscard]] BadgeRecord& record() { return record_; }
  // Removes the crown shown so far, then plays the crown over the badge frame and leaves it there, when the
  // weekly challenge is complete.
  void createCrownDisplay();
  // Opens the avatar chooser in `parent`, fetching the social picture first when the account has one; the
  // chooser opens also when that fails.
  void checkLoginType(engine::Group& parent);
  // The chooser, with the picture in the right slot when `hasPicture`. An open chooser is replaced.
  void createProfilePic(engine::Group& parent, bool hasPicture);
  // The picture has just been linked: the badge and the chooser show it and it becomes the avatar in use.
  void swapProfileLocal();
  // The letter avatar of the player's name in place of the badge avatar, under the frame.
  void showLetterAvatar();
  // Removes the badge group and the chooser and forgets them; nothing when there are none.
  void clear();

  [[nodiscard]] const AvatarChooser& chooser() const { return chooser_; }
  [[nodiscard]] FacebookLoginClass* linkDialog() const { return linkDialog_.get(); }

 private:
  void addPicture(engine::Group& group, const Vec2& at);
  // The social picture in place of the badge avatar, under the frame; a picture that cannot be made leaves
  // the avatar as it was.
  void showPictureAvatar();
  void showChoice(int avatar);
  void choose(int avatar);
  void selectLeft();
  void selectRight();
  void closeChooser();

  const ScreenContext* context_;
  MainMenuView* view_;
  std::unique_ptr<engine::Scope> scope_;
  BadgeHooks hooks_;
  engine::Handle<engine::Group> group_;
  engine::Handle<engine::Image> basePlate_;
  BadgeRecord record_;
  AvatarChooser chooser_;
  std::unique_ptr<FacebookLoginClass> linkDialog_;
};

}  // namespace varnolo::game
