#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/friends/friend_row.hpp"
#include "game/round/key_table.hpp"
#include "game/round/round_ui_state.hpp"

namespace varnolo::game {

class InGameScreen;

// The round's game keyboard lent to the friends panel: to a friend's open chat, whose keys it types into the
// chat's field, and to the search, and given back to the guess box when they let it go.
class PanelKeyboard {
 public:
  // `rowOf` finds the friend row of a player id, or none.
  PanelKeyboard(RoundUiState& state, InGameScreen& screen,
                std::function<FriendRow*(const std::string&)> rowOf);

  // The friend rows' keyboard callback: a chat opened, closed, or sent its text.
  void typeMessageFun(const std::string& uid, ChatKeyboardAction action);
  // A key while the chat has the keyboard.
  void chatKey(const KeyRecord& key);
  // The search field was touched: the keys go to the search, in lower case.
  void lendToSearch();
  // The search closes: the keys go back to the guess box, or nowhere once the word is guessed.
  void takeBackFromSearch();

  // The row whose chat has the keyboard (`chatRowObject`).
  [[nodiscard]] FriendRow* chatRowObject() const;
  void forgetChatRow() { chatRowUid_.reset(); }

 private:
  RoundUiState* state_;
  InGameScreen* screen_;
  std::function<FriendRow*(const std::string&)> rowOf_;
  std::optional<std::string> chatRowUid_;
};

}  // namespace varnolo::game
