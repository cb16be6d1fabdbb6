/*
 * Drives the round's keyboard and guess box through a series of input states on the virtual clock
 * and writes a PNG of several of them under /tmp. It asserts nothing, so the pictures are there
 * for a person to look at. Each picture builds on the state left by the steps before it, so their
 * order matters.
 */
#include <gtest/gtest.h>

#include "game/round/guess_box.hpp"
#include "game/round/keyboard.hpp"
#include "game/round/screen_fixture.hpp"

namespace varnolo::game {
namespace {

TEST(KbShot, Shots) {
  testing::ScreenFixture screen({.draws = true});
  RoundUiState state;
  auto group = screen.stage().add<engine::Group>();
  GuessBox box(*screen.context, state, {});
  GameKeyboard keyboard(*screen.context, state, group, box, {});
  keyboard.createKeyBoardUI();
  box.createGuessCursor();
  keyboard.keyBoardTransition(true);
  screen.advance(300);
  for (auto k : {"H", "E", "L", "L", "O"}) box.type(findKey(k)->txt.data());
  box.type(" ");
  box.type(std::string(findKey("emoji6")->txt));
  const auto shot = [&](const char* name) {
    screen.engine().render(true);
    auto bitmap = screen.engine().screenshot();
    screen.net.game.images().writePng(bitmap, std::string("/tmp/kbshot_") + name + ".png");
  };
  shot("letters");
  auto q = keyboard.key("Q");
  auto c = q->contentBounds();
  // The touch is held at the key's centre while the picture is taken, and Ended follows only
  // afterwards.
  screen.engine().touches().touch(engine::TouchEvent::Phase::Began, {c.x + c.width / 2, c.y + c.height / 2});
  shot("preview");
  screen.engine().touches().touch(engine::TouchEvent::Phase::Ended, {c.x + c.width / 2, c.y + c.height / 2});
  keyboard.switchAlphaToNumbers(29);
  shot("numbers");
  keyboard.setCapitalLetters(true);
  shot("numbers_over_caps");
  keyboard.switchAlphaToNumbers(1);
  keyboard.switchLetterCase(true);
  state.answerString = "ICE CREAM";
  box.clearForHint();
  box.revealLetter("R", 5);
  shot("dashes");
}

}  // namespace
}  // namespace varnolo::game
