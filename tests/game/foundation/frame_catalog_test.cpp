/*
 * Checks the list of named frames against itself and against the atlases on disk. Two tests need
 * little more than the list: they look for a name used twice within an atlas and try the letters
 * at the edges of the avatar range. The others read the resource folder: one loads textures
 * through an engine that draws nothing and looks up each listed name, the other decodes each sheet
 * image and compares its pixels with the frame records in the sheet data.
 */
#include "game/foundation/frame_catalog.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "engine/engine.hpp"
#include "platform/desktop/sdl_image_codec.hpp"
#include "platform/standin/null_graphics.hpp"

namespace varnolo::game {
namespace {

const std::filesystem::path kResources = VARNOLO_RES_DIR;

// A file that cannot be opened yields an empty string, not an exception, so the callers find a
// missing resource through their own checks on the text.
std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Width and height from a PNG's header chunk, which always comes first.
std::pair<int, int> pngSize(const std::string& png) {
  // A PNG opens with an 8-byte signature, then the header chunk's 4-byte length and 4-byte type.
  // The width therefore starts at byte 16, the height at byte 20, and both have been read by byte
  // 24.
  constexpr std::size_t kWidthOffset = 16;
  constexpr std::size_t kHeaderEnd = 24;
  if (png.size() < kHeaderEnd) return {0, 0};
  auto word = [&](std::size_t at) {
    std::uint32_t value = 0;
    // PNG numbers are big-endian: the bytes 00 00 04 00 give 1024. The cast to unsigned char keeps
    // a byte of 0x80 or more from being sign-extended over the bits already gathered.
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(png[at + i]);
    return static_cast<int>(value);
  };
  return {word(kWidthOffset), word(kWidthOffset + 4)};
}

TEST(FrameCatalog, NamesNoFrameTwice) {
  // The atlas is part of the key, so two atlases may use the same frame name; only a repeat within
  // one atlas fails.
  std::set<std::pair<Atlas, std::string_view>> seen;
  for (const auto& frame : namedFrames()) {
    EXPECT_TRUE(seen.emplace(frame.atlas, frame.name).second)
        << atlasFiles(frame.atlas).key << "/" << frame.name;
  }
}

TEST(FrameCatalog, LetterAvatarsCoverTheAlphabet) {
  EXPECT_EQ(letterAvatarFrame('A')->name, "profilepicA");
  EXPECT_EQ(letterAvatarFrame('z')->name, "profilepicZ");
  EXPECT_EQ(letterAvatarFrame('M')->atlas, Atlas::ProfilePic);
  // These characters are the direct neighbours of A, Z, a and z in ASCII, so a range check that is
  // off by one at either end fails here.
  for (const char other : {'@', '[', '`', '{', '0', ' '}) EXPECT_FALSE(letterAvatarFrame(other)) << other;
}

TEST(FrameCatalog, EveryNamedFrameLiesInItsBuiltAtlas) {
  platform::ManualClock clock;
  platform::NullGraphics graphics;
  platform::desktop::SdlImageCodec codec;
  platform::DiskFileSystem files;
  // The devices are declared before the engine and the texture manager, so they are destroyed
  // after both.
  engine::Engine engine({clock, graphics, codec, files, {kResources, {}, {}}});
  TextureManager textures(engine, Device::Phone, {});
  for (const auto& frame : namedFrames()) {
    const auto texture = textures.getTexture(frame.atlas);
    EXPECT_TRUE(texture->frameIndex(frame.name))
        << "no frame \"" << frame.name << "\" in atlas " << atlasFiles(frame.atlas).key;
  }
}

// Frames lie inside the sheet, in the byte order of their names, a gap apart, and each repeats its edge
// pixels one pixel outwards so that linear filtering does not pull in a neighbour.
void expectSoundSheet(const std::filesystem::path& resources, const AtlasFiles& files) {
  SCOPED_TRACE(std::string(files.key));
  constexpr int kExtrude = 1;
  // With exceptions turned off, malformed or empty text gives a discarded value, which is not an
  // object, so the next assertion stops the check of this sheet.
  const auto json = nlohmann::json::parse(readFile(resources / files.sheetData), nullptr, false);
  ASSERT_TRUE(json.is_object());
  const int width = json.value("sheetContentWidth", 0);
  const int height = json.value("sheetContentHeight", 0);
  const std::string png = readFile(resources / files.image);
  EXPECT_EQ(pngSize(png), std::pair(width, height));
  platform::desktop::SdlImageCodec codec;
  const auto sheet = codec.decode(png);
  ASSERT_TRUE(sheet);

  const auto record = parseSheetRecord(json.dump());
  ASSERT_TRUE(record);
  // The record was parsed from the same JSON, so a smaller count means that the parser left out a
  // frame, which the loops below would never look at.
  ASSERT_EQ(record->frames.size(), json.at("frames").size()) << "a frame record lacks a field";
  auto pixel = [&](int x, int y) {
    // A pixel takes four bytes, so column 3 starts at byte 12 of its row. Nothing here checks x or
    // y; the bounds assertion in the loop has to pass first.
    const auto* p = sheet->row(y) + static_cast<std::size_t>(x) * 4;
    return std::array{p[0], p[1], p[2], p[3]};
  };
  for (std::size_t i = 0; i < record->frames.size(); ++i) {
    const auto& f = record->frames[i];
    if (i > 0) {
      // The strict comparison also rules out two frames with the same name.
      EXPECT_LT(record->frames[i - 1].name, f.name) << "position " << i + 1;
    }
    // The box includes the border, and right and bottom are exclusive: a frame at x 1 with width
    // 10 runs from 0 to 12.
    const int left = f.x - kExtrude;
    const int top = f.y - kExtrude;
    const int right = f.x + f.width + kExtrude;
    const int bottom = f.y + f.height + kExtrude;
    // A failure here leaves only this function, so the remaining frames of this sheet are skipped
    // while the caller goes on to the next sheet.
    ASSERT_TRUE(f.width > 0 && f.height > 0 && left >= 0 && top >= 0 && right <= width && bottom <= height)
        << f.name << " and its border leave the sheet";
    for (std::size_t j = 0; j < i; ++j) {
      const auto& g = record->frames[j];
      // Two boxes are apart if one ends where the other begins, or earlier, on at least one axis.
      // A bordered box that ends at 12 allows a neighbour at x 13, whose own border starts at 12.
      const bool apart = right <= g.x - kExtrude || g.x + g.width + kExtrude <= left ||
                         bottom <= g.y - kExtrude || g.y + g.height + kExtrude <= top;
      EXPECT_TRUE(apart) << f.name << " touches " << g.name;
    }
    for (int y = top; y < bottom; ++y) {
      // On the rows above and below the frame the clamp picks its first or last row, so the four
      // corner pixels are compared with the frame's own corners.
      const int inY = std::clamp(y, f.y, f.y + f.height - 1);
      EXPECT_EQ(pixel(left, y), pixel(f.x, inY)) << f.name << " left border, row " << y;
      EXPECT_EQ(pixel(right - 1, y), pixel(f.x + f.width - 1, inY)) << f.name << " right border, row " << y;
    }
    // The corners were covered by the row loop, so only the frame's own columns remain.
    for (int x = f.x; x < f.x + f.width; ++x) {
      EXPECT_EQ(pixel(x, top), pixel(x, f.y)) << f.name << " top border, column " << x;
      EXPECT_EQ(pixel(x, bottom - 1), pixel(x, f.y + f.height - 1))
          << f.name << " bottom border, column " << x;
    }
  }
}

TEST(BuiltAtlases, SheetsKeepTheirFormOrderAndBorders) {
  for (const auto& files : kAtlasFiles) expectSoundSheet(kResources, files);
  // The texture manager's fixture was packed by the same tool and has frames even before the art does.
  expectSoundSheet(std::filesystem::path(VARNOLO_SOURCE_DIR) / "tests/game/foundation/fixtures/res",
                   atlasFiles(Atlas::Rate));
}

}  // namespace
}  // namespace varnolo::game
