/*
 * Checks the player's badge in the menu: its avatar, frame, name and crown, the avatar chooser it
 * opens and the dialog that links a social picture. A test sets the player's state, enters the
 * menu and then plays the server, the picture download and the sign-in by answering each by hand.
 * Results are read from the labels of the objects shown, the player store and the requests sent.
 * Opening the chooser or the dialog takes over the back key and can replace the menu's listeners,
 * so several tests also check that both are given back.
 */
#include "game/menu/profile_badge.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.hpp"
#include "game/account/player_state.hpp"
#include "game/foundation/preferences.hpp"
#include "game/foundation/system_events.hpp"
#include "game/menu/menu_fixture.hpp"
#include "game/network/routes.hpp"

namespace varnolo::game {
namespace {

using nlohmann::json;
using testing::MenuFixture;

// Nothing is fetched from here: the fake network holds the request until a test answers it under
// this link.
constexpr std::string_view kLink = "https://pictures.test/me.png";

class ProfileBadgeTest : public ::testing::Test {
 protected:
  // Takes options so that the screenshot class below can switch drawing on; the other tests use
  // the defaults.
  explicit ProfileBadgeTest(::varnolo::testing::TestGame::Options options = {}) : m_(std::move(options)) {}

  [[nodiscard]] std::filesystem::path temporary() const { return m_.screen.engine().directories().temporary; }
  // The bytes of a small picture, as a download would bring them.
  [[nodiscard]] std::string pictureBytes() {
    const auto file = temporary() / "picture-source.png";
    // A warm square, so that it shows in the screenshots.
    Bitmap square(8, 8);
    for (std::size_t i = 0; i < square.pixels.size(); i += 4) {
      square.pixels[i] = 0xe0;
      square.pixels[i + 1] = 0x7a;
      square.pixels[i + 2] = 0x3c;
      square.pixels[i + 3] = 0xff;
    }
    EXPECT_TRUE(m_.screen.net.game.images().writePng(square, file));
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Puts the picture where a finished download would leave it. The file name "pic" is also the
  // label the avatar carries when the picture is shown.
  void cachePicture() { std::ofstream(temporary() / "pic", std::ios::binary) << pictureBytes(); }
  void named(const std::string& name) { m_.player().setUserName(name); }

  // Goes through the menu scene, so the menu must have been entered and must still exist.
  ProfileBadge& badge() { return m_.menu->menuView()->badge(); }
  [[nodiscard]] std::string avatar() const {
    auto pic = m_.menu->badge().profilePic.lock();
    // An avatar that was taken off the badge but is still alive counts as none.
    return pic && pic->parent() != nullptr ? pic->label() : std::string("(none)");
  }
  void touchBadge() {
    const Rect box = m_.menu->badge().profileFrame->contentBounds();
    const Vec2 at{box.x + box.width / 2, box.y + box.height / 2};
    m_.screen.engine().touches().touch(engine::TouchEvent::Phase::Began, at);
    m_.screen.engine().touches().touch(engine::TouchEvent::Phase::Ended, at);
  }
  // False for an object that is gone as well as for a hidden one.
  [[nodiscard]] static bool shown(const engine::Handle<engine::DisplayObject>& object) {
    auto o = object.lock();
    return o && o->visible();
  }
  // The chooser marks `avatar` as in use and offers the other one.
  void expectChoice(int avatar, ProfileBadge* of = nullptr) {
    const AvatarChooser& c = (of != nullptr ? *of : badge()).chooser();
    const bool picture = avatar == ProfileBadge::kPictureAvatar;
    EXPECT_EQ(shown(c.leftTick), !picture);
    EXPECT_EQ(shown(c.leftSelect), picture);
    EXPECT_EQ(shown(c.rightTick), picture);
    EXPECT_EQ(shown(c.rightSelect), !picture);
  }
  [[nodiscard]] std::vector<json> avatarsSent() const {
    return m_.client().sentOn(routes::kUpdateCurrentAvatar);
  }
  // Answers the progress request that is waiting, so the menu must have asked for it first.
  void progress(int present, int max) {
    m_.client().answer(
        routes::kGetProgressData,
        {{"details", {{"link", "c.zip"}, {"currentChallenge", 3}, {"max", max}, {"present", present}}}});
  }
  // The menu's own listener set is installed: a hearts push reaches the store.
  [[nodiscard]] bool menuListens() {
    // Set to a different value first, so that 77 can only have come from the push.
    m_.player().setHearts(1);
    m_.push({{"sendedHearts", true}, {"hearts", 77}});
    return m_.player().hearts() == 77;
  }

  MenuFixture m_;
};

TEST_F(ProfileBadgeTest, TheBadgeShowsTheLetterTheFrameTheGreetingAndTheName) {
  struct Case {
    std::string id;
    std::optional<std::string> name;
    std::string shownName;
  };
  for (const Case& c : {Case{"guest77", std::nullopt, "Guest"}, Case{"8812", "bob", "bob"}}) {
    // A fresh fixture for each case, because the player has to be set up before the menu is
    // entered.
    MenuFixture m;
    m.player().setLocalId(c.id);
    m.player().setUserName(c.name);
    m.player().setCurrentFrame(3);
    m.enter();
    const BadgeRecord& record = m.menu->badge();
    ASSERT_TRUE(record.profilePic) << c.id;
    EXPECT_TRUE(record.profilePic->label().starts_with("profilepic")) << c.id;
    // The letter comes from the name's first character, in upper case: bob gives B.
    if (c.name) {
      EXPECT_EQ(record.profilePic->label(), "profilepicB");
    }
    EXPECT_EQ(record.message->text(), "Welcome!");
    EXPECT_EQ(record.userName->text(), "") << "no name before the profile is in";
    // The profile reply is what fills in the name; a player without one is greeted as Guest.
    m.client().answer(routes::kGetProfileData, {{"games_played", 4}});
    EXPECT_EQ(m.menu->badge().userName->text(), c.shownName);
    EXPECT_EQ(m.menu->badge().profileFrame->label(), "playerframe3");
  }
}

// The name's line is taller than its box: it must still sit on the plate, not hang over its lower edge.
TEST_F(ProfileBadgeTest, TheNameStaysOnThePlate) {
  named("bob");
  m_.enter();
  m_.client().answer(routes::kGetProfileData, {{"games_played", 4}});
  const auto& name = m_.menu->badge().userName;
  ASSERT_TRUE(name && name->parent());
  const engine::DisplayObject* plate = nullptr;
  for (const auto& child : name->parent()->children()) {
    // The plate is found by its label among the name's siblings, so both are measured in the same
    // coordinates.
    if (child->label() == badge_frames::kBase.name) plate = child.get();
  }
  ASSERT_NE(plate, nullptr);
  const auto vertical = [](const engine::DisplayObject& o) {
    const float height = o.height() * o.yScale();
    // The anchor is the share of the height that lies above y: at y 100, height 40 and anchor 0.5,
    // the object spans 80 to 120.
    const float top = o.y() - o.anchor().y * height;
    return std::pair{top, top + height};
  };
  const auto [plateTop, plateBottom] = vertical(*plate);
  const auto [nameTop, nameBottom] = vertical(*name.get());
  EXPECT_EQ(name->text(), "bob");
  // An empty line of text would pass the two edge checks without proving anything.
  EXPECT_GT(nameBottom - nameTop, 0);
  EXPECT_GE(nameTop, plateTop);
  EXPECT_LE(nameBottom, plateBottom);
}

TEST_F(ProfileBadgeTest, AChosenPictureShowsWhenCachedElseTheLetterUntilItIsFetched) {
  // The choice is stored before entering, but with neither file nor link there is nothing to show
  // or fetch.
  m_.player().setCurrentProfile(ProfileBadge::kPictureAvatar);
  named("bob");
  m_.enter();
  EXPECT_EQ(avatar(), "profilepicB") << "no picture and no link";

  struct Case {
    std::string name;
    bool cached;
    std::optional<int> download;  // the status the picture's download ends with
    std::string before, after;
  };
  // A cached file shows at once. Otherwise the letter stands in, and is replaced only if the
  // download ends with 200; after a 404 it stays.
  for (const Case& c :
       {Case{"cached", true, std::nullopt, "pic", "pic"}, Case{"fetched", false, 200, "profilepicB", "pic"},
        Case{"fetch failed", false, 404, "profilepicB", "profilepicB"}}) {
    MenuFixture m;
    m.player().setCurrentProfile(ProfileBadge::kPictureAvatar);
    m.player().setUserName(std::string("bob"));
    m.player().setProfileLink(std::string(kLink));
    const auto file = m.screen.engine().directories().temporary / "pic";
    // The file has to exist before the menu is entered, because the badge looks for it while it is
    // built.
    if (c.cached) std::ofstream(file, std::ios::binary) << pictureBytes();
    m.enter();
    auto shownNow = [&m] {
      auto pic = m.menu->badge().profilePic.lock();
      return pic && pic->parent() != nullptr ? pic->label() : std::string("(none)");
    };
    EXPECT_EQ(shownNow(), c.before) << c.name;
    if (c.download) m.network().answer(kLink, *c.download, pictureBytes());
    EXPECT_EQ(shownNow(), c.after) << c.name;
    // Holds for all three: the cached picture starts no download, and a failed one is not tried
    // again at once.
    EXPECT_FALSE(m.network().pending(kLink)) << c.name;
  }
}

TEST_F(ProfileBadgeTest, AGuestsTouchSignsInAndANamedPlayersOpensOneChooser) {
  {
    MenuFixture guest;
    guest.player().setLocalId("guest5");
    guest.enter();
    const Rect box = guest.menu->badge().profileFrame->contentBounds();
    guest.screen.engine().touches().touch(engine::TouchEvent::Phase::Began, {box.x + 10, box.y + 10});
    EXPECT_FALSE(guest.menu->menuView()->badge().chooser().group) << "a guest gets the sign-in dialog";
  }

  named("bob");
  m_.enter();
  touchBadge();
  // A handle of its own, so that it still refers to the first chooser after the second touch has
  // replaced it.
  auto first = badge().chooser().group;
  ASSERT_TRUE(first);
  // While the chooser is open, the back key must not ask to exit the game.
  EXPECT_FALSE(m_.game().backToExit);
  touchBadge();
  EXPECT_FALSE(first) << "the first chooser is gone";
  EXPECT_TRUE(badge().chooser().group);
  EXPECT_EQ(badge().chooser().faceBookProfile->label(), "defaultavatar3");
  expectChoice(ProfileBadge::kLetterAvatar);

  m_.tap(*badge().chooser().close.get());
  EXPECT_FALSE(badge().chooser().group);
  EXPECT_TRUE(m_.game().backToExit) << "closing the chooser gives the back key back";
}

TEST_F(ProfileBadgeTest, TheChooserFetchesASocialAccountsPictureAndOpensEvenWhenThatFails) {
  struct Case {
    std::string name;
    std::optional<std::string> loginType;
    bool link;
    std::optional<int> download;
    std::string right;
  };
  // Only login type "f" with a link fetches a picture before the chooser opens. The other cases
  // open at once with the default avatar, and so does a fetch that ends with 404.
  for (const Case& c :
       {Case{"fetched", "f", true, 200, "pic"}, Case{"fetch failed", "f", true, 404, "defaultavatar3"},
        Case{"no link", "f", false, std::nullopt, "defaultavatar3"},
        Case{"not social", "g", true, std::nullopt, "defaultavatar3"}}) {
    MenuFixture m;
    m.player().setUserName(std::string("bob"));
    m.player().setLoginType(c.loginType);
    if (c.link) m.player().setProfileLink(std::string(kLink));
    m.enter();
    // Called directly instead of by a touch, so that each case starts at the login type check.
    m.menu->menuView()->badge().checkLoginType(m.menu->view());
    // A reference, so that it shows the chooser that opens later, once the download has been
    // answered.
    const AvatarChooser& chooser = m.menu->menuView()->badge().chooser();
    if (c.download) {
      EXPECT_FALSE(chooser.group) << c.name << ": the picture comes first";
      m.network().answer(kLink, *c.download, pictureBytes());
    }
    // Must hold after either download status, or a player with a dead link could never open the
    // chooser.
    ASSERT_TRUE(chooser.group) << c.name;
    EXPECT_EQ(chooser.faceBookProfile->label(), c.right) << c.name;
  }
}

TEST_F(ProfileBadgeTest, AStoredPictureChoiceWithoutAPictureKeepsTheTickOnTheRight) {
  m_.player().setCurrentProfile(ProfileBadge::kPictureAvatar);
  named("bob");
  m_.enter();
  touchBadge();
  // The tick follows the stored choice and not the avatar on display, which falls back to the
  // letter for want of a picture.
  expectChoice(ProfileBadge::kPictureAvatar);
  EXPECT_EQ(badge().chooser().faceBookProfile->label(), "defaultavatar3");
  EXPECT_EQ(avatar(), "profilepicB");
}

TEST_F(ProfileBadgeTest, SelectingSwitchesTheBadgeStoresTheChoiceAndTellsTheServer) {
  // With the picture on disk, selecting it needs neither the dialog nor a download.
  cachePicture();
  named("bob");
  m_.enter();
  touchBadge();
  expectChoice(ProfileBadge::kLetterAvatar);

  m_.tap(*badge().chooser().rightSelect.get());
  EXPECT_EQ(avatar(), "pic");
  expectChoice(ProfileBadge::kPictureAvatar);
  EXPECT_EQ(m_.player().currentProfile(), 2);
  // Each selection sends exactly one request, carrying the new avatar's number and the player's
  // id.
  ASSERT_EQ(avatarsSent().size(), 1U);
  EXPECT_EQ(avatarsSent()[0]["id"], 2);
  EXPECT_EQ(avatarsSent()[0]["uid"], "player-1");

  m_.tap(*badge().chooser().leftSelect.get());
  EXPECT_EQ(avatar(), "profilepicB");
  expectChoice(ProfileBadge::kLetterAvatar);
  EXPECT_EQ(m_.player().currentProfile(), 1);
  ASSERT_EQ(avatarsSent().size(), 2U);
  EXPECT_EQ(avatarsSent()[1]["id"], 1);
  // The letter sits between the plate and the frame.
  auto group = badge().group().lock();
  EXPECT_EQ(group->children().front()->label(), "playerframemenu");
  // A higher index lies further to the front. A swapped-in avatar must go in below the frame and
  // not simply at the end, where it would cover it.
  EXPECT_GT(group->indexOf(m_.menu->badge().profileFrame.get()),
            group->indexOf(m_.menu->badge().profilePic.get()));
}

TEST_F(ProfileBadgeTest, LinkingThePictureSwitchesToItAndGivesTheMenuBack) {
  named("bob");
  m_.enter();
  touchBadge();
  // No picture is available, so this opens the link dialog instead of switching the avatar.
  m_.tap(*badge().chooser().rightSelect.get());
  ASSERT_NE(badge().linkDialog(), nullptr);
  EXPECT_FALSE(shown(badge().chooser().group)) << "hidden under the dialog";
  m_.tap(*badge().linkDialog()->loginBtn().get());
  // The fixture holds the sign-in back until the test answers it below.
  ASSERT_EQ(m_.signIns.size(), 1U);
  // The social sign-in replaces the listener set while it runs.
  m_.screen.net.facade.setEmptyCallbacks();

  AccountCheck check;
  check.pic = std::string(kLink);
  m_.signIns[0].result(check);
  // The chooser is back as soon as the sign-in is answered, before the picture has arrived.
  EXPECT_TRUE(shown(badge().chooser().group));
  // The server learns the link at once, without waiting for the download.
  EXPECT_EQ(m_.client().sentOn(routes::kUpdateFbProfileLink).size(), 1U);
  m_.network().answer(kLink, 200, pictureBytes());

  EXPECT_EQ(avatar(), "pic");
  EXPECT_EQ(badge().chooser().faceBookProfile->label(), "pic");
  expectChoice(ProfileBadge::kPictureAvatar);
  EXPECT_EQ(m_.player().currentProfile(), 2);
  EXPECT_EQ(m_.player().profileLink(), std::string(kLink));
  ASSERT_EQ(avatarsSent().size(), 1U);
  EXPECT_EQ(avatarsSent()[0]["id"], 2);
  // The listeners were emptied above, so a push can only arrive if linking installed them again.
  EXPECT_TRUE(menuListens());
  // The menu's suspend hook is back: a suspend drops the connection.
  m_.game().systemEvents()->handle(platform::AppEvent::Suspend);
  EXPECT_FALSE(m_.screen.net.facade.isConnected());
}

TEST_F(ProfileBadgeTest, AFailedLinkOrAClosedDialogGivesTheMenuBackUnchanged) {
  // Two ways to end without a picture: the sign-in succeeds but its download fails, or the player
  // closes the dialog while it waits.
  for (const bool closeIt : {false, true}) {
    MenuFixture m;
    m.player().setUserName(std::string("bob"));
    m.enter();
    ProfileBadge& b = m.menu->menuView()->badge();
    b.checkLoginType(m.menu->view());
    m.tap(*b.chooser().rightSelect.get());
    m.tap(*b.linkDialog()->loginBtn().get());
    // Stands for the sign-in taking over the listeners; without it the check at the end would
    // prove nothing.
    m.screen.net.facade.setEmptyCallbacks();
    if (closeIt) {
      // Once login has been tapped, the close button is tried only after this time has passed.
      m.advance(FacebookLoginClass::kCloseAfterWaitMs);
      m.tap(*b.linkDialog()->closeBtn().get());
      EXPECT_FALSE(b.chooser().group) << "the chooser closes with the dialog";
      EXPECT_TRUE(m.game().backToExit);
    } else {
      AccountCheck check;
      check.pic = std::string(kLink);
      m.signIns[0].result(check);
      // The sign-in itself worked, so the chooser returns, but without a picture the letter stays
      // in use.
      m.network().answer(kLink, 404);
      EXPECT_TRUE(shown(b.chooser().group));
      expectChoice(ProfileBadge::kLetterAvatar, &b);
    }
    EXPECT_EQ(m.player().currentProfile(), 1) << closeIt;
    EXPECT_EQ(m.menu->badge().profilePic->label(), "profilepicB") << closeIt;
    m.player().setHearts(1);
    m.push({{"sendedHearts", true}, {"hearts", 77}});
    EXPECT_EQ(m.player().hearts(), 77) << closeIt << ": the menu listens again";
  }
}

TEST_F(ProfileBadgeTest, ALinkAnsweredAfterTheMenuWentOnlyUpdatesTheStore) {
  named("bob");
  m_.enter();
  badge().checkLoginType(m_.menu->view());
  m_.tap(*badge().chooser().rightSelect.get());
  m_.tap(*badge().linkDialog()->loginBtn().get());
  // Taken while the menu exists. Once the scene is removed below, menu and badge() must not be
  // used any more.
  auto dialogGroup = badge().linkDialog()->group();
  m_.screen.engine().scenes().removeScene(std::string(scene_names::kMainMenu));
  EXPECT_FALSE(dialogGroup) << "the dialog leaves with the menu";

  AccountCheck check;
  check.pic = std::string(kLink);
  // The callback outlives the menu: it may still tell the server and store the link, but has no
  // badge left to change.
  m_.signIns[0].result(check);
  EXPECT_EQ(m_.client().sentOn(routes::kUpdateFbProfileLink).size(), 1U);
  m_.network().answer(kLink, 200, pictureBytes());
  EXPECT_EQ(m_.player().profileLink(), std::string(kLink));
  // The picture is not selected, since switching the avatar is the badge's work.
  EXPECT_EQ(m_.player().currentProfile(), 1);
}

TEST_F(ProfileBadgeTest, TheCrownShowsForACompleteChallengeAndGoesWhenItNoLongerIs) {
  m_.enter();
  MainMenuView& view = *m_.menu->menuView();
  progress(12, 10);
  EXPECT_TRUE(view.crownAnimation().playing()) << "present above max counts as max";
  EXPECT_EQ(m_.preferences().value(preference_keys::kWeekFlag), json(true));
  // Steps until the crown has played out, for at most 200 times 50 ms, so that an animation that
  // never ends fails the next check instead of hanging.
  for (int i = 0; i < 200 && view.crownAnimation().playing(); ++i) m_.advance(50);
  EXPECT_FALSE(view.crownAnimation().playing());
  ASSERT_TRUE(view.crown());
  const Rect frame = m_.menu->badge().profileFrame->contentBounds();
  // The static crown starts 20 left of the frame; a difference of up to 1 is accepted.
  EXPECT_NEAR(view.crown()->contentBounds().x, frame.x - 20, 1);

  // A later player's incomplete challenge takes the crown away.
  m_.menu->fetchProgressData();
  progress(9, 10);
  EXPECT_FALSE(view.crown());
  EXPECT_FALSE(view.crownAnimation().playing());
}

TEST_F(ProfileBadgeTest, TheBackKeyAsksToExitOnlyWhileTheMenuIsThere) {
  m_.enter();
  ASSERT_TRUE(m_.game().backToExit);
  m_.game().onKey({"back", platform::KeyEvent::Phase::Down});
  EXPECT_FALSE(m_.game().backToExit) << "the exit question opened";
  m_.screen.engine().scenes().removeScene(std::string(scene_names::kMainMenu));
  // The first press cleared the flag, so it is set by hand; if it is still true after the second
  // press, no question was opened.
  m_.game().backToExit = true;
  m_.game().onKey({"back", platform::KeyEvent::Phase::Down});
  EXPECT_TRUE(m_.game().backToExit) << "nothing is left to ask";
}

// The badge, the chooser and the social-link dialog as the player sees them, for looking at.
class ProfileBadgeShots : public ProfileBadgeTest {
 protected:
  // Drawing has to be chosen here, because the base class builds its fixture from these options.
  ProfileBadgeShots() : ProfileBadgeTest({.draws = true}) {
    std::filesystem::create_directories(VARNOLO_SHOTS_DIR);
  }
  void shot(const std::string& file) {
    // Lets changes made just before show up in the rendered frame.
    m_.advance(100);
    m_.screen.engine().render(true);
    EXPECT_TRUE(m_.screen.net.game.images().writePng(m_.screen.engine().screenshot(),
                                                     std::filesystem::path(VARNOLO_SHOTS_DIR) / file));
  }
};

TEST_F(ProfileBadgeShots, GuestSignedInCrownedChooserAndLinkDialog) {
  m_.player().setLocalId("guest12");
  m_.enter();
  m_.client().answer(routes::kGetProfileData, {{"games_played", 4}});
  shot("badge-guest.png");

  // The player changes while the menu is already on screen, so the name, frame and avatar are
  // renewed by the calls below and not by entering again.
  m_.player().setLocalId("8812");
  named("Bertha");
  m_.player().setCurrentFrame(5);
  m_.menu->refreshProfileStats();
  badge().showLetterAvatar();
  progress(10, 10);
  // Short enough to catch the crown while it is still playing.
  m_.advance(400);
  shot("badge-crown-playing.png");
  for (int i = 0; i < 200 && m_.menu->menuView()->crownAnimation().playing(); ++i) m_.advance(50);
  shot("badge-signed-in-crown.png");

  badge().checkLoginType(m_.menu->view());
  shot("badge-chooser.png");
  // Nothing has been downloaded yet, so the dialog comes up here too.
  m_.tap(*badge().chooser().rightSelect.get());
  shot("social-link-dialog.png");
  m_.tap(*badge().linkDialog()->loginBtn().get());
  shot("social-link-waiting.png");
  AccountCheck check;
  check.pic = std::string(kLink);
  m_.signIns[0].result(check);
  // The download switches the avatar, so the last shot shows the picture both on the badge and in
  // the chooser.
  m_.network().answer(kLink, 200, pictureBytes());
  shot("badge-chooser-picture.png");
}

}  // namespace
}  // namespace varnolo::game
