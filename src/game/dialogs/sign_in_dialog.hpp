#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/text/text.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/text_field.hpp"
#include "game/account/auth_handler.hpp"
#include "game/dialogs/dialog_host.hpp"
#include "game/dialogs/progress_conflict.hpp"
#include "game/dialogs/sign_in_completion.hpp"

namespace varnolo::game {

// The sign-in dialog: a social-network and a Google button, then either the account's login (through the
// progress conflict when the guest on this device has played more) or the choice of a user name for a new
// account. The open dialog owns it; what the server answers after the dialog closed still reaches the store
// (see sign_in_completion), never the display.
//
// A request that gets no answer in kAnswerTimeoutMs (the account check included), or cannot be sent for
// want of a connection, gives the player the close button back with the spinner gone and the buttons live
// again, so the dialog is never a dead end. A login or sign-up still awaited is never sent a second time.
class SignInDialog : public std::enable_shared_from_this<SignInDialog> {
 public:
  static constexpr double kAnswerTimeoutMs = 15000;
  static constexpr double kCloseAfterResumeMs = 1000;
  static constexpr float kFieldWidth = 548;
  static constexpr float kFieldHeight = 94;
  static constexpr float kFieldFontSize = 40;
  static constexpr float kValidationSize = 40;

  // `onSignedIn` runs after a completed sign-in or sign-up, `onFailed` (at most once) when a sign-in fails
  // or the close button is pressed.
  SignInDialog(std::weak_ptr<DialogHost> host, std::function<void()> onSignedIn,
               std::function<void()> onFailed);
  SignInDialog(const SignInDialog&) = delete;
  SignInDialog& operator=(const SignInDialog&) = delete;
  ~SignInDialog();

  // Builds the dialog into the host's open frame.
  void build();

  // The controls, for whoever looks at the dialog.
  struct Controls {
    engine::Handle<engine::Group> group;  // everything but the close button
    engine::Handle<engine::Button> close;
    engine::Handle<engine::Button> facebook;
    engine::Handle<engine::Button> google;
    engine::Handle<engine::Image> chooseUsername;
    engine::Handle<engine::Image> textBox;
    engine::Handle<engine::Button> okay;
    engine::Handle<engine::Image> grey;
    engine::Handle<engine::Text> validation;
    engine::Handle<engine::TextField> usernameField;
  };
  [[nodiscard]] const Controls& controls() const { return controls_; }
  [[nodiscard]] ProgressConflict* conflict() const { return conflict_.get(); }
  [[nodiscard]] bool busy() const { return okayBusy_; }
  [[nodiscard]] bool spinnerShown() const { return host().spinnerShown(); }

 private:
  void onClose();
  void onSignInButton(SignInSide side);
  void startFlow(SignInSide side);
  void onChecked(SignInSide side, const AccountCheck& check);
  void onFailedCheck();
  void showUsernameEntry();
  void onUsernameInput(const engine::TextFieldEvent& event);
  bool validateUsername(const std::string& name);
  void showValidation(std::string_view message);
  void onOkay();
  void onNameAnswered(const std::string& name, const nlohmann::json& reply);
  void finishLogin(SignInSide side, ProgressChoice choice);
  void finishSignup(const std::string& name);
  // Answers whether the login went out.
  static bool sendLogin(const ScreenContext& context, AuthHandler& handler, SignInSide side,
                        ProgressChoice choice, std::weak_ptr<SignInDialog> dialog,
                        std::weak_ptr<DialogHost> dialogHost);
  // The login or sign-up reply has been stored: the caller hears of it and the dialog closes.
  void completed();
  // The server refused the sign-in: nothing was stored; the player may only leave.
  void refused();
  // No answer is coming: the way out.
  void stalled();
  void watch();
  void unwatch();
  void callFailure();
  [[nodiscard]] DialogHost& host() const { return *host_.lock(); }
  [[nodiscard]] AuthHandler* auth() const;

  std::weak_ptr<DialogHost> host_;
  std::function<void()> onSignedIn_;
  std::function<void()> onFailed_;
  Controls controls_;
  std::shared_ptr<engine::TextField> usernameField_;
  std::unique_ptr<ProgressConflict> conflict_;
  bool okayBusy_ = false;
  engine::TaskId watchdog_;
};

}  // namespace varnolo::game
