#include "game/friends/panel_keyboard.hpp"

#include <utility>

#include "engine/widgets/button.hpp"
#include "engine/widgets/text_field.hpp"
#include "game/round/guess_box.hpp"
#include "game/round/guess_typing.hpp"
#include "game/round/in_game_screen.hpp"
#include "game/round/keyboard.hpp"

namespace varnolo::game {

namespace {

template <class T>
void show(const engine::Handle<T>& handle, bool visible) {
  if (T* object = handle.get()) object->setVisible(visible);
}

template <class T>
bool shows(const engine::Handle<T>& handle) {
  const T* object = handle.get();
  return object != nullptr && object->visible();
}

}  // namespace

PanelKeyboard::PanelKeyboard(RoundUiState& state, InGameScreen& screen,
                             std::function<FriendRow*(const std::string&)> rowOf)
    : state_(&state), screen_(&screen), rowOf_(std::move(rowOf)) {}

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
      show(keyboard.switchGroup(), true);
      show(keyboard.plateImage(), true);
      show(keyboard.numbersButton(), true);
      keyboard.switchAlphaToNumbers(1);
      // The caps key pressed for the player: lower case now, capitals at the player's next press.
      s.capIs = false;
      keyboard.sendToIdentify(keys::kCap);
      chatRowUid_ = uid;
      FriendRow* row = chatRowObject();
      const engine::TextField* field = row != nullptr ? row->chatTextBox().get() : nullptr;
      s.typedChatMsg = field != nullptr ? field->text() : std::string();
      if (shows(box.selectedLook()) || shows(box.unselectedLook())) {
        if (!s.guessedFlag) {
          show(box.unselectedLook(), true);
          show(box.selectedLook(), false);
          box.hideIdleCursor();
        } else {
          show(box.selectedLook(), true);
        }
        if (auto* look = box.unselectedLook().get()) {
          if (auto* parent = look->parent()) parent->toFront(look);
        }
      }
      s.keyboardMode = KeyboardMode::Chat;
      return;
    }
    case ChatKeyboardAction::Close: {
      show(keyboard.switchGroup(), true);
      show(keyboard.numbersButton(), true);
      s.capIs = true;
      keyboard.sendToIdentify(keys::kCap);
      keyboard.switchAlphaToNumbers(1);
      if (!shows(box.selectedLook()) && !shows(box.unselectedLook())) return;
      if (!s.guessedFlag) {
        s.keyboardMode = KeyboardMode::Guess;
        show(box.unselectedLook(), false);
        show(box.selectedLook(), true);
        show(box.cursor(), true);
      } else {
        show(box.selectedLook(), true);
      }
      return;
    }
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
    if (typed.empty()) screen_->keyboard().stopBackRepeat();
    // A whole character goes, an emoji with its selectors and joiners too.
    eraseLastCharacter(typed);
    field->setText(typed);
  } else {
    field->setText(field->text() + std::string(key.txt));
    typed += key.txt;
  }
  row->setPreviousMsg(field->text());
}

void PanelKeyboard::lendToSearch() {
  RoundUiState& s = *state_;
  s.guessBoxSelectedFlag = false;
  GuessBox& box = screen_->guessBox();
  if (!s.isLeaderBoard) {
    show(box.unselectedLook(), !s.guessedFlag);
    show(box.selectedLook(), s.guessedFlag);
  } else {
    show(box.unselectedLook(), false);
    show(box.selectedLook(), false);
  }
  s.keyboardMode = KeyboardMode::Search;
  box.changeTheCursorMotionAndColor(true);
  GameKeyboard& keyboard = screen_->keyboard();
  show(keyboard.switchGroup(), true);
  keyboard.switchLetterCase(true);
  s.typedChatMsg.clear();
}

void PanelKeyboard::takeBackFromSearch() {
  RoundUiState& s = *state_;
  GameKeyboard& keyboard = screen_->keyboard();
  GuessBox& box = screen_->guessBox();
  show(keyboard.numbersButton(), false);
  show(keyboard.lettersButton(), false);
  if (box.bannerShown()) {
    s.keyboardMode = KeyboardMode::None;
  } else {
    s.keyboardMode = KeyboardMode::Guess;
    box.changeTheCursorMotionAndColor();
  }
}

}  // namespace varnolo::game
