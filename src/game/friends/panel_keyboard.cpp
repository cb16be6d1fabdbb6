/*
 * Moves the one game keyboard between the guess box, a friend's chat and the search, by setting
 * keyboardMode in the shared round state and switching the guess box's looks to match. The chat is
 * remembered by player id and its row looked up at each use, so a row that has gone is found as
 * none. Opening a chat has to come before chatKey(), which does nothing without a remembered row.
 */
#include "game/friends/panel_keyboard.hpp"

#include <utility>

#include "engine/widgets/button.hpp"
#include "engine/widgets/text_field.hpp"
#include "game/round/guess_box.hpp"
#include "game/round/guess_typing.hpp"
#include "game/round/in_game_screen.hpp"
#include "game/round/keyboard.hpp"

namespace varnolo::game {

namespace {}  // namespace

PanelKeyboard::PanelKeyboard(RoundUiState& state, InGameScreen& screen,
                             std::function<FriendRow*(const std::string&)> rowOf)
    : state_(&state), screen_(&screen), rowOf_(std::move(rowOf)) {}

// Null when no chat is remembered, no lookup was given or the lookup finds no row, so callers
// check it.
FriendRow* PanelKeyboard::chatRowObject() const {
  if (!chatRowUid_ || !rowOf_) return nullptr;
  return rowOf_(*chatRowUid_);
}

void PanelKeyboard::typeMessageFun(const std::string& uid, ChatKeyboardAction action) {
  RoundUiState& s = *state_;
  GameKeyboard& keyboard = screen_->keyboard();
  GuessBox& box = screen_->guessBox();
  switch (action) {
    case ChatKeyboardAction::Open: {
      engine::setShown(keyboard.switchGroup(), true);
      engine::setShown(keyboard.plateImage(), true);
      engine::setShown(keyboard.numbersButton(), true);
      keyboard.switchAlphaToNumbers(1);
      // The caps key pressed for the player: lower case now, capitals at the player's next press.
      s.capIs = false;
      keyboard.sendToIdentify(keys::kCap);
      // Set before the lookup below, which reads it. Close leaves the id in place; it lasts until
      // another chat opens or forgetChatRow() drops it.
      chatRowUid_ = uid;
      FriendRow* row = chatRowObject();
      const engine::TextField* field = row != nullptr ? row->chatTextBox().get() : nullptr;
      // Starts from the draft already in the field. The back key writes typedChatMsg over the
      // field, so an empty start would wipe the draft at the first erase.
      s.typedChatMsg = field != nullptr ? field->text() : std::string();
      if (engine::isShown(box.selectedLook()) || engine::isShown(box.unselectedLook())) {
        if (!s.guessedFlag) {
          engine::setShown(box.unselectedLook(), true);
          engine::setShown(box.selectedLook(), false);
          box.hideIdleCursor();
        } else {
          engine::setShown(box.selectedLook(), true);
        }
        if (auto* look = box.unselectedLook().get()) {
          if (auto* parent = look->parent()) parent->toFront(look);
        }
      }
      s.keyboardMode = KeyboardMode::Chat;
      return;
    }
    case ChatKeyboardAction::Close: {
      engine::setShown(keyboard.switchGroup(), true);
      engine::setShown(keyboard.numbersButton(), true);
      s.capIs = true;
      keyboard.sendToIdentify(keys::kCap);
      keyboard.switchAlphaToNumbers(1);
      if (!engine::isShown(box.selectedLook()) && !engine::isShown(box.unselectedLook())) return;
      if (!s.guessedFlag) {
        s.keyboardMode = KeyboardMode::Guess;
        engine::setShown(box.unselectedLook(), false);
        engine::setShown(box.selectedLook(), true);
        engine::setShown(box.cursor(), true);
      } else {
        engine::setShown(box.selectedLook(), true);
      }
      return;
    }
    // Only the typed text goes; the mode and the remembered row stay, so the next keys still reach
    // the same chat.
    case ChatKeyboardAction::Clear:
      s.typedChatMsg.clear();
      return;
  }
}

void PanelKeyboard::chatKey(const KeyRecord& key) {
  FriendRow* row = chatRowObject();
  if (row == nullptr) return;
  auto* field = row->chatTextBox().get();
  if (field == nullptr) return;
  std::string& typed = state_->typedChatMsg;
  if (key.name == keys::kBack) {
    // With nothing left to erase, a held back key stops repeating.
    if (typed.empty()) screen_->keyboard().stopBackRepeat();
    // A whole character goes, an emoji with its selectors and joiners too.
    eraseLastCharacter(typed);
    field->setText(typed);
  } else {
    field->setText(field->text() + std::string(key.txt));
    typed += key.txt;
  }
  // Read back after either branch, so the row remembers what the field now holds.
  row->setPreviousMsg(field->text());
}

void PanelKeyboard::lendToSearch() {
  RoundUiState& s = *state_;
  s.guessBoxSelectedFlag = false;
  GuessBox& box = screen_->guessBox();
  // Off the leaderboard exactly one look is shown: unselected while the word is still open,
  // selected once it is guessed. On the leaderboard both are hidden.
  if (!s.isLeaderBoard) {
    engine::setShown(box.unselectedLook(), !s.guessedFlag);
    engine::setShown(box.selectedLook(), s.guessedFlag);
  } else {
    engine::setShown(box.unselectedLook(), false);
    engine::setShown(box.selectedLook(), false);
  }
  s.keyboardMode = KeyboardMode::Search;
  box.changeTheCursorMotionAndColor(true);
  GameKeyboard& keyboard = screen_->keyboard();
  engine::setShown(keyboard.switchGroup(), true);
  keyboard.switchLetterCase(true);
  // The chat's draft is not lost by this: the next Open fills typedChatMsg from the field again.
  s.typedChatMsg.clear();
}

void PanelKeyboard::takeBackFromSearch() {
  RoundUiState& s = *state_;
  GameKeyboard& keyboard = screen_->keyboard();
  GuessBox& box = screen_->guessBox();
  // Both buttons are hidden whichever mode follows; a chat's Open or Close shows the numbers
  // button again.
  engine::setShown(keyboard.numbersButton(), false);
  engine::setShown(keyboard.lettersButton(), false);
  // The banner, not guessedFlag, decides here: while it is up, no one gets the keys.
  if (box.bannerShown()) {
    s.keyboardMode = KeyboardMode::None;
  } else {
    s.keyboardMode = KeyboardMode::Guess;
    box.changeTheCursorMotionAndColor();
  }
}

}  // namespace varnolo::game
