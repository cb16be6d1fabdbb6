/*
 * Checks how the letter of a letter avatar is chosen, and how an avatar or frame on display is
 * swapped for another image. The fixture lays an avatar at index 0 of a group and a frame above it
 * at index 1. A swap returns the new image and removes the old one, which the tests see by the old
 * handle turning empty; when it cannot be done, it returns null and the group stays as it was.
 * Cached pictures are small PNG files that a test writes to the temporary directory beforehand.
 */
#include "game/menu/avatar_swaps.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/engine.hpp"
#include "game/account/avatars.hpp"
#include "game/account/player_state.hpp"
#include "game/round/screen_fixture.hpp"

namespace varnolo::game {
namespace {

using testing::ScreenFixture;

TEST(LetterAvatarTest, ALatinLetterKeepsItsLetterAndAnythingElseDrawsOne) {
  platform::Random random(3);
  EXPECT_EQ(letterForAvatar("b", random), 'B');
  EXPECT_EQ(letterForAvatar("Z", random), 'Z');
  EXPECT_EQ(letterForAvatar(std::nullopt, random), std::nullopt);
  // A digit, a non-ASCII letter in UTF-8, an empty name and a sign all lead to a random letter, so
  // just the range A to Z can be checked.
  for (const std::string_view other : {"7", "\xC3\xA9", "", "-"}) {
    const auto letter = letterForAvatar(other, random);
    ASSERT_TRUE(letter) << other;
    EXPECT_GE(*letter, 'A') << other;
    EXPECT_LE(*letter, 'Z') << other;
  }
}

TEST(LetterAvatarTest, APlayersLetterComesFromTheNameUnlessThePlayerIsAGuest) {
  platform::Random random(5);
  // The name wins over the id: "8812" with "bob" gives B. Without a name the id's own first letter
  // serves, so "ann42" gives A.
  EXPECT_EQ(playerLetter("8812", std::string("bob"), random), 'B');
  EXPECT_EQ(playerLetter("ann42", std::nullopt, random), 'A');
  // A guest draws anew at each build, whatever name is known; so does an id that begins with a digit.
  for (const auto& [id, name] :
       {std::pair<std::string, std::optional<std::string>>{"guest123", "bob"}, {"9abc", std::nullopt}}) {
    std::set<char> seen;
    // Twenty builds that all gave one letter would mean it was fixed per id. The set is sorted, so
    // its two ends are enough to check the range.
    for (int i = 0; i < 20; ++i) seen.insert(playerLetter(id, name, random));
    EXPECT_GT(seen.size(), 1U) << id;
    EXPECT_GE(*seen.begin(), 'A');
    EXPECT_LE(*seen.rbegin(), 'Z');
  }
}

class AvatarSwapsTest : public ::testing::Test {
 protected:
  AvatarSwapsTest() {
    group_ = f_.stage().add<engine::Group>();
    // Something above the avatar, as the badge frame is.
    old_ = group_->add<engine::Image>(engine::TextureRegion{}, Size{80, 80}, "old");
    // The replacement is expected to have this anchor x and position, so a swap has to carry both
    // over.
    old_->setAnchor(0, 0.5f);
    old_->setPosition(50, 900);
    above_ = group_->add<engine::Image>(engine::TextureRegion{}, Size{120, 120}, "frame");
  }
  void cache(const std::string& file) {
    Bitmap bitmap(4, 4);
    // A failed assertion returns from this helper alone; the calling test would carry on without
    // the file.
    ASSERT_TRUE(f_.net.game.images().writePng(bitmap, f_.engine().directories().temporary / file));
  }
  [[nodiscard]] std::size_t layerOf(const engine::DisplayObject& object) const {
    return group_->indexOf(&object);
  }

  ScreenFixture f_;
  engine::Handle<engine::Group> group_;
  engine::Handle<engine::Image> old_;
  engine::Handle<engine::Image> above_;
};

TEST_F(AvatarSwapsTest, TheLetterAvatarTakesThePlaceAtTheBack) {
  f_.net.state.setUserName(std::string("bob"));
  auto image = swapProfilePic(*f_.context, old_, group_.get());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->label(), "profilepicB");
  EXPECT_FALSE(old_);
  EXPECT_EQ(image->position(), (Vec2{50, 900}));
  EXPECT_EQ(image->anchor().x, 0);
  EXPECT_EQ(layerOf(*image), 0U);
  EXPECT_EQ(group_->count(), 2U);
}

TEST_F(AvatarSwapsTest, TheSocialPictureReplacesTheAvatarOnlyWhenItIsCached) {
  EXPECT_EQ(swapProfilePic(*f_.context, old_, group_.get(), true), nullptr);
  ASSERT_TRUE(old_) << "without a picture the old avatar stays";
  EXPECT_EQ(old_->parent(), group_.get());

  cache("pic");
  // The same call as above, and the cached file is all that has changed. The picture comes out at
  // 100 by 100, not at the old avatar's 80 by 80.
  auto image = swapProfilePic(*f_.context, old_, group_.get(), true);
  ASSERT_TRUE(image);
  EXPECT_FALSE(old_);
  EXPECT_EQ(image->size(), (Size{100, 100}));
  EXPECT_EQ(image->position(), (Vec2{50, 900}));
  EXPECT_EQ(image->anchor().x, 0);
  EXPECT_LT(layerOf(*image), layerOf(*above_.get())) << "what lay above the avatar still does";
  ASSERT_TRUE(image->mask());
  EXPECT_EQ(image->mask()->scale, (Vec2{0.9f, 0.9f}));
}

TEST_F(AvatarSwapsTest, ACachedFileIsMadeBeforeTheOldImageGoes) {
  // A file that is not cached and a missing name end alike: null, with the old image left in
  // place.
  EXPECT_EQ(changeProfileFunction(f_.engine(), old_, group_.get(), "u1Topic"), nullptr);
  EXPECT_EQ(changeProfileFunction(f_.engine(), old_, group_.get(), std::nullopt), nullptr);
  ASSERT_TRUE(old_);

  cache("u1Topic");
  auto image = changeProfileFunction(f_.engine(), old_, group_.get(), "u1Topic");
  ASSERT_TRUE(image);
  EXPECT_FALSE(old_);
  // This swap shifts the image 6 to the left, from x 50 to 44, and keeps y. Its mask scale is 0.7,
  // where the social picture has 0.9.
  EXPECT_EQ(image->position(), (Vec2{44, 900}));
  EXPECT_EQ(image->size(), (Size{100, 100}));
  ASSERT_TRUE(image->mask());
  EXPECT_EQ(image->mask()->scale, (Vec2{0.7f, 0.7f}));
}

TEST_F(AvatarSwapsTest, AnotherFrameTakesTheOldFramesPlaceAndScale) {
  auto frame = swapFrame(f_.context->textures, above_, PlayerState::frameName(3), group_.get(), 0.5f);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->label(), "playerframe3");
  EXPECT_FALSE(above_);
  EXPECT_EQ(frame->xScale(), 0.5f);
  // Index 1 is where the old frame lay, so the avatar at index 0 stays beneath.
  EXPECT_EQ(layerOf(*frame), 1U);
}

TEST_F(AvatarSwapsTest, EverySwapOfARemovedImageDoesNothing) {
  // With the picture cached, a missing file cannot be the reason for the nulls below.
  cache("pic");
  // Still held, but no longer in a group; and one that is gone altogether.
  const auto held = old_.lock();
  held->removeFromParent();
  const engine::Handle<engine::Image> gone;
  for (const auto& image : {old_, gone}) {
    EXPECT_EQ(swapProfilePic(*f_.context, image, group_.get()), nullptr);
    EXPECT_EQ(swapProfilePic(*f_.context, image, group_.get(), true), nullptr);
    EXPECT_EQ(swapFrame(f_.context->textures, image, "playerframe1", group_.get()), nullptr);
    EXPECT_EQ(changeProfileFunction(f_.engine(), image, group_.get(), "pic"), nullptr);
  }
  EXPECT_EQ(group_->count(), 1U);
}

}  // namespace
}  // namespace varnolo::game
