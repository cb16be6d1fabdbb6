#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"
#include "engine/widgets/text_field.hpp"
#include "game/dialogs/dialog_host.hpp"

namespace varnolo::game {

// The games and hearts of the account (from the account check) and of the guest on this device.
struct ProgressFigures {
  std::int64_t accountGames = 0;
  std::int64_t accountHearts = 0;
  std::int64_t deviceGames = 0;
  std::int64_t deviceHearts = 0;
};

// When the account has played fewer games than the guest on this device: which progress to keep. Keeping
// the account's runs `keepAccount`; replacing it asks the player to type the word confirm first, then runs
// `replace`. Both dialogs are built inside the open sign-in dialog, whose group they hide while they show,
// and go with it.
class ProgressConflict {
 public:
  static constexpr std::string_view kConfirmWord = "confirm";

  ProgressConflict(DialogHost& host, engine::Group& signInGroup, ProgressFigures figures,
                   std::function<void()> replace, std::function<void()> keepAccount);
  ProgressConflict(const ProgressConflict&) = delete;
  ProgressConflict& operator=(const ProgressConflict&) = delete;
  ~ProgressConflict();

  [[nodiscard]] engine::Handle<engine::Group> conflictGroup() const { return conflict_; }
  [[nodiscard]] engine::Handle<engine::Group> confirmationGroup() const { return confirmation_; }
  [[nodiscard]] engine::Handle<engine::TextField> confirmField() const { return field_; }

 private:
  void buildConflict();
  void openConfirmation();
  void closeConfirmation();
  void onLoadNew();
  void onLoadOld();
  void onConfirmOkay();
  void onCancel();

  DialogHost* host_;
  ProgressFigures figures_;
  std::function<void()> replace_;
  std::function<void()> keepAccount_;
  engine::Handle<engine::Group> conflict_;
  engine::Handle<engine::Group> confirmation_;
  engine::Handle<engine::TextField> field_;
};

// Whether the typed word is the confirmation word, in any letter case and with nothing around it.
[[nodiscard]] bool isConfirmWord(std::string_view typed);

}  // namespace varnolo::game
