/*
 * Keeps one modal dialog at a time inside a shared state object, which is also the host that the
 * dialog builds into. Opening closes whatever is open, makes a fresh frame on the dialog's atlas
 * and then builds the content. The sign-in dialog and the shop hold the host weakly, while the
 * plain notices get a reference for building. Closing drops the dialog before its frame and then
 * replaces the scope, which ends the callbacks guarded by the old one.
 */
#include "game/dialogs/pop_up.hpp"

#include "engine/engine.hpp"
#include "game/dialogs/dialog_host.hpp"
#include "game/dialogs/frame_shop.hpp"
#include "game/dialogs/notices.hpp"
#include "game/dialogs/sign_in_dialog.hpp"
#include "game/foundation/spinner.hpp"
#include "game/game.hpp"

namespace varnolo::game {

DialogHost::~DialogHost() = default;

// Made on first use and dropped by `close`, so the fields of one dialog share a focus.
engine::TextFocus& DialogHost::textFocus() {
  if (!focus) focus = std::make_unique<engine::TextFocus>(context.engine);
  return *focus;
}

void DialogHost::showSpinner(engine::Group* parent) {
  removeSpinner();
  engine::Group* into = parent;
  if (into == nullptr) {
    // Without a parent it lies above the dialog.
    auto own = std::make_shared<engine::Group>();
    context.engine.stage().insert(own);
    spinnerOwnGroup = own;
    into = own.get();
  }
  const Size view = context.view();
  SkeletalAnimation::Setup setup{Spinner::kFolder, Spinner::kAtlas, Spinner::kSkeleton, Spinner::kAnimation};
  setup.x = view.width / 2;
  setup.y = view.height * kSpinnerHeightShare;
  setup.scale = kSpinnerScale;
  setup.loop = true;
  spinner = SkeletalAnimation(context.engine, *into, setup);
}

// A spinner drawn into a caller's group has no group of its own, so stopping the animation is
// enough there.
void DialogHost::removeSpinner() {
  spinner.stop();
  if (auto own = spinnerOwnGroup.lock()) own->removeFromParent();
  spinnerOwnGroup = {};
}

// One dialog object: the host of the dialog it shows, and the dialog of each kind that has state of its own.
struct PopUp::State final : DialogHost {
  explicit State(const ScreenContext& screen) : DialogHost(screen) {}

  // The spinner goes before the check because it can show with no dialog open. A second call finds
  // no frame and ends there.
  void close() override {
    removeSpinner();
    if (!frame) return;
    signIn.reset();
    shop.reset();
    focus.reset();
    frame.reset();
    // Nothing of the closed dialog may run any more.
    scope = context.engine.makeScope();
  }

  void openFrame(Atlas atlas) {
    close();
    frame = std::make_unique<DialogFrame>(context, atlas);
    frame->setOnDimmerTouch([this] {
      if (focus) focus->clear();
    });
  }

  std::shared_ptr<SignInDialog> signIn;
  std::shared_ptr<FrameShop> shop;
};

PopUp::PopUp(const ScreenContext& context) : state_(std::make_shared<State>(context)) {
  context.game.backToExit = false;
}

// Closes explicitly, since an answer being handled may still hold the state when the last PopUp
// goes.
PopUp::~PopUp() {
  state_->close();
}

void PopUp::openLogin(std::function<void()> onSignedIn, std::function<void()> onFailed) {
  state_->openFrame(Atlas::Login);
  // Construction and `build` are separate steps: `build` takes weak pointers to the dialog, which
  // exist only once a shared pointer owns it.
  state_->signIn = std::make_shared<SignInDialog>(std::weak_ptr<DialogHost>(state_), std::move(onSignedIn),
                                                  std::move(onFailed));
  state_->signIn->build();
}

void PopUp::openShop(std::function<void()> onClosed) {
  state_->openFrame(Atlas::Shop);
  state_->shop = std::make_shared<FrameShop>(std::weak_ptr<DialogHost>(state_), std::move(onClosed));
  state_->shop->build();
}

void PopUp::openUnfriend(const std::optional<std::string>& name, std::function<void()> onYes, bool block) {
  state_->openFrame(Atlas::Unfriend);
  createUnfriendPopup(*state_, name, std::move(onYes), block);
}

void PopUp::openNoAds() {
  state_->openFrame(Atlas::Unfriend);
  createNoAdsPopUp(*state_);
}

void PopUp::openExit(const platform::KeyEvent& key) {
  state_->openFrame(Atlas::Login);
  createExitPopup(*state_, key);
}

void PopUp::destroyPopUp() {
  state_->close();
}

bool PopUp::open() const {
  return state_->open();
}

engine::Handle<engine::Group> PopUp::group() const {
  return state_->frame ? state_->frame->handle() : engine::Handle<engine::Group>{};
}

void PopUp::createSpinnerAnimation(engine::Group* parent) {
  state_->showSpinner(parent);
}

void PopUp::removeAnimation() {
  state_->removeSpinner();
}

// The state owns the dialog, so the pointer is valid only until the next close or open.
SignInDialog* PopUp::signInDialog() const {
  return state_->signIn.get();
}

FrameShop* PopUp::frameShop() const {
  return state_->shop.get();
}

}  // namespace varnolo::game
