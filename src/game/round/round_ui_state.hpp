#pragma once

#include <string>

#include "engine/core/handle.hpp"
#include "engine/display/group.hpp"

namespace varnolo::game {

// Where the game keyboard's keys go: the guess box, the open friend chat, the friend search, or nowhere.
enum class KeyboardMode { Guess, Chat, Search, None };

// The state the in-game screen's pieces share: the keyboard, the guess box, the friends panel and the round
// scene read and write it. One per round scene; `resetLocalVariables` puts the typing back to its start when
// the scene ends.
struct RoundUiState {
  // Typing.
  KeyboardMode keyboardMode = KeyboardMode::Guess;
  std::string pendingAnswer;    // what the guess button sends
  std::string typedChatMsg;     // typed into the open friend chat
  std::string typedSearchWord;  // typed into the friend search
  bool searchClosedFlag = true;
  bool guessBoxSelectedFlag = true;

  // The friends panel and the groups it shrinks.
  bool openSlideFlag = true;    // the panel is closed or closing and may open
  bool closeSlideFlag = false;  // the panel is open
  bool drawingGrpFlag = false;  // the drawing is shrunk beside the open panel
  bool isClosed = false;        // the heart bar is shrunk beside the panel
  bool bonusGroupFlag = true;
  bool wngFlag = true;  // the word-not-guessed group is full size

  // The round.
  bool isLeaderBoard = false;  // the between-rounds leaderboard shows
  bool isLeaderBoardHeartFlag = false;
  engine::Handle<engine::Group> leaderBoardGroup;
  bool disableFlag = false;       // input is off
  bool guessedFlag = false;       // the player guessed this round's word
  bool keyBoardTransFlag = true;  // the keyboard is lowered
  bool capIs = true;              // the next CAP shows the upper-case keys
  std::string answerString;

  void resetLocalVariables() {
    keyboardMode = KeyboardMode::Guess;
    pendingAnswer.clear();
    typedChatMsg.clear();
    typedSearchWord.clear();
    searchClosedFlag = true;
    guessBoxSelectedFlag = true;
  }
};

}  // namespace varnolo::game
