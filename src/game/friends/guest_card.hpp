#pragma once

#include <functional>
#include <memory>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/time/scope.hpp"
#include "game/screen_context.hpp"

namespace varnolo::game {

class ShineButton;

// A guest's card in the friends panel, in place of the friends: the perks of signing in and a shining
// sign-in button. It lies outside the view while the panel is closed and slides in with it.
class GuestCard {
 public:
  explicit GuestCard(const ScreenContext& context);
  GuestCard(const GuestCard&) = delete;
  GuestCard& operator=(const GuestCard&) = delete;
  ~GuestCard();

  // Builds the card, hidden, into `panel`; `onSignIn` runs at the button's release, after which a hidden
  // panel is shown.
  engine::Handle<engine::Group> build(const engine::Handle<engine::Group>& panel,
                                      std::function<void()> onSignIn);
  [[nodiscard]] ShineButton* loginButton() const { return login_.get(); }
  // The button's shine and glow stop and go.
  void clear();

 private:
  const ScreenContext* context_;
  std::unique_ptr<engine::Scope> scope_;
  std::unique_ptr<ShineButton> login_;
};

}  // namespace varnolo::game
