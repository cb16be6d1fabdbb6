#pragma once

#include <functional>

#include "game/screen_context.hpp"

namespace varnolo::game {

// One dialog over a dimmer that swallows touches: made for one opening, closed with `destroyPopUp`. Making
// one turns the back key's exit question off.
class PopUp {
 public:
  explicit PopUp(const ScreenContext& context);
  PopUp(const PopUp&) = delete;
  PopUp& operator=(const PopUp&) = delete;
  ~PopUp() = default;

  // The sign-in dialog: `onSignedIn` after a sign-in or sign-up in it, `onFailed` when one fails or the
  // dialog is closed.
  void openLogin(std::function<void()> onSignedIn, std::function<void()> onFailed);
  // The avatar-frame shop; `onClosed` (when given) runs when its close button is pressed.
  void openShop(std::function<void()> onClosed = {});
  void destroyPopUp();
  [[nodiscard]] bool open() const { return open_; }

 private:
  bool open_ = false;
  // What the open dialog calls back.
  std::function<void()> onSignedIn_;
  std::function<void()> onFailed_;
  std::function<void()> onClosed_;
};

}  // namespace varnolo::game
