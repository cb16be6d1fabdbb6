#include "game/dialogs/pop_up.hpp"

#include "game/game.hpp"

namespace varnolo::game {

// The sign-in dialog and the shop come with their own features; until then opening one shows nothing and
// calls nothing back.

PopUp::PopUp(const ScreenContext& context) : context_(&context) {
  context.game.backToExit = false;
}

PopUp::~PopUp() = default;

void PopUp::openLogin(std::function<void()> onSignedIn, std::function<void()> onFailed) {
  (void)onSignedIn;
  (void)onFailed;
}

void PopUp::openShop(std::function<void()> onClosed) {
  (void)onClosed;
}

void PopUp::destroyPopUp() {
  open_ = false;
}

}  // namespace varnolo::game
