#pragma once

#include <functional>
#include <memory>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/time/scope.hpp"
#include "engine/widgets/text_focus.hpp"
#include "game/dialogs/dialog_frame.hpp"
#include "game/foundation/skeleton_loader.hpp"
#include "game/screen_context.hpp"

namespace varnolo::game {

// The sign-in dialog's guard flags. They belong to the dialog object, not to one dialog: closing keeps them.
struct SignInFlags {
  bool login = true;     // the two sign-in buttons act
  bool progress = true;  // the progress-conflict buttons act
  bool okay = true;      // the replace confirmation's buttons act
  // The sign-in dialog's close button acts only while no login request runs.
  [[nodiscard]] bool closeActs() const { return progress && okay; }
};

// What one dialog object shares with the dialog it shows: the open dialog's frame, the scope of its buttons
// and timers (reset when it closes, so nothing of a closed dialog runs), the busy spinner and the flags.
struct DialogHost {
  static constexpr float kSpinnerScale = 0.7f;
  static constexpr float kSpinnerHeightShare = 0.84f;

  explicit DialogHost(const ScreenContext& screen) : context(screen), scope(screen.engine.makeScope()) {}
  DialogHost(const DialogHost&) = delete;
  DialogHost& operator=(const DialogHost&) = delete;
  virtual ~DialogHost();

  [[nodiscard]] bool open() const { return frame != nullptr; }
  // In `parent`, or without one in a group of its own above the dialog; one shows at a time.
  void showSpinner(engine::Group* parent);
  void removeSpinner();
  [[nodiscard]] bool spinnerShown() const { return spinner.playing(); }
  // The keyboard focus of the open dialog's text fields, made with the first of them.
  engine::TextFocus& textFocus();
  // The owner's close: the open dialog and everything in it go.
  virtual void close() = 0;

  ScreenContext context;
  std::unique_ptr<engine::Scope> scope;
  std::unique_ptr<DialogFrame> frame;
  SignInFlags flags;
  SkeletalAnimation spinner;
  engine::Handle<engine::Group> spinnerOwnGroup;
  std::unique_ptr<engine::TextFocus> focus;
};

}  // namespace varnolo::game
