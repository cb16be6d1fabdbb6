/*
 * Loads the skeleton animations from the resource folder and plays them on the fixture's manual
 * clock. The first tests call loadSkeleton directly and step the returned state themselves, also
 * with files that do not exist. The later ones let a SkeletalAnimation run from the engine's
 * frames and compare its track time with the time that has passed, then stop it and check that
 * nothing stays on the stage or in the scheduler.
 */
#include "game/foundation/skeleton_loader.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "skeleton_fixture.hpp"

namespace varnolo::game {
namespace {

using SkeletonLoaderTest = SkeletonFixture;

// These names have to match the files and the names inside the skeleton data letter for letter,
// odd spellings such as progresscirlce and loadinganimtion2 included.
struct AnimationFiles {
  const char* folder;
  const char* atlas;
  const char* skeleton;
  std::vector<const char*> animations;
};

// Every animation the game plays, where its screens look for it.
const std::vector<AnimationFiles> kAnimations = {
    {"images/progresscircle/", "progresscirlce.atlas", "progresscirlce.json", {"progress"}},
    {"images/animation/", "Hearts.atlas", "Hearts.json", {"Hearts_sent"}},
    {"images/animation/", "Wordguessed.atlas", "Wordguessed.json", {"Guessed"}},
    {"images/animation/", "wordreaveal.atlas", "wordreaveal.json", {"wordreveal"}},
    {"images/Drawing Load Animation/",
     "loadinganimation.atlas",
     "loadinganimation.json",
     {"loadinganimation1", "loadinganimtion2"}},
    {"images/crown/", "crown.atlas", "crown.json", {"crown"}},
    {"images/crown/", "Quill.atlas", "Quill.json", {"quill3"}},
    {"images/rewardAnimation/", "Rewardpopup.atlas", "Rewardpopup.json", {"adreward", "heartreward"}},
};

TEST_F(SkeletonLoaderTest, LoadsEveryAnimationPlacedFlippedAndIdleAndEachOnePlaysThrough) {
  for (const auto& files : kAnimations) {
    SCOPED_TRACE(files.skeleton);
    auto loaded = loadSkeleton(engine_, files.folder, files.atlas, files.skeleton, 100, 200, 0.5f);
    ASSERT_TRUE(loaded.skeleton && loaded.state);
    EXPECT_EQ(loaded.skeleton->group()->position(), (Vec2{100, 200}));
    EXPECT_TRUE(loaded.skeleton->flipY());
    // Loading does not start anything; the caller picks the animation.
    EXPECT_EQ(loaded.state->current(), nullptr);
    EXPECT_FLOAT_EQ(loaded.state->data().defaultMix(), 0.2f);
    for (const char* name : files.animations) {
      SCOPED_TRACE(name);
      loaded.state->setAnimation(0, name, false);
      const float duration = loaded.state->current()->animation->duration;
      EXPECT_GT(duration, 0.3f);
      int visibleMidway = 0;
      // The loop runs half a second past the end, so the steps after the last key are exercised as
      // well.
      for (float t = 0; t < duration + 0.5f; t += 0.1f) {
        // The order matters: update moves the track time, apply poses the bones and slots for that
        // time, and only then can the world transforms be worked out from the pose.
        loaded.state->update(0.1f);
        loaded.state->apply(*loaded.skeleton);
        loaded.skeleton->updateWorldTransform();
        // Steps are 0.1 apart and the window reaches 0.05 to each side, so about one step is
        // sampled. With a duration of 1 s that is t 0.5, when the track already stands at 0.6
        // because update ran first.
        if (std::abs(t - duration / 2) < 0.05f) {
          for (std::size_t i = 0; i < loaded.skeleton->slots().size(); ++i) {
            const auto image = loaded.skeleton->slotImage(i);
            // A slot counts only if it can really be seen: its image is visible, more than a tenth
            // opaque and more than a tenth of its width.
            visibleMidway += image->visible() && image->alpha() > 0.1f && image->xScale() > 0.1f;
          }
        }
      }
      EXPECT_GT(visibleMidway, 0) << "nothing shows halfway through";
    }
  }
}

TEST_F(SkeletonLoaderTest, MissingFilesThrowNamingTheFile) {
  struct Case {
    const char* folder;
    const char* atlas;
    const char* skeleton;
    const char* mentions;
  };
  // In the first case neither file exists and the error names the atlas; in the second the atlas
  // is there, so the error has to name the skeleton file.
  for (const Case& c : {Case{"images/nowhere/", "a.atlas", "a.json", "a.atlas"},
                        Case{"images/crown/", "crown.atlas", "missing.json", "missing.json"}}) {
    try {
      (void)loadSkeleton(engine_, c.folder, c.atlas, c.skeleton, 0, 0, 1);
      ADD_FAILURE() << "no error for " << c.mentions;
    } catch (const std::runtime_error& e) {
      // Only a runtime_error is caught; an exception of another kind leaves the test and fails it.
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
}

SkeletalAnimation::Setup crownSetup() {
  SkeletalAnimation::Setup setup{"images/crown/", "crown.atlas", "crown.json", "crown"};
  setup.x = 50;
  setup.y = 60;
  return setup;
}

TEST_F(SkeletonLoaderTest, TheFirstFrameAdvancesByTheWholeTimeSinceStartUp) {
  // A second passes before the animation exists, and its first frame is still given all of it.
  advance(1000);
  auto parent = engine_.stage().add<engine::Group>().lock();
  auto setup = crownSetup();
  setup.startAtOnce = true;
  setup.loop = true;
  SkeletalAnimation animation(engine_, *parent, setup);
  // With startAtOnce the animation is set during construction, before any frame has run.
  ASSERT_NE(animation.state()->current(), nullptr);
  advance(engine::Engine::kFrameMs);
  EXPECT_NEAR(animation.state()->current()->trackTime, 1.0 + engine::Engine::kFrameMs / 1000, 1e-3);
  advance(engine::Engine::kFrameMs * 3);
  // Only the first frame carries the extra second. The next three add one frame each, so the track
  // stands at 1 s plus four frames.
  EXPECT_NEAR(animation.state()->current()->trackTime, 1.0 + 4 * engine::Engine::kFrameMs / 1000, 1e-3);
}

TEST_F(SkeletonLoaderTest, DoubleSpeedAdvancesTwiceAsFastAndStopRemovesEverything) {
  auto parent = engine_.stage().add<engine::Group>().lock();
  auto setup = crownSetup();
  setup.doubleSpeed = true;
  SkeletalAnimation animation(engine_, *parent, setup);
  EXPECT_EQ(parent->count(), 1u);
  // The skeleton hangs in the animation's own group, so the parent gains a single child.
  EXPECT_EQ(animation.skeleton()->group()->parent(), animation.group().get());
  constexpr double kFrame = engine::Engine::kFrameMs;
  advance(kFrame);
  // Without startAtOnce the start is delayed, and after one frame of 33.3 ms it has not come yet.
  EXPECT_EQ(animation.state()->current(), nullptr);
  advance(
      kFrame);  // the start at 50 ms comes before the frame at 66.7 ms, which plays one frame, counted double
  ASSERT_NE(animation.state()->current(), nullptr);
  EXPECT_NEAR(animation.state()->current()->trackTime, 2 * kFrame / 1000, 1e-4);
  const float before = animation.state()->current()->trackTime;
  advance(15 * kFrame);
  // Fifteen frames of 33.3 ms are half a second, which double speed turns into one second on the
  // track.
  EXPECT_NEAR(animation.state()->current()->trackTime - before, 1.0, 1e-3);

  // The frame listener has to follow the move, since the new object must go on playing and be able
  // to stop it.
  SkeletalAnimation moved = std::move(animation);
  EXPECT_TRUE(moved.playing());
  moved.stop();
  // Stopping twice must do no harm.
  moved.stop();
  EXPECT_EQ(parent->count(), 0u);
  // A listener left behind by either object would show up here and keep being called on later
  // frames.
  EXPECT_FALSE(engine_.scheduler().hasFrameListeners());
  EXPECT_EQ(moved.skeleton(), nullptr);
}

}  // namespace
}  // namespace varnolo::game
