/*
 * Builds two panels in the sign-in dialog's frame: the choice between the account's and the
 * device's progress, and the typed confirmation that replacing asks for. The choice panel is only
 * hidden while the confirmation shows, so Cancel can bring it back. The host's `progress` flag
 * gates the choice and its `okay` flag gates the confirmation; each is lowered before a request
 * goes out, so further presses do nothing until it is raised again.
 */
#include "game/dialogs/progress_conflict.hpp"

#include <algorithm>
#include <string>

#include "game/dialogs/dialog_frames.hpp"

namespace varnolo::game {
namespace {

constexpr float kConflictTextSize = 40;
constexpr float kWarningSize = 35;
constexpr float kConfirmTextSize = 38;
constexpr float kTypeHintSize = 30;
constexpr float kFieldFontSize = 35;
constexpr float kPieceGap = 20;
// The fragments' own outer spaces take no width when set, so the row keeps one space between them.
constexpr float kSpaceWidth = 10;
constexpr float kFieldShiftX = 20;

// Offsets from the group's centre, with y growing downwards: the three lines stand above the
// centre, the warning just below it and the buttons lower still.
constexpr float kLine1Y = -200;
constexpr float kLine2Y = -150;
constexpr float kLine3Y = -100;
constexpr float kWarningY = 20;
constexpr Vec2 kLoadNew{300, 140};
constexpr Vec2 kLoadOld{-350, 140};

constexpr float kQuestionY = -180;
constexpr float kCompareY = -120;
constexpr float kTypeHintY = 100;
constexpr Vec2 kConfirmOkay{-290, 200};
constexpr Vec2 kCancel{300, 200};

constexpr std::size_t kWarningIndent = 47;

std::string games(std::int64_t n) {
  return std::to_string(n) + " games";
}
std::string hearts(std::int64_t n) {
  return std::to_string(n) + " hearts";
}

}  // namespace

// Only the bytes A to Z are changed: 'C' (67) becomes 67 - 65 + 97 = 99, 'c'. So "CONFIRM" and
// "Confirm" pass, while "confirm " with a trailing space does not. Other bytes stay as they are,
// whatever the locale.
bool isConfirmWord(std::string_view typed) {
  std::string lower(typed);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  return lower == ProgressConflict::kConfirmWord;
}

ProgressConflict::ProgressConflict(DialogHost& host, engine::Group& signInGroup, ProgressFigures figures,
                                   std::function<void()> replace, std::function<void()> keepAccount)
    : host_(&host), figures_(figures), replace_(std::move(replace)), keepAccount_(std::move(keepAccount)) {
  // The press that started the sign-in lowered this flag; the account check is over, so it is
  // raised again.
  host.flags.login = true;
  host.removeSpinner();
  signInGroup.setVisible(false);
  buildConflict();
}

// The groups are reached through handles, so one that has already gone with the frame is passed
// over. The sign-in group is not shown again.
ProgressConflict::~ProgressConflict() {
  if (auto group = conflict_.lock()) group->removeFromParent();
  closeConfirmation();
}

void ProgressConflict::buildConflict() {
  DialogFrame& frame = *host_->frame;
  auto group = frame.centredGroup();
  conflict_ = group;
  frame.base(*group);
  using dialog_colors::kGrey;
  using dialog_colors::kOrange;
  layRow(frame, *group,
         {{"You Have played", kGrey},
          {games(figures_.accountGames), kOrange},
          {"and have", kGrey},
          {hearts(figures_.accountHearts), kOrange}},
         kConflictTextSize, kPieceGap, 0, kLine1Y);
  frame.text(*group, "    in your previous login. Do you want to replace it with the", kConflictTextSize,
             kGrey, 0, kLine2Y);
  layRow(frame, *group,
         {{"current", kGrey},
          {games(figures_.deviceGames), kOrange},
          {" and ", kGrey},
          {hearts(figures_.deviceHearts), kOrange},
          {" progress.", kGrey}},
         kConflictTextSize, kPieceGap, 0, kLine3Y);
  frame.text(*group,
             "Warning:\"Replace with current progress\" will delete your\n" +
                 std::string(kWarningIndent, ' ') + "old progress",
             kWarningSize, dialog_colors::kRed, 0, kWarningY);

  auto loadNew = frame.button(*group, login_frames::kLoadNewUp.name, login_frames::kLoadNewDown.name,
                              kLoadNew.x, kLoadNew.y);
  // The handlers capture a bare `this` and rely on the scope: the host's close drops the sign-in
  // dialog, which owns this object, and replaces the scope in the same call.
  loadNew->setOnRelease(host_->scope->guard([this] { onLoadNew(); }));
  auto loadOld = frame.button(*group, login_frames::kLoadOldUp.name, login_frames::kLoadOldDown.name,
                              kLoadOld.x, kLoadOld.y);
  loadOld->setOnRelease(host_->scope->guard([this] { onLoadOld(); }));
}

// Nothing is sent yet, so the flag is only read, not lowered.
void ProgressConflict::onLoadNew() {
  if (!host_->flags.progress) return;
  if (auto group = conflict_.lock()) group->setVisible(false);
  openConfirmation();
}

void ProgressConflict::onLoadOld() {
  if (!host_->flags.progress) return;
  host_->flags.progress = false;
  host_->showSpinner(nullptr);
  // The copy stays alive through the call even if the call ends this object.
  auto keep = keepAccount_;
  keep();
}

void ProgressConflict::openConfirmation() {
  DialogFrame& frame = *host_->frame;
  auto group = frame.centredGroup();
  confirmation_ = group;
  frame.base(*group);
  auto box = group->insert(frame.image(login_frames::kTextBox.name));

  engine::TextFieldOptions options;
  options.size = box->size();
  options.style =
      host_->context.style(FontKey::Normal, kFieldFontSize, dialog_colors::kInk, engine::TextAlign::Left);
  // The text box image behind the field serves as its background.
  options.background = false;
  // The field uses the host's focus, the one a touch on the dimmer clears.
  auto field = engine::TextField::make(host_->context.engine, host_->textFocus(), options);
  field->setPosition(kFieldShiftX, 0);
  field_ = group->insert(field);

  using dialog_colors::kGrey;
  using dialog_colors::kOrange;
  frame.text(*group, "Are you absolutely sure you want to delete your progress with", kConfirmTextSize, kGrey,
             0, kQuestionY);
  // With 3 games on the account and 12 on the device the row's pieces are "3 games ", "and replace
  // with current progress" and " 12 games ?".
  std::string deviceGames = " ";
  deviceGames += games(figures_.deviceGames);
  deviceGames += " ?";
  layRow(frame, *group,
         {{games(figures_.accountGames) + " ", kOrange},
          {"and replace with current progress", kGrey},
          {std::move(deviceGames), kOrange}},
         kConfirmTextSize, kSpaceWidth, 0, kCompareY);
  frame.text(*group, "Please type \"confirm\" and press ok button to complete action", kTypeHintSize, kGrey,
             0, kTypeHintY);

  auto okay = frame.button(*group, login_frames::kOkayRedUp.name, login_frames::kOkayRedDown.name,
                           kConfirmOkay.x, kConfirmOkay.y);
  okay->setOnRelease(host_->scope->guard([this] { onConfirmOkay(); }));
  auto cancel = frame.button(*group, login_frames::kCancelUp.name, login_frames::kCancelDown.name, kCancel.x,
                             kCancel.y);
  cancel->setOnRelease(host_->scope->guard([this] { onCancel(); }));
}

// Clearing the handles keeps a later lookup from finding the old field. With no confirmation open
// this does nothing.
void ProgressConflict::closeConfirmation() {
  if (auto group = confirmation_.lock()) group->removeFromParent();
  confirmation_ = {};
  field_ = {};
}

// A matching word leaves `okay` lowered while the replacement is awaited; the sign-in dialog
// raises it on the answer or on a stall. Any other word raises it at once, so the player can
// correct the text and press again.
void ProgressConflict::onConfirmOkay() {
  if (!host_->flags.okay) return;
  host_->flags.okay = false;
  host_->removeSpinner();
  const auto field = field_.lock();
  if (field && isConfirmWord(field->text())) {
    host_->showSpinner(nullptr);
    auto replace = replace_;
    replace();
    return;
  }
  host_->flags.okay = true;
}

void ProgressConflict::onCancel() {
  // Once a replacement has been sent, `okay` is low and Cancel can't take the panel away under it.
  if (!host_->flags.okay) return;
  closeConfirmation();
  if (auto group = conflict_.lock()) group->setVisible(true);
  host_->flags.progress = true;
}

}  // namespace varnolo::game
