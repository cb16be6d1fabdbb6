/*
 * Shows a modal dialog with a connect and a close button above the stage, and runs the link behind
 * it: a social sign-in yields a picture address, which goes to the server and is then downloaded
 * and stored. Callbacks that touch the dialog are guarded by its scope, so clear() cuts them off
 * together with the timers. The sign-in's result callback carries its own copies and service
 * pointers instead, and can finish after the dialog is gone. clear() is final for an object,
 * because it empties the group and the atlas that facebookLoginUI needs.
 */
#include "game/dialogs/social_link_dialog.hpp"

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/display/shapes.hpp"
#include "engine/engine.hpp"
#include "game/account/avatars.hpp"
#include "game/account/player_state.hpp"
#include "game/foundation/system_events.hpp"
#include "game/game.hpp"
#include "game/network/network_facade.hpp"
#include "game/network/routes.hpp"

namespace varnolo::game {

namespace {

// Keeps a download's scope alive until the download has answered, whatever became of the screen that
// started it: the callbacks hold it and let go of it once they have run.
struct DownloadKeeper {
  std::unique_ptr<engine::Scope> scope;
};

}  // namespace

FacebookLoginClass::FacebookLoginClass(const ScreenContext& context, SocialSignIn signIn)
    : context_(&context),
      signIn_(std::move(signIn)),
      scope_(context.engine.makeScope()),
      loginTexture_(context.textures.getTexture(Atlas::Unfriend)) {
  // The stage is given the group itself and group_ keeps a handle, which is why each use locks it
  // first.
  auto group = std::make_shared<engine::Group>();
  context.engine.stage().insert(group);
  group_ = group;
}

FacebookLoginClass::~FacebookLoginClass() {
  clear();
}

void FacebookLoginClass::facebookLoginUI(engine::Handle<engine::Group> chooser, SocialLinkHooks hooks) {
  auto group = group_.lock();
  if (!loginTexture_ || !group) return;
  chooser_ = std::move(chooser);
  hooks_ = std::move(hooks);
  const Size view = context_->view();

  auto dimmer = group->add<engine::RectShape>(view, engine::ShapeStyle{{0, 0, 0, kDimmerAlpha}});
  dimmer->setPosition(view.width / 2, view.height / 2);
  // Nothing beneath the dialog reacts while it is open.
  dimmer->setTouchListener([](const engine::TouchEvent&) { return true; });
  dimmer->setTapListener([](const engine::TapEvent&) { return true; });

  auto base = group->insert(TextureManager::newFrameImage(*loginTexture_, social_link_frames::kBase.name));
  base->setPosition(view.width / 2, view.height / 2);
  backGround_ = base;

  auto login = engine::Button::make(
      TextureManager::newFrameImage(*loginTexture_, social_link_frames::kConnectUp.name),
      TextureManager::newFrameImage(*loginTexture_, social_link_frames::kConnectDown.name));
  login->setPosition(view.width / 2, view.height / 2);
  login->setOnRelease(scope_->guard([this] { connect(); }));
  loginBtn_ = group->insert(login);

  auto closeButton = engine::Button::make(
      TextureManager::newFrameImage(*loginTexture_, social_link_frames::kCloseUp.name),
      TextureManager::newFrameImage(*loginTexture_, social_link_frames::kCloseDown.name));
  // Positions are fractions of the view: on a view of 1000 by 2000 the close button sits at 720,
  // 460.
  closeButton->setPosition(view.width * kCloseX, view.height * kCloseY);
  closeButton->setOnRelease(scope_->guard([this] { close(); }));
  closeBtn_ = group->insert(closeButton);
}

void FacebookLoginClass::createSpinnerAnimation(engine::Group& parent) {
  // Stopping the old spinner first means a repeated call never leaves two running.
  removeSpinnerAnimation();
  const Size view = context_->view();
  spinner_ = SkeletalAnimation(context_->engine, parent,
                               {.folder = "images/progresscircle/",
                                .atlasFile = "progresscirlce.atlas",
                                .skeletonFile = "progresscirlce.json",
                                .animation = "progress",
                                .x = view.width / 2,
                                .y = view.height * kSpinnerY,
                                .scale = kSpinnerScale,
                                .loop = true});
}

void FacebookLoginClass::removeSpinnerAnimation() {
  spinner_.stop();
}

void FacebookLoginClass::clear() {
  removeSpinnerAnimation();
  // With group_ emptied afterwards, a second clear(), such as the destructor's after close(),
  // finds no group to remove.
  if (auto group = group_.lock()) group->removeFromParent();
  group_ = {};
  loginTexture_.reset();
  // The waiting state's timers and hooks belong to the dialog on screen.
  scope_->reset();
}

void FacebookLoginClass::connect() {
  auto login = loginBtn_.lock();
  auto group = group_.lock();
  // A disabled button marks a sign-in under way, so a further release starts nothing until
  // backToOpen enables it again.
  if (!login || !group || !login->enabled()) return;
  login->setEnabled(false, false);
  createSpinnerAnimation(*group);
  if (auto c = closeBtn_.lock()) c->setVisible(false);

  // The menu's suspend hook would drop the connection while the player is in the network's sign-in.
  if (SystemEvents* events = context_->game.systemEvents()) {
    events->setPause([] {});
    events->setResume(scope_->guard([this] { scope_->after(kCloseAfterResumeMs, [this] { showClose(); }); }));
  }
  // A failed attempt leaves its timer running. With a first press at 0 s, a failure at 5 s and a
  // retry at 6 s, the old timer would bring the close button back at 15 s, only 9 s into the
  // retry.
  scope_->cancel(waitTimer_);
  waitTimer_ = scope_->after(kCloseAfterWaitMs, [this] { showClose(); });
  // Started last, so that a failure reported at once finds the spinner and the hidden close button
  // already in place for backToOpen to undo.
  linkFacebookPicture(*this, chooser_, hooks_);
}

// Unlike a successful link, which shows the chooser again, closing removes it too. The hook is
// called through a local copy, which outlives hooks_ if the dialog is destroyed during the call.
void FacebookLoginClass::close() {
  clear();
  if (auto chooser = chooser_.lock()) chooser->removeFromParent();
  chooser_ = {};
  // The hook may end this object.
  if (auto closed = hooks_.onClosed) closed();
}

void FacebookLoginClass::backToOpen() {
  removeSpinnerAnimation();
  showClose();
  if (auto login = loginBtn_.lock()) login->setEnabled(true);
}

void FacebookLoginClass::showClose() {
  if (auto c = closeBtn_.lock()) c->setVisible(true);
}

void linkFacebookPicture(FacebookLoginClass& dialog, const engine::Handle<engine::Group>& chooser,
                         const SocialLinkHooks& hooks) {
  const ScreenContext& context = *dialog.context_;
  // What touches the dialog runs only while it lives; the rest runs in any case.
  auto failed = dialog.scope_->guard([&dialog] { dialog.backToOpen(); });
  auto linked = dialog.scope_->guard([&dialog, chooser] {
    dialog.clear();
    if (auto c = chooser.lock()) c->setVisible(true);
  });
  // Captures the network, player and engine by pointer and the hooks by value, but never the
  // dialog, so those three services must outlive a pending answer.
  auto result = [failed, linked, network = &context.network, player = &context.player,
                 engine = &context.engine, hooks](const AccountCheck& check) mutable {
    // The address is dereferenced only past this test; a rejected one reopens the dialog with
    // nothing sent or stored.
    if (!picture_cache::isPictureAddress(check.pic)) {
      failed();
      return;
    }
    const std::string address = *check.pic;
    linked();
    // Without a local id the server is not told, but the picture is still downloaded.
    if (const auto& uid = player->localId()) {
      network->request(routes::kUpdateFbProfileLink, nlohmann::json{{"uid", *uid}, {"link", address}});
    }
    // The download needs a scope of its own, since linked() has just reset the dialog's.
    auto keeper = std::make_shared<DownloadKeeper>(DownloadKeeper{engine->makeScope()});
    network->download(
        *keeper->scope, address, std::string(picture_cache::kOwnPicture),
        [keeper, player, address, onDone = hooks.onDone](std::size_t) {
          // Stored only once the download succeeds, and before onDone, so the hook already sees
          // the new address.
          player->setProfileLink(address);
          if (onDone) onDone();
        },
        [keeper, onFailed = hooks.onDownloadFailed] {
          if (onFailed) onFailed();
        });
  };
  if (!dialog.signIn_) {
    // Answered from the loop, as a sign-in would be.
    dialog.scope_->after(0, failed);
    return;
  }
  // The result callback holds its own copy of failed, so moving it away leaves this one usable.
  dialog.signIn_(std::move(result), failed);
}

}  // namespace varnolo::game
