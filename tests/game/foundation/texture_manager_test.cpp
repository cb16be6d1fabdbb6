/*
 * Loads packed atlases through an image codec and null graphics that count live textures, then
 * checks the cache, the frame look-ups and the images made from frames. A manager hands out the
 * same texture object for an atlas until that atlas is destroyed. The object turns a frame name
 * into a position counted from one, a size and a pixel region, and answers nothing for a missing
 * name or a broken file. Separate tests cover the font names, the atlas key table and the parser
 * for sheet data.
 */
#include "game/foundation/texture_manager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/group.hpp"
#include "engine/display/image.hpp"
#include "engine/engine.hpp"
#include "platform/desktop/sdl_image_codec.hpp"
#include "platform/standin/null_graphics.hpp"

namespace varnolo::game {
namespace {

// A packed "rate" sheet of three frames ("Zebra" 30x20, "laterup" 24x24, "rateup" 10x40) and broken atlases:
// "shop" has cut-off sheet data, "login" a picture that is not one, "bonus" no picture at all.
const std::filesystem::path kFixtures =
    std::filesystem::path(VARNOLO_SOURCE_DIR) / "tests/game/foundation/fixtures/res";

// Holds an engine that reads from a resource folder on disk. A derived fixture can pass another
// folder, and each test makes its own manager, so no cache carries over between tests.
class TextureManagerTest : public ::testing::Test {
 protected:
  explicit TextureManagerTest(const std::filesystem::path& resources = kFixtures)
      : engine_({clock_, graphics_, codec_, files_, {resources, {}, {}}}) {}

  // The console callback captures the fixture, so the lines a manager prints can be compared in
  // the test.
  TextureManager manager(Device device = Device::Phone) {
    return TextureManager(engine_, device, [this](std::string_view line) { console_.emplace_back(line); });
  }

  // The engine is built from these members, so they must stay declared before it; they are then
  // also destroyed after it.
  platform::ManualClock clock_;
  platform::NullGraphics graphics_;
  platform::desktop::SdlImageCodec codec_;
  platform::DiskFileSystem files_;
  engine::Engine engine_;
  std::vector<std::string> console_;
};

TEST_F(TextureManagerTest, CachesOneTexturePerAtlasUntilDestroyed) {
  auto textures = manager();
  const auto first = textures.getTexture(Atlas::Rate);
  EXPECT_EQ(textures.getTexture(Atlas::Rate), first);
  // The second look-up came from the cache: one texture is live, not two.
  EXPECT_EQ(graphics_.liveTextures(), 1U);

  textures.destroyTexture(Atlas::Rate);
  EXPECT_FALSE(textures.isCached(Atlas::Rate));
  // The old object stays valid for its holders, but empty.
  EXPECT_TRUE(first->destroyed());
  EXPECT_EQ(first->sheetImage(), nullptr);
  EXPECT_FALSE(first->frameIndex("laterup"));
  // The graphics texture is freed although the test still holds the object: destroying empties it
  // at once and does not wait for its last holder.
  EXPECT_EQ(graphics_.liveTextures(), 0U);

  const auto second = textures.getTexture(Atlas::Rate);
  // The old object is still held here, so the new one cannot share its address and the comparison
  // proves a fresh load.
  EXPECT_NE(second, first);
  EXPECT_EQ(second->frameIndex("laterup"), 2);
}

TEST_F(TextureManagerTest, DestroyingWhatIsNotCachedDoesNothing) {
  auto textures = manager();
  textures.destroyTexture(Atlas::Rate);
  textures.destroyAllTextures();
  const auto rate = textures.getTexture(Atlas::Rate);
  textures.destroyTexture(Atlas::Shop);
  EXPECT_EQ(textures.getTexture(Atlas::Rate), rate);
  EXPECT_FALSE(rate->destroyed());

  // This atlas has broken sheet data but is cached like the others, so destroying everything must
  // reach it too.
  const auto shop = textures.getTexture(Atlas::Shop);
  textures.destroyAllTextures();
  EXPECT_TRUE(rate->destroyed());
  EXPECT_TRUE(shop->destroyed());
  EXPECT_FALSE(textures.isCached(Atlas::Rate));
  EXPECT_NE(textures.getTexture(Atlas::Rate), rate);
}

TEST_F(TextureManagerTest, FramesArePositionedInByteOrderOfNames) {
  auto textures = manager();
  const auto rate = textures.getTexture(Atlas::Rate);
  ASSERT_EQ(rate->sheet().frames.size(), 3U);
  // Frame rectangles are used as pixels of the picture, so the size written in the sheet data must
  // match the decoded one.
  EXPECT_EQ(rate->sheet().contentWidth, rate->sheetImage()->width());
  EXPECT_EQ(rate->sheet().contentHeight, rate->sheetImage()->height());

  // Capitals sort before small letters: Z is byte 90, l is 108 and r is 114, which gives positions
  // 1, 2 and 3.
  EXPECT_EQ(rate->frameIndex("Zebra"), 1);
  EXPECT_EQ(rate->frameIndex("laterup"), 2);
  EXPECT_EQ(rate->frameIndex("rateup"), 3);
  EXPECT_EQ(rate->widthHeight("Zebra"), (Size{30, 20}));
  EXPECT_EQ(rate->widthHeight("rateup"), (Size{10, 40}));

  const auto region = rate->region("laterup");
  ASSERT_TRUE(region);
  EXPECT_EQ(region->texture, rate->sheetImage());
  // Positions count from 1 but the vector from 0, so position 2 is element 1.
  const auto& frame = rate->sheet().frames[1];
  EXPECT_EQ(region->pixels, (Rect{static_cast<float>(frame.x), static_cast<float>(frame.y), 24, 24}));
}

TEST_F(TextureManagerTest, MissingFrameAnswersNothingAndOnlyTheSimulatorSaysSo) {
  struct Case {
    Device device;
    std::vector<std::string> console;
  };
  for (const auto& [device, console] :
       {Case{Device::Phone, {}}, Case{Device::DesktopSimulator, {"key  :  zebra"}}}) {
    // The cases share this list, and lines left from an earlier one would spoil the comparison.
    console_.clear();
    auto textures = manager(device);
    const auto rate = textures.getTexture(Atlas::Rate);
    EXPECT_FALSE(rate->frameIndex("zebra"));  // names are case-sensitive
    EXPECT_FALSE(rate->widthHeight("zebra"));
    EXPECT_FALSE(rate->region("zebra"));
    // Three look-ups have failed, yet the simulator prints a single line and the phone none.
    EXPECT_EQ(console_, console);
  }
}

TEST_F(TextureManagerTest, BrokenOrMissingAtlasFilesGiveAnAtlasWithoutFrames) {
  auto textures = manager();
  for (const Atlas atlas : {Atlas::Shop, Atlas::Login, Atlas::Bonus, Atlas::Reward}) {
    SCOPED_TRACE(std::string(atlasFiles(atlas).key));
    const auto texture = textures.getTexture(atlas);
    // A failed load still gives an object, so callers meet empty answers and not a null texture.
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->sheet().frames.empty());
    EXPECT_FALSE(texture->frameIndex("laterup"));
    EXPECT_FALSE(texture->region("laterup"));
    const auto image = TextureManager::newFrameImage(*texture, "laterup");
    // The image is made even without a frame: it has no size but carries the wanted name.
    EXPECT_EQ(image->size(), Size{});
    EXPECT_EQ(image->label(), "laterup");
  }
}

TEST_F(TextureManagerTest, FrameImageHasTheFrameSizeAndName) {
  auto textures = manager();
  const auto rate = textures.getTexture(Atlas::Rate);

  // Without a parent argument the image belongs to the caller alone; the overload below puts it
  // into a group.
  const auto loose = TextureManager::newFrameImage(*rate, "Zebra");
  EXPECT_EQ(loose->parent(), nullptr);
  EXPECT_EQ(loose->size(), (Size{30, 20}));
  EXPECT_EQ(loose->label(), "Zebra");
  EXPECT_EQ(loose->region().pixels, rate->region("Zebra")->pixels);

  engine::Group parent;
  const auto placed = TextureManager::newFrameImage(*rate, "rateup", parent);
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->parent(), &parent);
  EXPECT_EQ(parent.count(), 1U);
  EXPECT_EQ(placed->size(), (Size{10, 40}));

  // Images keep showing their picture after the atlas is released.
  textures.destroyTexture(Atlas::Rate);
  EXPECT_NE(loose->region().texture, nullptr);
  // Both images show the same sheet, so one texture stays live, not two.
  EXPECT_EQ(graphics_.liveTextures(), 1U);
}

TEST_F(TextureManagerTest, FontFilesFollowTheDevice) {
  // Both devices use the same two files with the roles swapped: the phone's normal font is the
  // simulator's bold one.
  EXPECT_EQ(manager(Device::Phone).fontFileName(FontKey::Normal), "data/fonts/CHANGA-EXTRABOLD");
  EXPECT_EQ(manager(Device::Phone).fontFileName(FontKey::Bold), "data/fonts/CHANGA-SEMIBOLD");
  EXPECT_EQ(manager(Device::DesktopSimulator).fontFileName(FontKey::Normal), "data/fonts/CHANGA-SEMIBOLD");
  EXPECT_EQ(manager(Device::DesktopSimulator).fontFileName(FontKey::Bold), "data/fonts/CHANGA-EXTRABOLD");
}

TEST(AtlasTable, KeysMatchTheEnumAndResolve) {
  for (std::size_t i = 0; i < kAtlasCount; ++i) {
    // Entry i must belong to enum value i: a value inserted in the middle of only one of the two
    // shifts the later entries and fails here.
    EXPECT_EQ(kAtlasFiles[i].atlas, static_cast<Atlas>(i));
    EXPECT_EQ(atlasFromKey(kAtlasFiles[i].key), static_cast<Atlas>(i));
  }
  EXPECT_FALSE(atlasFromKey("ads"));
  EXPECT_FALSE(atlasFromKey("Leaderboard"));
}

TEST(SheetRecord, ReadsFramesAndStopsAtTheFirstBrokenOne) {
  // Frame "b" has a string as its x, which ends the reading, so "c" is lost although it is well
  // formed. The sheet size is still read, which leaves one frame in a sheet of 8 by 9.
  const auto record = parseSheetRecord(R"({"frames":[{"name":"a","x":1,"y":2,"width":3,"height":4},
      {"name":"b","x":"5","y":0,"width":1,"height":1},{"name":"c","x":0,"y":0,"width":1,"height":1}],
      "sheetContentWidth":8,"sheetContentHeight":9})");
  ASSERT_TRUE(record);
  ASSERT_EQ(record->frames.size(), 1U);
  EXPECT_EQ(record->frames[0].name, "a");
  EXPECT_EQ(record->frames[0].height, 4);
  EXPECT_EQ(record->contentWidth, 8);
  EXPECT_EQ(record->contentHeight, 9);

  // These give no record at all: empty text, an array at the top, missing sheet sizes, frames that
  // are not an array, and a width of 1.5 that is not whole.
  for (const char* broken :
       {"", "[]", R"({"frames":[]})", R"({"frames":{},"sheetContentWidth":1,"sheetContentHeight":1})",
        R"({"frames":[],"sheetContentWidth":1.5,"sheetContentHeight":1})"}) {
    EXPECT_FALSE(parseSheetRecord(broken)) << broken;
  }
}

// The built letter-avatar atlas: one frame a capital letter, in letter order.
class BuiltAtlasTest : public TextureManagerTest {
 protected:
  BuiltAtlasTest() : TextureManagerTest(VARNOLO_RES_DIR) {}
};

TEST_F(BuiltAtlasTest, LetterAvatarsRunFromOneToTwentySix) {
  auto textures = manager();
  const auto avatars = textures.getTexture(Atlas::ProfilePic);
  // The names differ only in their last letter, so byte order puts A to Z at 1 to 26; a stray
  // frame sorted in before Z would push it past 26.
  EXPECT_EQ(avatars->frameIndex("profilepicA"), 1);
  EXPECT_EQ(avatars->frameIndex("profilepicZ"), 26);
}

}  // namespace
}  // namespace varnolo::game
