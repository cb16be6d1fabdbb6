/*
 * Drives LocalRewardedVideo through init, load and show with a screen that the test ends by hand.
 * Calls only queue their reports; poll() stands for the next turn and delivers them to the
 * listener, in order. The tests therefore compare the recorded phases before and after a poll, and
 * clear them when only later ones matter.
 */
#include "platform/standin/local_rewarded_video.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace varnolo::platform {
namespace {

using Phase = AdEvent::Phase;

// A video screen that the test ends by hand, as the player would.
struct Screen {
  // The returned function points back at this object, so the Screen must stay in place for as long
  // as a video may be shown on it.
  VideoScreen function() {
    return [this](VideoEnded answer) {
      // The answer is kept, not called, which holds the video in its playing state until the test
      // decides. A later show overwrites it.
      ended = std::move(answer);
      ++plays;
    };
  }
  VideoEnded ended;
  int plays = 0;
};

// `screen` is declared before `video` because the video is built from its function. The Init
// report queued by the constructor stays pending until a test first polls, so loadOne() on a fresh
// fixture delivers both Init and Loaded.
struct LocalRewardedVideoTest : ::testing::Test {
  LocalRewardedVideoTest() {
    video.init({"app-id", false}, [this](const AdEvent& e) { phases.push_back(e.phase); });
  }
  // Starts loading and lets the next turn deliver the video.
  void loadOne() {
    video.load({"unit-id", true});
    video.poll();
  }
  Screen screen;
  LocalRewardedVideo video{screen.function()};
  std::vector<Phase> phases;
};

TEST_F(LocalRewardedVideoTest, EveryReportWaitsForTheNextTurn) {
  EXPECT_TRUE(phases.empty()) << "never inside the call";
  EXPECT_EQ(video.options().appId, "app-id");
  video.poll();
  EXPECT_EQ(phases, std::vector<Phase>{Phase::Init});

  video.load({"unit-id", true});
  EXPECT_FALSE(video.isLoaded());
  EXPECT_EQ(video.lastLoad().adUnitId, "unit-id");
  EXPECT_TRUE(video.lastLoad().childSafe);
  video.poll();
  EXPECT_TRUE(video.isLoaded());
  EXPECT_EQ(phases, (std::vector<Phase>{Phase::Init, Phase::Loaded}));
}

// A finished video yields two reports in one turn, Reward first, so a listener can pay out before
// it reacts to the closing.
TEST_F(LocalRewardedVideoTest, AVideoWatchedToTheEndPaysThenClosesAndIsConsumed) {
  loadOne();
  phases.clear();
  video.show();
  ASSERT_EQ(screen.plays, 1);
  EXPECT_TRUE(video.playing());
  EXPECT_FALSE(video.isLoaded()) << "showing consumes the video";
  screen.ended(true);
  screen.ended(false);  // a second answer is ignored
  EXPECT_TRUE(phases.empty());
  video.poll();
  EXPECT_EQ(phases, (std::vector<Phase>{Phase::Reward, Phase::Closed}));
  EXPECT_FALSE(video.playing());

  phases.clear();
  video.show();
  video.poll();
  EXPECT_EQ(phases, std::vector<Phase>{Phase::Failed}) << "no video is ready until the next load";
  EXPECT_EQ(screen.plays, 1);
}

TEST_F(LocalRewardedVideoTest, AVideoClosedEarlyOnlyCloses) {
  loadOne();
  phases.clear();
  video.show();
  screen.ended(false);
  video.poll();
  EXPECT_EQ(phases, std::vector<Phase>{Phase::Closed});
}

// The first show finds nothing loaded and queues Failed, which the poll in loadOne() delivers
// ahead of Loaded. The second show plays; the next load succeeds during playback, and the third
// show fails without using up that newly loaded video.
TEST_F(LocalRewardedVideoTest, ShowingFailsWithoutAVideoWhileOnePlaysOrWhenToldTo) {
  video.poll();
  phases.clear();
  video.show();  // nothing loaded
  loadOne();
  video.show();
  loadOne();
  video.show();  // one plays already
  video.poll();
  EXPECT_EQ(screen.plays, 1);
  EXPECT_EQ(phases, (std::vector<Phase>{Phase::Failed, Phase::Loaded, Phase::Loaded, Phase::Failed}));
  EXPECT_TRUE(video.isLoaded()) << "a failed show keeps the video";

  // Ends the first video; its reports are cleared, while the second one stays loaded for the
  // checks that follow.
  screen.ended(true);
  video.poll();
  phases.clear();
  video.failNext();
  video.show();
  video.poll();
  EXPECT_EQ(screen.plays, 1);
  EXPECT_TRUE(video.isLoaded());
  // failNext() is armed again before each call because one call uses it up: show, init and load
  // give one Failed each.
  video.failNext();
  video.init({}, [this](const AdEvent& e) { phases.push_back(e.phase); });
  video.failNext();
  video.load({});
  video.poll();
  EXPECT_EQ(phases, (std::vector<Phase>{Phase::Failed, Phase::Failed, Phase::Failed}));
  // The video kept through the failed show and the failed load now plays, bringing the count to 2.
  video.show();
  EXPECT_EQ(screen.plays, 2) << "each failure is for one call only";
}

TEST(LocalRewardedVideoLifetime, AnswersAndReportsOutlivingTheStandInAreDropped) {
  Screen screen;
  std::vector<Phase> phases;
  auto video = std::make_unique<LocalRewardedVideo>(screen.function());
  video->init({}, [&phases](const AdEvent& e) { phases.push_back(e.phase); });
  video->poll();
  video->load({});
  video->poll();
  video->show();
  video.reset();
  screen.ended(true);  // the screen outlived the stand-in
  EXPECT_EQ(phases, (std::vector<Phase>{Phase::Init, Phase::Loaded}));
}

}  // namespace
}  // namespace varnolo::platform
