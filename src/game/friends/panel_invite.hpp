#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/handle.hpp"
#include "engine/time/scope.hpp"
#include "game/screen_context.hpp"

namespace varnolo::engine {
class Button;
}  // namespace varnolo::engine

namespace varnolo::game {

// The panel's invite button: the social network's app-request dialog, with the round's suspend and resume
// hooks silenced while it is up and given back exactly once, at the first of the dialog's success, any
// failure it reports, or the end of the button's guard (just after a resume if the game is suspended then).
class PanelInvite {
 public:
  static constexpr double kGuardMs = 3000;

  explicit PanelInvite(const ScreenContext& context);
  PanelInvite(const PanelInvite&) = delete;
  PanelInvite& operator=(const PanelInvite&) = delete;
  ~PanelInvite();

  // How the round scene installs its suspend and resume hooks again.
  void setResumeFunction(std::function<void()> installHooks) { resumeFunction_ = std::move(installHooks); }
  // The button's release; the button is disabled for the guard's time.
  void invite(const engine::Handle<engine::Button>& button);
  // The dialog itself: `done` when it reports back without an error, `failed` when the social network
  // reports a failure (no network, a failed or cancelled sign-in, a failed dialog).
  void openInviteDialog(std::function<void()> done, std::function<void()> failed = {});
  // A running dialog is forgotten; its endings and the guard change nothing.
  void clear();

 private:
  void installHooks();
  void end(std::uint64_t invite);

  const ScreenContext* context_;
  std::unique_ptr<engine::Scope> scope_;
  std::function<void()> resumeFunction_;
  // Which dialog runs, and whether the application is suspended under it.
  std::uint64_t invite_ = 0;
  bool open_ = false;
  bool suspendedUnder_ = false;
};

}  // namespace varnolo::game
