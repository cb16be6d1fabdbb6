/*
 * Takes one PopUp through the dialogs a player can meet and writes a picture of each state. The
 * exit, no-videos, unfriend and block dialogs are opened directly, while the sign-in states are
 * reached by tapping buttons and answering the fake client's requests, so each picture depends on
 * the steps before it. Every shot runs a small script through a ScriptDriver over the fixture's
 * engine. The checks cover the way to each state, not what the pictures look like.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "game/dialogs/dialog_fixture.hpp"
#include "game/dialogs/notices.hpp"
#include "game/dialogs/sign_in_dialog.hpp"

namespace varnolo::game::testing {
namespace {

// Every dialog drawn for real, each left as a screenshot in the build's shots folder.
class DialogShots : public ::testing::Test {
 protected:
  DialogShots() : f({.draws = true}), loop(f.game) { std::filesystem::create_directories(VARNOLO_SHOTS_DIR); }

  void shot(const std::string& file) {
    tools::ScriptDriver driver(
        f.game.engine(), loop,
        [this](const Bitmap& picture, const std::string& name) {
          return f.game.images().writePng(picture, std::filesystem::path(VARNOLO_SHOTS_DIR) / name);
        },
        dump);
    std::istringstream in("sleep 200\nshot " + file + "\n");
    std::ostringstream errors;
    ASSERT_TRUE(driver.runAll(in, "dialogs", errors)) << errors.str();
  }

  // Declared before the loop because the loop is constructed from f.game.
  DialogFixture f;
  ::varnolo::testing::TestGame::VirtualLoop loop;
  std::ostringstream dump;
};

TEST_F(DialogShots, EveryDialog) {
  PopUp popUp(f.context);
  popUp.openExit({"back", platform::KeyEvent::Phase::Down});
  shot("dialog-exit.png");
  popUp.openNoAds();
  shot("dialog-no-videos.png");
  popUp.openUnfriend(std::string("Quill"), [] {});
  shot("dialog-unfriend.png");
  popUp.openUnfriend(
      std::nullopt, [] {}, true);
  shot("dialog-block.png");
  createNotEnoughHeartsPopup(f.context, *popUp.group().get(), *f.context.textures.getTexture(Atlas::Unfriend),
                             [] {});
  shot("dialog-not-enough-hearts.png");

  // The guest's 12 games must be more than the 3 the account answers with below. With 3 or fewer
  // on the device the account would load at once, and conflict() would have nothing to show.
  ProfileRecord guest;
  guest.gamesPlayed = 12;
  guest.hearts = 140;
  f.player().setProfile(guest);
  popUp.openLogin({}, {});
  shot("dialog-sign-in.png");
  f.signInWithGoogle(popUp);
  shot("dialog-sign-in-waiting.png");
  f.client().answer(routes::kIsConnectedUser,
                    {{"isExists", true}, {"data", {{"games_played", 3}, {"hearts", 25}}}});
  shot("dialog-progress-conflict.png");
  ProgressConflict* conflict = popUp.signInDialog()->conflict();
  ASSERT_NE(conflict, nullptr);
  // The tap on this button brings up the confirmation with the word field, which has to exist
  // before its text is set.
  for (const auto& child : conflict->conflictGroup()->children()) {
    if (child->label() == "loadnewup") f.tap(*child);
  }
  conflict->confirmField()->setText("confirm");
  shot("dialog-replace-confirmation.png");

  popUp.openLogin({}, {});
  f.signInWithGoogle(popUp);
  f.client().answer(routes::kIsConnectedUser, {{"isExists", false}});
  popUp.signInDialog()->controls().usernameField->setText("Quill_9");
  shot("dialog-username.png");
  popUp.signInDialog()->controls().usernameField->setText("no");
  f.tap(popUp.signInDialog()->controls().okay);
  shot("dialog-username-refused.png");
}

}  // namespace
}  // namespace varnolo::game::testing
