#include "game/friends/panel_invite.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/engine.hpp"
#include "engine/widgets/button.hpp"
#include "game/account/facebook_manager.hpp"
#include "game/foundation/settings.hpp"
#include "game/foundation/system_events.hpp"
#include "game/game.hpp"

namespace varnolo::game {

namespace {

constexpr std::string_view kInviteEvent = "button_inviteFacebookFriends";
constexpr std::string_view kInviteAction = "requests";

}  // namespace

PanelInvite::PanelInvite(const ScreenContext& context)
    : context_(&context), scope_(context.engine.makeScope()) {}

PanelInvite::~PanelInvite() = default;

void PanelInvite::clear() {
  open_ = false;
  scope_->reset();
}

void PanelInvite::invite(const engine::Handle<engine::Button>& button) {
  if (auto* b = button.get()) b->setEnabled(false, false);
  context_->log(kInviteEvent);
  const std::uint64_t invite = ++invite_;
  open_ = true;
  suspendedUnder_ = false;
  installHooks();
  const auto ended = [this, invite] { end(invite); };
  openInviteDialog(ended, ended);
  scope_->after(kGuardMs, [this, invite, button] {
    if (auto* b = button.get()) b->setEnabled(true);
    end(invite);
  });
}

void PanelInvite::installHooks() {
  SystemEvents* events = context_->game.systemEvents();
  if (events == nullptr) return;
  // While the dialog is up, a suspend or resume runs none of the round's hooks.
  events->setPause(scope_->guard([this] { suspendedUnder_ = true; }));
  events->setResume(scope_->guard([this] {
    suspendedUnder_ = false;
    // A hook installed while a hook runs is lost: the next ones come after it.
    scope_->after(0, [this] {
      if (open_) {
        installHooks();
      } else if (resumeFunction_) {
        resumeFunction_();
      }
    });
  }));
}

void PanelInvite::end(std::uint64_t invite) {
  if (invite != invite_ || !open_) return;
  open_ = false;
  // Under a suspend the round's hooks come back after the resume, which the round's own resume hook did not
  // see begin.
  if (suspendedUnder_) return;
  if (resumeFunction_) resumeFunction_();
}

void PanelInvite::openInviteDialog(std::function<void()> done, std::function<void()> failed) {
  FacebookManager* social = context_->game.facebookManager();
  if (social == nullptr) {
    if (failed) failed();
    return;
  }
  social->showDialog(std::string(kInviteAction), {{"message", context_->game.settings().storeUrlAndroid}},
                     scope_->guard([done = std::move(done)](const platform::SocialEvent&) {
                       if (done) done();
                     }),
                     scope_->guard([failed = std::move(failed)](const std::optional<platform::SocialEvent>&) {
                       if (failed) failed();
                     }));
}

}  // namespace varnolo::game
