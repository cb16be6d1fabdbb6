#include "game/dialogs/pop_up.hpp"

#include "game/game.hpp"

namespace varnolo::game {

// The sign-in dialog and the shop come with their own features; until then opening one keeps its callbacks,
// shows nothing and calls nothing back.

PopUp::PopUp(const ScreenContext& context) {
  context.game.backToExit = false;
}

void PopUp::openLogin(std::function<void()> onSignedIn, std::function<void()> onFailed) {
  onSignedIn_ = std::move(onSignedIn);
  onFailed_ = std::move(onFailed);
}

void PopUp::openShop(std::function<void()> onClosed) {
  onClosed_ = std::move(onClosed);
}

void PopUp::destroyPopUp() {
  open_ = false;
  onSignedIn_ = {};
  onFailed_ = {};
  onClosed_ = {};
}

}  // namespace varnolo::game
