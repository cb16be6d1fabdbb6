/*
 * Writes images to disk and decodes them again, checking pixel values, alpha handling and the
 * rejection of damaged data. The codec takes encoded bytes and returns an optional premultiplied
 * RGBA bitmap, so files pass through readFile() first. Each test works in a directory of its own,
 * removed afterwards.
 */
#include "platform/desktop/sdl_image_codec.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace varnolo::platform::desktop {
namespace {

std::string readFile(const std::filesystem::path& file) {
  // Binary mode keeps the image bytes from being altered by newline translation.
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class SdlImageCodecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so tests of this fixture do not share files.
    dir_ = std::filesystem::temp_directory_path() /
           ("varnolo-codec-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  // Runs after a failed assertion too, so the directory is removed either way.
  void TearDown() override { std::filesystem::remove_all(dir_); }

  SdlImageCodec codec_;
  std::filesystem::path dir_;
};

TEST_F(SdlImageCodecTest, PngRoundTripKeepsPremultipliedPixels) {
  // Opaque, half transparent and fully transparent pixels, premultiplied.
  Bitmap picture(3, 2);
  const std::uint8_t pixels[] = {255, 0,  0,  255, 64, 32, 16,  128, 0,   0,   0,   0,
                                 10,  20, 30, 40,  0,  0,  200, 200, 255, 255, 255, 255};
  picture.pixels.assign(std::begin(pixels), std::end(pixels));
  const auto file = dir_ / "picture.png";
  ASSERT_TRUE(codec_.writePng(picture, file));
  const auto decoded = codec_.decode(readFile(file));
  ASSERT_TRUE(decoded.has_value());
  ASSERT_EQ(decoded->width, 3);
  ASSERT_EQ(decoded->height, 2);
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    // PNG stores straight alpha, so colours are divided on writing and multiplied on reading. For
    // 10 at alpha 40 that is 64 in the file and 10 again after decoding; rounding may cost one
    // step.
    EXPECT_NEAR(decoded->pixels[i], picture.pixels[i], 1) << "byte " << i;
  }
}

TEST_F(SdlImageCodecTest, JpegDecodesOpaque) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 100, 50, 255));
  const auto file = dir_ / "photo.jpg";
  // JPEG is lossy even at quality 95, hence the tolerance of 4 on the colours below.
  ASSERT_EQ(IMG_SaveJPG(surface, file.string().c_str(), 95), 0) << IMG_GetError();
  SDL_FreeSurface(surface);
  const auto decoded = codec_.decode(readFile(file));
  ASSERT_TRUE(decoded.has_value());
  ASSERT_EQ(decoded->width, 8);
  // The pixel at (4, 4), in the middle of the flat 8 by 8 square.
  const std::uint8_t* p = decoded->row(4) + 4 * 4;
  EXPECT_NEAR(p[0], 200, 4);
  EXPECT_NEAR(p[1], 100, 4);
  EXPECT_NEAR(p[2], 50, 4);
  // JPEG carries no alpha, so the decoder has to supply exactly 255.
  EXPECT_EQ(p[3], 255);
}

TEST_F(SdlImageCodecTest, BrokenFilesAreNoImage) {
  const auto file = dir_ / "whole.png";
  ASSERT_TRUE(codec_.writePng(Bitmap(16, 16), file));
  const std::string whole = readFile(file);
  // No bytes, plain text, a PNG cut after 40 bytes, and a correct 8-byte PNG signature followed by
  // filler. The last shows that a matching signature alone is not enough.
  for (const std::string& bytes : {std::string(), std::string("not a picture at all"), whole.substr(0, 40),
                                   whole.substr(0, 8) + std::string(64, '\x7f')}) {
    EXPECT_FALSE(codec_.decode(bytes).has_value()) << bytes.size() << " bytes";
  }
  // A bitmap without pixels is refused with false, not written as an empty image.
  EXPECT_FALSE(codec_.writePng(Bitmap(), dir_ / "empty.png"));
}

}  // namespace
}  // namespace varnolo::platform::desktop
