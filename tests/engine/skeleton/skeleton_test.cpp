/*
 * Reads small skeletons from JSON and a text atlas, poses them, and compares bones and slot images
 * with values worked out by hand. Data flows from the reader into shared skeleton data, from there
 * into a `Skeleton`, and an animation or animation state then writes to its bones and slots.
 * `updateWorldTransform` has to follow any change of pose before world positions or images are
 * read. The last tests feed broken skeletons and atlases to the readers and expect errors.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/skeleton/animation.hpp"
#include "engine/skeleton/animation_state.hpp"
#include "engine/skeleton/skeleton_json.hpp"

namespace varnolo::engine::skeleton {
namespace {

constexpr float kTolerance = 1e-3f;

// The first line names the page; each further line gives a name, x, y, width, height and, for
// "hand", a pivot. The texture is null, as no test here draws.
Atlas testAtlas() {
  return {parseAtlas("page.png\nbody 0 0 40 20\nhand 40 0 10 10 0 5\nstar 50 0 8 8\n"), nullptr};
}

// A root, an arm on it, a hand at the end of the arm; rotations and moves keyed on the arm.
std::string skeletonJson(const std::string& animations) {
  // In the setup pose the arm sits at x 10 and the hand at 10 + 20 = 30. Slots are numbered as
  // listed: 0 body, 1 hand, 2 star, and the star starts with no attachment. `animations` is pasted
  // in as it stands, so it must be a complete JSON object.
  return R"({
    "bones": [ { "name": "root" },
               { "name": "arm", "parent": "root", "x": 10, "y": 0 },
               { "name": "hand", "parent": "arm", "x": 20, "y": 0, "length": 5 } ],
    "slots": [ { "name": "body", "bone": "root", "attachment": "body" },
               { "name": "hand", "bone": "hand", "attachment": "hand", "color": "ff000080" },
               { "name": "star", "bone": "root" } ],
    "animations": )" +
         animations + "}";
}

std::shared_ptr<const SkeletonData> read(const std::string& animations, float scale = 1) {
  return readSkeletonData(skeletonJson(animations), testAtlas(), scale);
}

// The curve is raw JSON: a named curve must bring its own quotes, while a Bezier is an array. It
// belongs to the first key and shapes the way from 0 to 100 degrees.
std::string rotateArm(const std::string& curve) {
  return R"({ "turn": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": 0, "curve": )" + curve +
         R"( }, { "time": 1, "angle": 100 } ] } } } })";
}

TEST(SkeletonKeyframes, InterpolateByCurveBetweenKeys) {
  struct Case {
    const char* curve;
    float time;
    float angle;
  };
  // [1/3, 0, 2/3, 0] keeps time linear and makes the value the cube of it.
  const Case cases[] = {{R"("linear")", 0.25f, 25},
                        {R"("linear")", 0.5f, 50},
                        {R"("stepped")", 0.5f, 0},
                        {R"("stepped")", 0.999f, 0},
                        {R"("stepped")", 1.0f, 100},
                        {"[0.3333333, 0, 0.6666667, 0]", 0.5f, 12.5f},
                        {"[0.3333333, 0, 0.6666667, 0]", 0.8f, 51.2f}};
  // Stepped holds 0 right up to the second key and jumps to 100 at time 1. For the Bezier, 0.5
  // cubed is 0.125, giving 12.5 degrees, and 0.8 cubed is 0.512, giving 51.2.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.curve) + " at " + std::to_string(c.time));
    const auto data = read(rotateArm(c.curve));
    // A new skeleton for each case, so no pose carries over from the one before.
    Skeleton skeleton(data);
    const Animation* turn = data->findAnimation("turn");
    ASSERT_NE(turn, nullptr);
    applyAnimation(*turn, skeleton, c.time);
    EXPECT_NEAR(skeleton.findBone("arm")->rotation, c.angle, 0.01f);
  }
}

TEST(SkeletonKeyframes, TranslateScaleAndColourAreRelativeToTheSetupPose) {
  const auto data = read(R"({ "move": {
      "bones": { "arm": { "translate": [ { "time": 0, "x": 0, "y": 0 }, { "time": 2, "x": 10, "y": -20 } ],
                          "scale": [ { "time": 0, "x": 1, "y": 1 }, { "time": 2, "x": 3, "y": 2 } ] } },
      "slots": { "hand": { "color": [ { "time": 0, "color": "000000ff" }, { "time": 2, "color": "ffffff00" } ] } } } })");
  Skeleton skeleton(data);
  // Time 1 is halfway between the keys. The translation (5, -10) is added to the arm's setup (10,
  // 0), and the scale is halfway from (1, 1) to (3, 2).
  applyAnimation(*data->findAnimation("move"), skeleton, 1);
  const Bone& arm = *skeleton.findBone("arm");
  EXPECT_NEAR(arm.x, 15, kTolerance);
  EXPECT_NEAR(arm.y, -10, kTolerance);
  EXPECT_NEAR(arm.scaleX, 2, kTolerance);
  EXPECT_NEAR(arm.scaleY, 1.5f, kTolerance);
  const Color c = skeleton.findSlot("hand")->color;
  EXPECT_NEAR(c.r, 0.5f, 0.01f);
  // The slot's setup alpha is 128/255. A result of 0.5 shows that the keyed colour replaces the
  // setup colour; multiplying the two would give about 0.25.
  EXPECT_NEAR(c.a, 0.5f, 0.01f);
  // The duration comes from the last key.
  EXPECT_FLOAT_EQ(data->findAnimation("move")->duration, 2);
}

TEST(SkeletonWorld, ParentRotationMovesTheChildAndTheFlipTurnsUpIntoScreenUp) {
  const auto data = read("{}");
  Skeleton skeleton(data);
  skeleton.findBone("arm")->rotation = 90;  // anticlockwise: the hand now points up
  // Setting a bone's rotation changes only its local pose; world positions follow here. The hand
  // lies 20 along an arm that starts at (10, 0) and now points up, hence (10, 20).
  skeleton.updateWorldTransform();
  const Vec2 hand = skeleton.findBone("hand")->worldPosition();
  EXPECT_NEAR(hand.x, 10, kTolerance);
  EXPECT_NEAR(hand.y, 20, kTolerance);

  // Slot 1 is the hand. The strong reference keeps its image at hand across the flip below.
  auto image = skeleton.slotImage(1).lock();
  ASSERT_TRUE(image);
  EXPECT_NEAR(image->y(), 20, kTolerance);
  skeleton.setFlipY(true);
  skeleton.updateWorldTransform();
  // Up in the data is towards smaller y on the screen, and the anticlockwise turn stays anticlockwise.
  EXPECT_NEAR(image->x(), 10, kTolerance);
  EXPECT_NEAR(image->y(), -20, kTolerance);
  // With y growing downwards, a turn that looks anticlockwise has a negative angle.
  EXPECT_NEAR(image->rotation(), -90, kTolerance);
  // The hand's pivot (0, 5) of its 10 x 10 picture sits on the bone.
  EXPECT_FLOAT_EQ(image->anchor().x, 0);
  EXPECT_FLOAT_EQ(image->anchor().y, 0.5f);
  EXPECT_NEAR(image->alpha(), 128.f / 255, 0.01f);
  EXPECT_EQ(image->label(), "hand");
}

TEST(SkeletonWorld, ScaleMultipliesPositionsAndPictureSizes) {
  const auto data = read("{}", 0.5f);
  Skeleton skeleton(data);
  // (10 + 20) * 0.5 = 15. No update is called first: a new skeleton already has its world
  // positions. The body's 40 x 20 picture shrinks to 20 x 10 in the same way.
  EXPECT_NEAR(skeleton.findBone("hand")->worldPosition().x, 15, kTolerance);
  EXPECT_FLOAT_EQ(skeleton.slotImage(0)->width(), 20);
  EXPECT_FLOAT_EQ(skeleton.slotImage(0)->height(), 10);
  skeleton.setPosition(300, 200);
  EXPECT_FLOAT_EQ(skeleton.group()->x(), 300);
}

TEST(SkeletonSlots, AttachmentKeysShowAndHideTheSlotImages) {
  const auto data = read(R"({ "swap": { "slots": {
      "star": { "attachment": [ { "time": 0.5, "name": "star" }, { "time": 1, "name": null } ] },
      "body": { "attachment": [ { "time": 0.5, "name": "hand" } ] } } } })");
  Skeleton skeleton(data);
  const auto star = skeleton.slotImage(2);
  const auto body = skeleton.slotImage(0);
  EXPECT_FALSE(star->visible());
  // All three slots have an image in the group, the star's hidden one included, so showing it
  // later adds nothing.
  EXPECT_EQ(skeleton.group()->count(), 3u);

  const Animation& swap = *data->findAnimation("swap");
  struct Case {
    float time;
    bool starShown;
    const char* bodyLabel;
  };
  // At 0.25 no key has been reached, so the setup attachments stand. At 0.75 the keys of 0.5 still
  // hold. At 1.0 the null name hides the star, while the body, with no further key, keeps "hand".
  for (const Case c : {Case{0.25f, false, "body"}, Case{0.5f, true, "hand"}, Case{0.75f, true, "hand"},
                       Case{1.0f, false, "hand"}}) {
    SCOPED_TRACE(c.time);
    // Applying an animation writes over the current pose, so each case goes back to the setup
    // first and depends on no earlier one.
    skeleton.setToSetupPose();
    applyAnimation(swap, skeleton, c.time);
    skeleton.updateWorldTransform();
    EXPECT_EQ(star->visible(), c.starShown);
    EXPECT_EQ(body->label(), c.bodyLabel);
  }
  EXPECT_FLOAT_EQ(body->width(), 10);  // the swapped picture brings its own size
}

class AnimationStateTest : public ::testing::Test {
 protected:
  // "up" holds the arm at 90, "down" at -90, "turn" goes from 0 to 100 in a second.
  std::shared_ptr<const SkeletonData> data = read(R"({
      "up": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": 90 }, { "time": 1, "angle": 90 } ] } } },
      "down": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": -90 }, { "time": 1, "angle": -90 } ] },
                                  "hand": { "translate": [ { "time": 0, "x": 10, "y": 0 } ] } } },
      "turn": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 100 } ] } } } })");
  // Members are built in the order they are declared: `data` must stay above `skeleton` and
  // `state`, which are made from it.
  Skeleton skeleton{data};
  AnimationState state{std::make_shared<AnimationStateData>(data)};

  // Runs one frame in the order a caller must keep: advance the time, write the pose, then compute
  // the world. Time adds up over calls, and the pose is not reset in between.
  float armAfter(float seconds) {
    state.update(seconds);
    state.apply(skeleton);
    skeleton.updateWorldTransform();
    return skeleton.findBone("arm")->rotation;
  }
};

// With no animation set, `apply` returns false and leaves a rotation set by hand as it was.
TEST_F(AnimationStateTest, NothingPlaysUntilAnAnimationIsSet) {
  skeleton.findBone("arm")->rotation = 33;
  state.update(5);
  EXPECT_FALSE(state.apply(skeleton));
  EXPECT_FLOAT_EQ(skeleton.findBone("arm")->rotation, 33);
}

TEST_F(AnimationStateTest, LoopingWrapsAndOnceHoldsTheLastPose) {
  state.setAnimation(0, "turn", true);
  // 1.25 s into a one second loop is 0.25 s, or 25 degrees. One more second lands on the same
  // place.
  EXPECT_NEAR(armAfter(1.25f), 25, 0.01f);
  EXPECT_NEAR(armAfter(1.0f), 25, 0.01f);

  AnimationState once{std::make_shared<AnimationStateData>(data)};
  once.setAnimation(0, "turn", false);
  once.update(1.25f);
  once.apply(skeleton);
  EXPECT_NEAR(skeleton.findBone("arm")->rotation, 100, 0.01f);
  // 4.25 s in all, far past the end, and the last key still holds.
  once.update(3);
  once.apply(skeleton);
  EXPECT_NEAR(skeleton.findBone("arm")->rotation, 100, 0.01f);
}

TEST_F(AnimationStateTest, TimeScaleSpeedsTheTrackUp) {
  state.setTimeScale(2);
  state.setAnimation(0, "turn", false);
  // 0.25 s at double speed is 0.5 s of the animation, halfway to 100.
  EXPECT_NEAR(armAfter(0.25f), 50, 0.01f);
}

TEST_F(AnimationStateTest, HalfwayThroughTheMixTheBoneLiesHalfwayBetweenThePoses) {
  EXPECT_FLOAT_EQ(state.data().defaultMix(), 0.2f);
  state.setAnimation(0, "up", true);
  EXPECT_NEAR(armAfter(0.5f), 90, kTolerance);
  state.setAnimation(0, "down", true);
  // 90 to -90 the short way is ambiguous; 0 is where both ways meet.
  EXPECT_NEAR(armAfter(0.1f), 0, kTolerance);
  EXPECT_NEAR(skeleton.findBone("hand")->x, 25, kTolerance);  // "up" leaves the hand at setup, 20
  // 0.15 s is three quarters of the mix: 90 - 0.75 * 180 = -45. From 0.2 s on, only "down" counts.
  EXPECT_NEAR(armAfter(0.05f), -45, kTolerance);
  EXPECT_NEAR(armAfter(0.05f), -90, kTolerance);
  EXPECT_NEAR(armAfter(1.0f), -90, kTolerance);
}

TEST_F(AnimationStateTest, TheOldAnimationPlaysOnWhileItFadesTheShortWayRound) {
  state.setAnimation(0, "turn", false);
  armAfter(0.8f);  // 80
  state.setAnimation(0, "up", false);
  // Had "turn" stopped at 80 when it was replaced, the result would be 85.
  EXPECT_NEAR(armAfter(0.1f), 90, kTolerance);  // halfway from turn's 90 (it moved on) to 90

  // Runs well past the mix so that "up" alone is left before the next change.
  armAfter(1);
  state.setAnimation(0, "turn", false);
  armAfter(2);  // held at 100
  state.setAnimation(0, "down", false);
  // From 100 to -90 the short way passes 180; the long way would pass 5.
  EXPECT_NEAR(std::fmod(armAfter(0.1f) + 360, 360.f), 185, kTolerance);
}

TEST_F(AnimationStateTest, PairMixTimesOverrideTheDefault) {
  auto mixes = std::make_shared<AnimationStateData>(data);
  mixes->setMix("up", "down", 1);
  AnimationState slow{mixes};
  slow.setAnimation(0, "up", true);
  slow.update(0.1f);
  slow.setAnimation(0, "down", true);
  slow.update(0.25f);
  slow.apply(skeleton);
  // A quarter of the one second mix: 90 - 0.25 * 180 = 45. Under the default of 0.2 s the arm
  // would already be at -90.
  EXPECT_NEAR(skeleton.findBone("arm")->rotation, 45, kTolerance);
  EXPECT_THROW(mixes->setMix("up", "sideways", 1), std::invalid_argument);
}

TEST_F(AnimationStateTest, ListenersHearStartCompleteInterruptAndEnd) {
  std::vector<std::string> heard;
  // Keeps the bare pointer `what`, which is fine for the string literals passed below but would
  // not be for a temporary string.
  auto note = [&heard](const char* what) {
    return
        [&heard, what](const TrackEntry& e) { heard.push_back(std::string(what) + " " + e.animation->name); };
  };
  state.listeners = {note("start"), note("interrupt"), note("end"), note("complete")};
  state.setAnimation(0, "turn", true);
  // The loop passes its end twice in this one update, yet "complete turn" is heard once.
  state.update(2.5f);
  state.setAnimation(0, "up", false);
  state.update(0.1f);
  // The mix is now 0.3 s old, past its 0.2 s, so "turn" ends. "up" has not run its full second and
  // reports no complete. `apply` is never called: `update` and `setAnimation` send these events by
  // themselves.
  state.update(0.2f);
  EXPECT_EQ(heard, (std::vector<std::string>{"start turn", "complete turn", "interrupt turn", "start up",
                                             "end turn"}));
}

TEST_F(AnimationStateTest, QueuedAnimationStartsWhenTheOneBeforeEnds) {
  state.setAnimation(0, "up", false);
  state.addAnimation(0, "down", false);
  // "up" lasts 1 s. The queued animation starts early by the length of the mix, at 1 - 0.2 = 0.8
  // s, so at 0.7 s "up" is still current.
  state.update(0.7f);
  EXPECT_EQ(state.current()->animation->name, "up");
  state.update(0.2f);  // 0.9: "down" begins its 0.2 s mix 0.8 s in
  EXPECT_EQ(state.current()->animation->name, "down");
  // "down" began at 0.8 s and the time is now 1.1 s: the 0.2 s mix is over and the pose is
  // entirely its own.
  EXPECT_NEAR(armAfter(0.2f), -90, kTolerance);
}

// The state has a single track, number 0. A call that throws leaves nothing playing.
TEST_F(AnimationStateTest, UnknownAnimationsAndTracksThrow) {
  EXPECT_THROW(state.setAnimation(0, "fly", true), std::invalid_argument);
  EXPECT_THROW(state.setAnimation(1, "up", true), std::out_of_range);
  EXPECT_EQ(state.current(), nullptr);
}

TEST(SkeletonReader, BrokenInputThrowsNamingTheFault) {
  // `mentions` is a part of the message that must appear, so the error has to name the actual
  // fault and not merely be thrown.
  struct Case {
    std::string json;
    const char* mentions;
  };
  const Case cases[] = {
      {"{", "not JSON"},
      {R"({ "bones": [] })", "no bones"},
      {R"({ "bones": [ { "name": "a", "parent": "b" } ] })", "parent"},
      {R"({ "bones": [ { "name": "a" } ], "slots": [ { "name": "s", "bone": "a", "attachment": "nope" } ] })",
       "no region 'nope'"},
      {R"({ "bones": [ { "name": "a" } ], "slots": [ { "name": "s", "bone": "a", "color": "red" } ] })",
       "colour"},
      {R"({ "bones": [ { "name": "a", "x": "1" } ] })", "not a number"},
      {R"({ "bones": [ { "name": "a" } ], "animations": { "x": { "bones": { "a": { "rotate": [
          { "time": 1, "angle": 0 }, { "time": 0.5, "angle": 0 } ] } } } } })",
       "backwards"},
      {R"({ "bones": [ { "name": "a" } ], "animations": { "x": { "bones": { "a": { "rotate": [
          { "time": 0, "angle": 0, "curve": "bouncy" } ] } } } } })",
       "curve"},
      {R"({ "bones": [ { "name": "a" } ], "animations": { "x": { "slots": { "ghost": {} } } } })",
       "no such slot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      (void)readSkeletonData(c.json, testAtlas(), 1);
      // Without this line, input that is wrongly accepted would pass unnoticed. It records a
      // failure and throws nothing, so the handler below does not swallow it.
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
}

TEST(AtlasReader, ReadsRegionsWithOptionalPivotsAndRejectsBrokenLines) {
  // The "#" line and the blank line are skipped, and the page name may contain a space. "dot"
  // gives no pivot and gets the middle of its 16 x 8 picture, (8, 4); "tip" states its own.
  const AtlasLayout layout =
      parseAtlas("# parts of the ring\nring page.png\n\ndot 2 4 16 8\ntip 20 0 10 10 1 9\n");
  EXPECT_EQ(layout.page, "ring page.png");
  ASSERT_EQ(layout.regions.size(), 2u);
  EXPECT_EQ(layout.regions[0].pixels, (Rect{2, 4, 16, 8}));
  EXPECT_EQ(layout.regions[0].pivot, (Vec2{8, 4}));
  EXPECT_EQ(layout.regions[1].pivot, (Vec2{1, 9}));
  // In order: no page at all, a missing height, half a pivot, a width of zero, and a word too
  // many.
  for (const char* broken : {"", "page.png\ndot 1 2 3\n", "page.png\ndot 0 0 4 4 1\n",
                             "page.png\ndot 0 0 0 4\n", "page.png\ndot 0 0 4 4 1 1 extra\n"}) {
    SCOPED_TRACE(broken);
    EXPECT_THROW((void)parseAtlas(broken), std::runtime_error);
  }
}

}  // namespace
}  // namespace varnolo::engine::skeleton
