/*
 * Takes the player from a sign-in button to a stored account. The account check leads to one of
 * three ways: no account opens the username entry and then a sign-up, an account with at least as
 * many games as the device is loaded at once, and one with fewer asks through the progress
 * conflict first. Each wait for the server runs under one watchdog, which gives the controls back
 * when no answer comes. Answers hold the dialog weakly, and an accepted login or sign-up still
 * fills the store after the dialog has closed.
 */
#include "game/dialogs/sign_in_dialog.hpp"

#include "engine/engine.hpp"
#include "game/account/player_state.hpp"
#include "game/dialogs/dialog_frames.hpp"
#include "game/dialogs/username_rules.hpp"
#include "game/foundation/system_events.hpp"
#include "game/game.hpp"
#include "game/network/network_facade.hpp"
#include "game/network/routes.hpp"
#include "game/network/server_link.hpp"

namespace varnolo::game {
namespace {

constexpr float kFacebookY = -80;
constexpr float kGoogleY = 80;
constexpr float kChooseUsernameY = -120;
constexpr float kOkayY = 150;
// The refusal's line sits under OK by this share of OK's width.
constexpr float kValidationDrop = 1 / 2.5f;

std::string_view sideName(SignInSide side) {
  return side == SignInSide::SocialNetwork ? "facebook" : "google";
}

// For example, "action_", the Google side and "_Login_Failed" give "action_google_Login_Failed".
std::string event(std::string_view before, SignInSide side, std::string_view after) {
  return std::string(before) + std::string(sideName(side)) + std::string(after);
}

// The guest's own progress on this device.
ProgressFigures deviceProgress(const PlayerState& player) {
  // A missing profile or count is taken as 0, so a guest who has not played is never asked to
  // choose against an account with 0 or more games.
  ProgressFigures figures;
  if (const auto& profile = player.profile()) {
    figures.deviceGames = profile->gamesPlayed.value_or(0);
    figures.deviceHearts = profile->hearts.value_or(0);
  }
  return figures;
}

}  // namespace

SignInDialog::SignInDialog(std::weak_ptr<DialogHost> host, std::function<void()> onSignedIn,
                           std::function<void()> onFailed)
    : host_(std::move(host)), onSignedIn_(std::move(onSignedIn)), onFailed_(std::move(onFailed)) {}

SignInDialog::~SignInDialog() {
  conflict_.reset();
  // The name field is not in the dialog's group, so it goes by itself.
  if (usernameField_) usernameField_->removeFromParent();
}

// Null without a server link. The account check then counts as failed, and a login or sign-up as
// stalled.
AuthHandler* SignInDialog::auth() const {
  ServerLink* link = host().context.game.serverLink();
  return link != nullptr ? &link->auth() : nullptr;
}

void SignInDialog::build() {
  DialogHost& h = host();
  DialogFrame& frame = *h.frame;
  // `onClose` turns the back key's exit question on again.
  h.context.game.backToExit = false;
  auto group = frame.centredGroup();
  controls_.group = group;
  auto base = frame.base(*group);
  const Size baseSize = base->size();

  // Wraps a button's handler twice: the scope stops it after a close, and the weak pointer checks
  // that the dialog still exists. `self` also keeps the dialog alive for the length of the press,
  // which `onClose` needs because it makes the host let go of it.
  const auto guarded = [this, &h](auto fn) {
    return h.scope->guard([weak = weak_from_this(), fn] {
      if (auto self = weak.lock()) fn(*self);
    });
  };
  controls_.close = frame.closeButton(baseSize, login_frames::kCloseUp.name, login_frames::kCloseDown.name);
  controls_.close->setOnRelease(guarded([](SignInDialog& d) { d.onClose(); }));
  controls_.facebook =
      frame.button(*group, login_frames::kFacebookUp.name, login_frames::kFacebookDown.name, 0, kFacebookY);
  controls_.facebook->setOnRelease(
      guarded([](SignInDialog& d) { d.onSignInButton(SignInSide::SocialNetwork); }));
  controls_.google =
      frame.button(*group, login_frames::kGoogleUp.name, login_frames::kGoogleDown.name, 0, kGoogleY);
  controls_.google->setOnRelease(guarded([](SignInDialog& d) { d.onSignInButton(SignInSide::Google); }));

  controls_.chooseUsername = group->insert(frame.image(login_frames::kChooseUsername.name));
  controls_.chooseUsername->setPosition(0, kChooseUsernameY);
  controls_.textBox = group->insert(frame.image(login_frames::kTextBox.name));
  controls_.okay = frame.button(*group, login_frames::kOkayUp.name, login_frames::kOkayDown.name, 0, kOkayY);
  controls_.okay->setOnRelease(guarded([](SignInDialog& d) { d.onOkay(); }));
  // A grey picture of OK in the same place, with no handler. It stands in for the button while a
  // name is refused, so there is nothing to press.
  controls_.grey = group->insert(frame.image(login_frames::kOkayUp.name));
  controls_.grey->setPosition(0, kOkayY);
  controls_.grey->setGrayscale(true);
  // If OK were 200 wide, the line would sit at 150 + 200 / 2.5 = 230.
  const float validationY = kOkayY + controls_.okay->width() * kValidationDrop;
  controls_.validation = frame.text(*group, "", kValidationSize, dialog_colors::kRed, 0, validationY);
  // The parts of the username entry are built now but show only when a check finds no account; the
  // grey OK and the refusal line wait for a refused name.
  for (const auto& hidden : {engine::Handle<engine::DisplayObject>(controls_.chooseUsername.lock()),
                             engine::Handle<engine::DisplayObject>(controls_.textBox.lock()),
                             engine::Handle<engine::DisplayObject>(controls_.okay.lock()),
                             engine::Handle<engine::DisplayObject>(controls_.grey.lock()),
                             engine::Handle<engine::DisplayObject>(controls_.validation.lock())}) {
    engine::setShown(hidden, false);
  }
}

void SignInDialog::callFailure() {
  // The failure function shows the close button again first, and runs at most once.
  engine::setShown(controls_.close, true);
  // Moved out before the call, so a failure that leads back here finds nothing to run. The member
  // is emptied explicitly because a moved-from function's state is unspecified.
  auto failed = std::move(onFailed_);
  onFailed_ = {};
  if (failed) failed();
}

void SignInDialog::onClose() {
  DialogHost& h = host();
  if (!h.flags.closeActs()) return;
  h.removeSpinner();
  h.flags.login = true;
  // What is needed after the close is taken into locals first, since closing drops the host's hold
  // on this dialog.
  auto failed = std::move(onFailed_);
  onFailed_ = {};
  Game& game = h.context.game;
  // Closing ends this object.
  h.close();
  game.backToExit = true;
  if (failed) failed();
}

void SignInDialog::onSignInButton(SignInSide side) {
  DialogHost& h = host();
  // The flag stays low while the sign-in runs, so a second press on either button starts nothing.
  if (!h.flags.login) return;
  h.flags.login = false;
  h.context.log(side == SignInSide::SocialNetwork ? "button_facebookLogin" : "button_googleLogin");
  h.showSpinner(&h.frame->group());
  startFlow(side);
}

// Runs on a press, and again for the same side whenever the lobby is joined while the listener set
// here is in place.
void SignInDialog::startFlow(SignInSide side) {
  DialogHost& h = host();
  const ScreenContext& context = h.context;
  if (SystemEvents* hooks = context.game.systemEvents()) {
    if (side == SignInSide::SocialNetwork) {
      // Back from the social network's own sign-in, the player may want out.
      engine::Scope* scope = h.scope.get();
      // The hook and its timer both belong to the dialog's scope, so a resume after the dialog has
      // closed shows nothing.
      hooks->setResume(scope->guard([this, scope] {
        scope->after(kCloseAfterResumeMs, [this] { engine::setShown(controls_.close, true); });
      }));
    } else {
      // Replaces the hook that an earlier social-network attempt may have left.
      hooks->setResume([] {});
    }
    hooks->setPause([] {});
  }
  // Hidden while the sign-in runs. The offline case, a failure, a stall or a return from the
  // social network shows it again.
  engine::setShown(controls_.close, false);
  NetworkListeners listeners;
  listeners.onJoinLobby = h.scope->guard([weak = weak_from_this(), side](const EntryReply&) {
    if (auto self = weak.lock()) self->startFlow(side);
  });
  context.network.setCallbacks(std::move(listeners));

  // Offline, the press is undone and the disconnection is shown. `onFailed_` is kept, so a later
  // attempt can still report its failure.
  if (!context.network.isConnected()) {
    h.flags.login = true;
    h.removeSpinner();
    engine::setShown(controls_.close, true);
    context.network.showDisconnection();
    return;
  }
  AuthHandler* handler = auth();
  if (handler == nullptr) {
    onFailedCheck();
    return;
  }
  // The answers may come after the dialog closed: they hold the dialog weakly.
  auto result = [weak = weak_from_this(), weakHost = host_, context, handler,
                 side](const AccountCheck& check) {
    if (auto self = weak.lock()) {
      self->onChecked(side, check);
      return;
    }
    // Closed: only an account that needs no choice is still loaded, for the store alone.
    if (check.login && check.gamesPlayed.value_or(0) >= deviceProgress(context.player).deviceGames) {
      // With 7 games on the account and 7 here the login goes out; with 5 against 7 it does not,
      // as nobody is left to choose. The empty dialog pointer leaves the answer no dialog to
      // update.
      sendLogin(context, *handler, side, ProgressChoice::KeepAccount, {}, weakHost);
    }
  };
  auto failure = [weak = weak_from_this()] {
    if (auto self = weak.lock()) self->onFailedCheck();
  };
  // The account check may never be answered either.
  watch();
  // The handler is asked only after the watchdog has started, so even an answer given within this
  // call finds it and cancels it.
  if (side == SignInSide::SocialNetwork) {
    handler->facebook(result, failure);
  } else {
    handler->google(result, failure);
  }
}

void SignInDialog::onFailedCheck() {
  unwatch();
  callFailure();
}

void SignInDialog::onChecked(SignInSide side, const AccountCheck& check) {
  unwatch();
  DialogHost& h = host();
  // No account is not a failure: the player goes on to choose a name for a new one, and
  // `onFailed_` does not run.
  if (!check.login) {
    h.context.log(event("action_", side, "_Login_Failed"));
    h.removeSpinner();
    h.flags.login = true;
    showUsernameEntry();
    return;
  }
  h.context.log(event("action_", side, "_Login_Success"));
  h.context.log("action_login_Success");
  ProgressFigures figures = deviceProgress(h.context.player);
  figures.accountGames = check.gamesPlayed.value_or(0);
  figures.accountHearts = check.hearts.value_or(0);
  // Equal counts keep the account without a question: 10 against 10 loads it, 4 against 10 asks.
  if (figures.accountGames >= figures.deviceGames) {
    finishLogin(side, ProgressChoice::KeepAccount);
    return;
  }
  auto group = controls_.group.lock();
  if (!group || !h.open()) return;
  // Held weakly because the dialog owns the conflict, and the conflict owns these functions; a
  // strong pointer would close the circle and keep all of them alive.
  const auto choose = [weak = weak_from_this(), side](ProgressChoice choice) {
    if (auto self = weak.lock()) self->finishLogin(side, choice);
  };
  conflict_ = std::make_unique<ProgressConflict>(
      h, *group, figures, [choose] { choose(ProgressChoice::ReplaceWithDevice); },
      [choose] { choose(ProgressChoice::KeepAccount); });
}

void SignInDialog::showUsernameEntry() {
  DialogHost& h = host();
  engine::setShown(controls_.facebook, false);
  engine::setShown(controls_.google, false);
  engine::setShown(controls_.close, false);
  engine::TextFieldOptions options;
  options.size = {kFieldWidth, kFieldHeight};
  options.style = h.context.style(FontKey::Normal, kFieldFontSize, {0, 0, 0, 1}, engine::TextAlign::Left);
  options.background = false;
  usernameField_ = engine::TextField::make(h.context.engine, h.textFocus(), options);
  // The field's parent is the stage, not the dialog's group, so it is placed by the frame's centre
  // rather than at 0, 0.
  const Vec2 centre = h.frame->centre();
  usernameField_->setPosition(centre.x, centre.y);
  usernameField_->setListener(h.scope->guard([weak = weak_from_this()](const engine::TextFieldEvent& e) {
    if (auto self = weak.lock()) self->onUsernameInput(e);
  }));
  // Like a phone's own text field, it lies over everything on screen.
  h.context.engine.stage().insert(usernameField_);
  controls_.usernameField = usernameField_;
  engine::setShown(controls_.chooseUsername, true);
  engine::setShown(controls_.textBox, true);
  engine::setShown(controls_.okay, true);
}

// Swaps OK for its grey picture. The next event from the field swaps them back before the name is
// judged again.
void SignInDialog::showValidation(std::string_view message) {
  if (auto text = controls_.validation.lock()) {
    text->setText(std::string(message));
    text->setVisible(true);
  }
  engine::setShown(controls_.okay, false);
  engine::setShown(controls_.grey, true);
}

bool SignInDialog::validateUsername(const std::string& name) {
  if (auto problem = username_rules::usernameProblem(name)) {
    showValidation(*problem);
    return false;
  }
  return true;
}

// Each event first clears the last refusal, and all but Began then judge the current text, so the
// line and OK follow what the field holds now.
void SignInDialog::onUsernameInput(const engine::TextFieldEvent& e) {
  engine::setShown(controls_.validation, false);
  engine::setShown(controls_.okay, true);
  engine::setShown(controls_.grey, false);
  switch (e.phase) {
    case engine::TextFieldPhase::Began:
      return;
    case engine::TextFieldPhase::Ended:
    case engine::TextFieldPhase::Submitted:
      // The member is tested instead of calling `textFocus()`, which would make a focus just to
      // clear it.
      if (host().focus) host().focus->clear();
      engine::setShown(controls_.okay, true);
      validateUsername(usernameField_->text());
      return;
    case engine::TextFieldPhase::Editing:
      // The limit counts bytes, so in UTF-8 an accented letter can use up two of them. The check
      // below reads the field again and so judges the shortened text.
      if (e.text.size() > username_rules::kMaxBytes) {
        usernameField_->setText(username_rules::cutToBytes(e.text, username_rules::kMaxBytes));
      }
      validateUsername(usernameField_->text());
      return;
  }
}

// `okayBusy_` lets one name through at a time. It is lowered again by a refused name, by the
// server's refusal and by a stall.
void SignInDialog::onOkay() {
  if (okayBusy_ || !usernameField_) return;
  DialogHost& h = host();
  h.showSpinner(nullptr);
  okayBusy_ = true;
  const auto filtered = username_rules::filterUsername(username_rules::trimmed(usernameField_->text()));
  bool valid = false;
  if (filtered.message) {
    showValidation(*filtered.message);
  } else {
    // Judges the trimmed and filtered name, which is the one sent, not the raw text of the field.
    valid = validateUsername(filtered.name);
  }
  if (!valid) {
    h.removeSpinner();
    okayBusy_ = false;
    return;
  }
  if (!h.context.network.isConnected()) {
    stalled();
    return;
  }
  watch();
  // The name travels with the request, so the sign-up uses the name the server accepted even if
  // the field has been edited meanwhile.
  h.context.network.request(
      routes::kUsernameValidation, nlohmann::json{{"username", filtered.name}},
      h.scope->guard([weak = weak_from_this(), name = filtered.name](const nlohmann::json& r) {
        if (auto self = weak.lock()) self->onNameAnswered(name, r);
      }));
}

void SignInDialog::onNameAnswered(const std::string& name, const nlohmann::json& reply) {
  unwatch();
  DialogHost& h = host();
  const auto valid = reply.find("valid");
  // Only a boolean true accepts the name; a missing `valid` or one of another type counts as a
  // refusal. The spinner and `okayBusy_` stay on here because the sign-up request follows
  // directly.
  if (valid != reply.end() && valid->is_boolean() && valid->get<bool>()) {
    engine::setShown(controls_.validation, false);
    finishSignup(name);
    return;
  }
  h.removeSpinner();
  okayBusy_ = false;
  // Without a text from the server the character-set message is shown.
  const auto message = reply.find("errorMsg");
  showValidation(message != reply.end() && message->is_string()
                     ? message->get<std::string>()
                     : std::string(username_rules::kCharsetMessage));
  // The server's refusal leaves OK usable.
  engine::setShown(controls_.okay, true);
  engine::setShown(controls_.grey, false);
}

// Reached straight from the account check or from the player's choice in the conflict, whose
// buttons a stall makes usable again.
void SignInDialog::finishLogin(SignInSide side, ProgressChoice choice) {
  DialogHost& h = host();
  AuthHandler* handler = auth();
  if (handler == nullptr || !h.context.network.isConnected()) {
    stalled();
    return;
  }
  watch();
  // A press after a stall finds the first login still awaited and sends nothing.
  if (!sendLogin(h.context, *handler, side, choice, weak_from_this(), host_)) stalled();
}

// Uses no member, so the account check's answer can call it after the dialog has gone. False means
// that nothing was sent.
bool SignInDialog::sendLogin(const ScreenContext& context, AuthHandler& handler, SignInSide side,
                             ProgressChoice choice, std::weak_ptr<SignInDialog> dialog,
                             std::weak_ptr<DialogHost> dialogHost) {
  // The store side runs even when the dialog has closed meanwhile; the dialog side only while it is open.
  return handler.continueLogin(choice == ProgressChoice::ReplaceWithDevice,
                               [context, weak = std::move(dialog), weakHost = std::move(dialogHost), side,
                                choice](const std::optional<AuthReply>& reply) {
                                 // `self` holds the dialog until the answer is dealt with,
                                 // although `completed` closes it on the way.
                                 auto self = weak.lock();
                                 if (self) self->unwatch();
                                 if (!reply) {
                                   if (self) self->refused();
                                   return;
                                 }
                                 const bool replace = choice == ProgressChoice::ReplaceWithDevice;
                                 const bool google = side == SignInSide::Google;
                                 // The host is held to the end as well, because the caller's
                                 // `onSignedIn` may drop the PopUp and the flags are still written
                                 // after it.
                                 auto h = weakHost.lock();
                                 if (h) {
                                   if (replace) h->flags.okay = true;
                                   if (google) h->flags.progress = true;
                                 }
                                 // The store is filled before `completed`, since `onSignedIn` may
                                 // read the player from it.
                                 applyLogin(context, *reply, side, choice);
                                 if (self) self->completed();
                                 // A social-network login that replaces the account's progress is
                                 // the one case that leaves this flag alone; it raised `okay`
                                 // above instead.
                                 if (h && (google || !replace)) h->flags.login = true;
                               });
}

void SignInDialog::finishSignup(const std::string& name) {
  DialogHost& h = host();
  AuthHandler* handler = auth();
  if (handler == nullptr || !h.context.network.isConnected()) {
    stalled();
    return;
  }
  watch();
  // As with a login, the store side runs even if the dialog has closed, and the answer reaches the
  // dialog and its host only while they exist.
  const bool sent =
      handler->continueSignup(name, [context = h.context, weak = weak_from_this(), weakHost = host_,
                                     name](const std::optional<AuthReply>& reply) {
        auto self = weak.lock();
        if (self) self->unwatch();
        if (!reply) {
          if (self) self->refused();
          return;
        }
        if (auto dialogHost = weakHost.lock()) dialogHost->removeSpinner();
        applySignup(context, *reply, name);
        if (self) self->completed();
      });
  // A press after a stall finds the first sign-up still awaited and sends nothing.
  if (!sent) stalled();
}

void SignInDialog::completed() {
  // Host and callback are taken into locals, and no member is read after the callback. If the
  // caller has already closed the dialog, the close below finds no frame and does nothing more.
  auto weakHost = host_;
  auto signedIn = std::move(onSignedIn_);
  onSignedIn_ = {};
  // The caller may close the dialog itself, which ends this object.
  if (signedIn) signedIn();
  if (auto h = weakHost.lock()) {
    h->removeSpinner();
    h->close();
  }
}

// A refusal gives the controls back as a stall does and also reports the failure; a stall alone
// keeps `onFailed_` for later.
void SignInDialog::refused() {
  stalled();
  callFailure();
}

// The common way back after a timeout, a lost connection or a refusal: it makes OK and the
// conflict's buttons usable again. The request itself is not cancelled, so a late answer is still
// handled.
void SignInDialog::stalled() {
  DialogHost& h = host();
  unwatch();
  h.removeSpinner();
  okayBusy_ = false;
  h.flags.progress = true;
  h.flags.okay = true;
  engine::setShown(controls_.close, true);
}

void SignInDialog::watch() {
  DialogHost& h = host();
  // The former timer goes first, so one watchdog runs at a time and each request gets the full
  // wait.
  h.scope->cancel(watchdog_);
  watchdog_ = h.scope->after(kAnswerTimeoutMs, [weak = weak_from_this()] {
    if (auto self = weak.lock()) self->stalled();
  });
}

void SignInDialog::unwatch() {
  // Locks the host itself and does nothing when the host has gone.
  if (auto h = host_.lock()) h->scope->cancel(watchdog_);
}

}  // namespace varnolo::game
