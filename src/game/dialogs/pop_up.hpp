#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "game/screen_context.hpp"
#include "platform/events.hpp"

namespace varnolo::game {

class FrameShop;
class SignInDialog;

// The game's modal dialogs: one dialog at a time over a dimmer that swallows every touch, on the atlas of its
// kind, above everything on screen. A caller makes one object per dialog (making it turns the back key's exit
// question off) and the dialog's own buttons close it through `destroyPopUp`, which also frees the atlas.
// Closing twice is harmless. Every callback is guarded by the dialog: none runs once the object is gone.
class PopUp {
 public:
  explicit PopUp(const ScreenContext& context);
  PopUp(const PopUp&) = delete;
  PopUp& operator=(const PopUp&) = delete;
  ~PopUp();

  // The sign-in dialog: `onSignedIn` after a completed sign-in or sign-up in it, with the player's store
  // already filled; `onFailed` when a sign-in fails or the dialog's close button is pressed. Either may be
  // empty.
  void openLogin(std::function<void()> onSignedIn, std::function<void()> onFailed);
  // The avatar-frame shop; `onClosed` (when given) runs when its close button is pressed.
  void openShop(std::function<void()> onClosed = {});
  // The unfriend or, with `block`, the block confirmation naming `name` ("FriendGamer001" without one);
  // `onYes` runs once on Yes, after which the dialog is already closed.
  void openUnfriend(const std::optional<std::string>& name, std::function<void()> onYes, bool block = false);
  // The notice that no rewarded video can be shown now.
  void openNoAds();
  // The exit question asked by `key`.
  void openExit(const platform::KeyEvent& key);

  void destroyPopUp();
  [[nodiscard]] bool open() const;
  // The open dialog's group; empty while none is open.
  [[nodiscard]] engine::Handle<engine::Group> group() const;

  // The dialog busy spinner: in `parent` (a dialog's group), or without one above the dialog. At most one
  // shows; `destroyPopUp` removes it too.
  void createSpinnerAnimation(engine::Group* parent = nullptr);
  void removeAnimation();

  // The open sign-in dialog, for whoever looks at it; null while none is open.
  [[nodiscard]] SignInDialog* signInDialog() const;
  // The open shop; null while none is open.
  [[nodiscard]] FrameShop* frameShop() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace varnolo::game
