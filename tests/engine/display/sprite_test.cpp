/*
 * Checks how sprites step through timed frame sequences, stop, switch and let go of their frame
 * listener. The tests move the clock by hand with advance and read the frame number, which counts
 * from 1.
 */
#include <gtest/gtest.h>

#include "engine/display/sprite.hpp"
#include "support/engine_fixture.hpp"

namespace varnolo::engine {
namespace {

class SpriteTest : public testing::EngineFixture {
 protected:
  std::shared_ptr<Sprite> make(int loops) {
    auto texture = std::make_shared<Texture>(graphics_, graphics_.createTexture(Bitmap(40, 10)), 40, 10);
    // The 400 ms cover the whole sequence, so four frames get 100 ms each. A loop count of 0
    // repeats without end.
    SpriteSequence walk{"walk", {}, {"a", "b", "c", "d"}, 400, loops};
    for (int i = 0; i < 4; ++i) walk.frames.push_back({texture, {static_cast<float>(i * 10), 0, 10, 10}});
    SpriteSequence idle{"idle", {walk.frames[0]}, {"idle"}, 100, 0};
    return Sprite::make(engine(), {walk, idle}, {10, 10});
  }
};

TEST_F(SpriteTest, StepsThroughItsFramesOnTheFrameClockAndLoops) {
  auto sprite = make(0);
  stage().insert(sprite);
  sprite->play();
  advance(250);  // 100 ms a frame
  EXPECT_EQ(sprite->frame(), 3);
  EXPECT_EQ(sprite->label(), "c");
  // 450 ms have now passed: one round of 400 and 50 ms into the first frame.
  advance(200);
  EXPECT_EQ(sprite->frame(), 1);  // round again
  sprite->pause();
  advance(300);
  EXPECT_EQ(sprite->frame(), 1);
}

TEST_F(SpriteTest, CountedSequenceStopsOnItsLastFrameAndSequencesSwitch) {
  auto sprite = make(2);
  stage().insert(sprite);
  sprite->play();
  // Two rounds take 800 ms, so by 1000 the sprite has stopped, and it stays on frame 4 instead of
  // returning to 1.
  advance(1000);
  EXPECT_FALSE(sprite->playing());
  EXPECT_EQ(sprite->frame(), 4);
  sprite->setSequence("idle");
  EXPECT_EQ(sprite->sequence(), "idle");
  EXPECT_EQ(sprite->frame(), 1);
  // An unknown name is ignored and the current sequence stays.
  sprite->setSequence("nonesuch");
  EXPECT_EQ(sprite->sequence(), "idle");
}

TEST_F(SpriteTest, ASpriteMadeLateInTheRunPlaysFromItsFirstFrame) {
  advance(5000);
  auto sprite = make(1);
  stage().insert(sprite);
  sprite->play();
  // Time counts from play. Counted from the engine's start, 5150 ms would be far past the single
  // 400 ms round.
  advance(150);
  EXPECT_TRUE(sprite->playing());
  EXPECT_EQ(sprite->frame(), 2);
}

TEST_F(SpriteTest, RemovedSpriteEndsItsFrameWork) {
  auto sprite = make(0);
  stage().insert(sprite);
  sprite->play();
  std::weak_ptr<Sprite> weak = sprite;
  // Leaves the stage as the sprite's owner, so clearing it must destroy the sprite; a frame
  // listener that held on to it would keep weak alive.
  sprite.reset();
  stage().clear();
  advance(100);
  EXPECT_TRUE(weak.expired());
  EXPECT_FALSE(engine().scheduler().hasFrameListeners());
}

}  // namespace
}  // namespace varnolo::engine
