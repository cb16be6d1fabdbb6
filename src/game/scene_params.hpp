#pragma once

namespace varnolo::game {

// What the round scene is entered with. Entries without parameters start at once.
struct RoundParams {
  bool reconnect = false;  // run the connect procedure first: after a lost connection or a long suspend
};

// What the main menu is entered with from the round; any parameters suppress the menu's start sound.
struct MainMenuParams {
  bool play = false;
};

}  // namespace varnolo::game
