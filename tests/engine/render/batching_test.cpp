#include <gtest/gtest.h>

#include <vector>

#include "engine/display/image.hpp"
#include "support/engine_fixture.hpp"

namespace varnolo::engine {
namespace {

constexpr int kSprites = 1000;
constexpr float kFrame = 32;
constexpr int kFramesPerRow = 8;

using BatchingTest = varnolo::testing::EngineFixture;

TEST_F(BatchingTest, SpritesOfOneAtlasTakeOneDrawAndAnUnchangedFrameIsNotDrawn) {
  const auto atlas = engine().makeTexture(Bitmap(256, 256));
  ASSERT_NE(atlas, nullptr);
  std::vector<Handle<Image>> sprites;
  for (int i = 0; i < kSprites; ++i) {
    // Different frames of the same atlas.
    const Rect frame{static_cast<float>(i % kFramesPerRow) * kFrame,
                     static_cast<float>(i / kFramesPerRow % kFramesPerRow) * kFrame, kFrame, kFrame};
    sprites.push_back(stage().add<Image>(TextureRegion{atlas, frame}, Size{kFrame, kFrame}));
    sprites.back()->setPosition(static_cast<float>(i % 60) * kFrame, static_cast<float>(i / 60) * kFrame);
  }
  ASSERT_TRUE(engine().render());
  EXPECT_EQ(graphics_.stats().drawCalls, 1);
  EXPECT_EQ(graphics_.stats().triangles, kSprites * 2);

  const int framesDrawn = graphics_.frames();
  EXPECT_FALSE(engine().render());
  EXPECT_EQ(graphics_.frames(), framesDrawn);

  // A change makes the frame worth drawing again; a grey sprite in the middle splits the batch in three.
  sprites[kSprites / 2]->setGrayscale(true);
  ASSERT_TRUE(engine().render());
  EXPECT_EQ(graphics_.stats().drawCalls, 3);
  EXPECT_EQ(graphics_.stats().triangles, kSprites * 2);
}

}  // namespace
}  // namespace varnolo::engine
