#include "game/dialogs/pop_up.hpp"

#include "game/game.hpp"

namespace varnolo::game {

// The dialogs come with their own features; until then opening one keeps its callbacks, shows nothing and
// calls nothing back.
struct PopUp::State {
  bool open = false;
  std::function<void()> onSignedIn;
  std::function<void()> onFailed;
  std::function<void()> onClosed;
};

PopUp::PopUp(const ScreenContext& context) : state_(std::make_shared<State>()) {
  context.game.backToExit = false;
}

PopUp::~PopUp() = default;

void PopUp::openLogin(std::function<void()> onSignedIn, std::function<void()> onFailed) {
  state_->onSignedIn = std::move(onSignedIn);
  state_->onFailed = std::move(onFailed);
}

void PopUp::openShop(std::function<void()> onClosed) {
  state_->onClosed = std::move(onClosed);
}

void PopUp::openUnfriend(std::optional<std::string> /*name*/, std::function<void()> onYes, bool /*block*/) {
  state_->onClosed = std::move(onYes);
}

void PopUp::openNoAds() {}

void PopUp::openExit(const platform::KeyEvent& /*key*/) {}

void PopUp::destroyPopUp() {
  *state_ = State{};
}

bool PopUp::open() const {
  return state_->open;
}

engine::Handle<engine::Group> PopUp::group() const {
  return {};
}

void PopUp::createSpinnerAnimation(engine::Group* /*parent*/) {}

void PopUp::removeAnimation() {}

}  // namespace varnolo::game
