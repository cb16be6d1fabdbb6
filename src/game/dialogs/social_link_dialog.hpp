#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/time/scope.hpp"
#include "engine/widgets/button.hpp"
#include "game/account/auth_handler.hpp"
#include "game/dialogs/dialog_frames.hpp"
#include "game/foundation/skeleton_loader.hpp"
#include "game/foundation/texture_manager.hpp"
#include "game/screen_context.hpp"

namespace varnolo::game {

// The social-network sign-in the dialog asks for the account's picture address: `AuthHandler::facebook`.
// Empty: there is no social sign-in, and every attempt fails at once.
using SocialSignIn = std::function<void(AuthHandler::CheckResult result, AuthHandler::Failure failure)>;

namespace social_link_frames {
inline constexpr FrameRef kBase = unfriend_frames::kRewardBase;
inline constexpr FrameRef kCloseUp = unfriend_frames::kCloseUp;
inline constexpr FrameRef kCloseDown = unfriend_frames::kCloseDown;
inline constexpr FrameRef kConnectUp{Atlas::Unfriend, "connectfbup"};
inline constexpr FrameRef kConnectDown{Atlas::Unfriend, "connectdown"};
// The frames only this dialog names.
inline constexpr std::array kAll{kConnectUp, kConnectDown};
}  // namespace social_link_frames

// What the dialog tells its owner. Each may be empty; the owner guards them with its own scope.
struct SocialLinkHooks {
  // The picture is in "pic" of the temporary directory and its address in the player's store.
  std::function<void()> onDone;
  // The close button closed the dialog and the chooser with it.
  std::function<void()> onClosed;
  // The address came but the picture could not be fetched; the chooser shows again, unchanged.
  std::function<void()> onDownloadFailed;
};

// The social-link dialog: one button that signs in to the social network only to learn the address of the
// account's picture, which the server is told and which is downloaded into "pic". The player's id, name and
// login type stay as they are. One object per opening. Once the network has answered with an address, the
// server is told and the picture fetched even when the dialog is gone by then; only its display is skipped.
class FacebookLoginClass {
 public:
  static constexpr float kDimmerAlpha = 0.7f;
  static constexpr float kCloseX = 0.72f;
  static constexpr float kCloseY = 0.23f;
  static constexpr float kSpinnerY = 0.84f;
  static constexpr float kSpinnerScale = 0.7f;
  // After a resume from the social sign-in the close button comes back this much later.
  static constexpr double kCloseAfterResumeMs = 1000;
  // Without a suspend (the sign-in answered nothing and the account check waits for a connection), the
  // close button comes back after this long, so the player is never held in the dialog.
  static constexpr double kCloseAfterWaitMs = 15000;

  FacebookLoginClass(const ScreenContext& context, SocialSignIn signIn);
  FacebookLoginClass(const FacebookLoginClass&) = delete;
  FacebookLoginClass& operator=(const FacebookLoginClass&) = delete;
  // Takes the dialog off the screen; a link already answered still finishes.
  ~FacebookLoginClass();

  // Builds the dialog above the whole scene; `chooser` is the avatar chooser's group, hidden beneath it by
  // its owner. Nothing after `clear`.
  void facebookLoginUI(engine::Handle<engine::Group> chooser, SocialLinkHooks hooks);
  void createSpinnerAnimation(engine::Group& parent);
  void removeSpinnerAnimation();
  // Removes the dialog and lets go of its atlas and spinner.
  void clear();

  [[nodiscard]] engine::Handle<engine::Group> group() const { return group_; }
  [[nodiscard]] engine::Handle<engine::Button> loginBtn() const { return loginBtn_; }
  [[nodiscard]] engine::Handle<engine::Button> closeBtn() const { return closeBtn_; }
  [[nodiscard]] bool spinning() const { return spinner_.playing(); }

 private:
  friend void linkFacebookPicture(FacebookLoginClass& dialog, const engine::Handle<engine::Group>& chooser,
                                  const SocialLinkHooks& hooks);

  void connect();
  void close();
  // After an error or an answer without a picture: spinner gone, both buttons usable again.
  void backToOpen();
  void showClose();

  const ScreenContext* context_;
  SocialSignIn signIn_;
  std::unique_ptr<engine::Scope> scope_;
  std::shared_ptr<AtlasTexture> loginTexture_;
  engine::Handle<engine::Group> group_;
  engine::Handle<engine::Group> chooser_;
  engine::Handle<engine::Image> backGround_;
  engine::Handle<engine::Button> loginBtn_;
  engine::Handle<engine::Button> closeBtn_;
  SkeletalAnimation spinner_;
  engine::TaskId waitTimer_;
  SocialLinkHooks hooks_;
};

// The link itself: the social sign-in, then, with a usable address, the dialog cleared and the chooser shown
// again, the server told the address, the picture downloaded into "pic", the address stored and `onDone`.
void linkFacebookPicture(FacebookLoginClass& dialog, const engine::Handle<engine::Group>& chooser,
                         const SocialLinkHooks& hooks);

}  // namespace varnolo::game
