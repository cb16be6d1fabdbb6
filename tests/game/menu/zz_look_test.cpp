/*
 * Enters the menu with drawing switched on, lets 1.7 seconds of game time pass, and writes the
 * rendered frame to a PNG file.
 */
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "game/menu/menu_fixture.hpp"

namespace varnolo::game {
namespace {
TEST(MenuLook, Shot) {
  testing::MenuFixture m(::varnolo::testing::TestGame::Options{.draws = true});
  m.player().setHearts(1234);
  m.enter();
  m.advance(1200);
  m.advance(500);
  m.screen.engine().render(true);
  ASSERT_TRUE(m.screen.net.game.images().writePng(m.screen.engine().screenshot(), "/tmp/menu_look.png"));
}
}  // namespace
}  // namespace varnolo::game
