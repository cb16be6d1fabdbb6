/*
 * Checks how Admob turns the phases reported by the video SDK into answers to requests, with a
 * scripted SDK and without one. Admob hands its listener to FakeSdk at start, and the tests push
 * phases through it by hand: Init leads to a load, showRewarded either shows the loaded video or
 * fails, and Reward, Closed or Failed then settles the pending request. What a request received
 * collects in its own Outcomes, so that answers given twice or to the wrong request show up.
 */
#include "game/account/admob.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/test_game.hpp"

namespace varnolo::game {
namespace {

using Phase = platform::AdEvent::Phase;

// The SDK as the test drives it: it records what it is asked and reports what the test says.
struct FakeSdk final : platform::RewardedVideoSdk {
  void init(const Options& o, std::function<void(const platform::AdEvent&)> l) override {
    options = o;
    listener = std::move(l);
  }
  void load(const LoadOptions& o) override { loads.push_back(o); }
  [[nodiscard]] bool isLoaded() const override { return loaded; }
  void show() override {
    // Showing uses up the video, so a test that wants another one shown has to set loaded again
    // first.
    loaded = false;
    ++shows;
  }
  void hide() override { ++hides; }
  // Runs the listener before returning, so the effects can be checked on the next line. init must
  // have come first, since calling an empty std::function throws.
  void report(Phase phase) { listener(platform::AdEvent{phase}); }

  Options options;
  std::function<void(const platform::AdEvent&)> listener;
  std::vector<LoadOptions> loads;
  bool loaded = false;
  int shows = 0;
  int hides = 0;
};

// What the callbacks of each request received.
struct Outcomes {
  Admob::Success success() {
    // The callback keeps a pointer to this object, which therefore has to stay in place until the
    // request is settled.
    return [this](std::optional<bool> rewarded) { successes.push_back(rewarded); };
  }
  Admob::Failure failure() {
    return [this] { ++failures; };
  }
  std::vector<std::optional<bool>> successes;
  int failures = 0;
};

class AdmobTest : public ::testing::Test {
 protected:
  explicit AdmobTest(Platform platform = Platform::Android) {
    ::varnolo::testing::TestGame::Options options;
    options.settings.platform = platform;
    options.settings.admobAppIdAndroid = "app-android";
    options.settings.admobAppIdIos = "app-ios";
    options.settings.admobRewardedUnitAndroid = "unit-android";
    options.settings.admobRewardedUnitIos = "unit-ios";
    options.ads = &sdk_;
    game_ = std::make_unique<::varnolo::testing::TestGame>(std::move(options));
  }
  [[nodiscard]] Admob& admob() const { return *game_->game().admob(); }
  // The SDK started and has a video ready.
  void ready() {
    sdk_.report(Phase::Init);
    // Set before the report, so that isLoaded() already agrees if the listener asks. The load that
    // Init caused stays counted, so tests using ready() start from one load.
    sdk_.loaded = true;
    sdk_.report(Phase::Loaded);
  }

  FakeSdk sdk_;  // outlives the game, as a device does
  std::unique_ptr<::varnolo::testing::TestGame> game_;
  Outcomes first_;
  Outcomes second_;
};

TEST_F(AdmobTest, StartsTheSdkAtOnceAndLoadsOnceItIsUp) {
  EXPECT_EQ(sdk_.options.appId, "app-android");
  EXPECT_FALSE(sdk_.options.testMode);
  EXPECT_TRUE(sdk_.loads.empty());
  sdk_.report(Phase::Init);
  ASSERT_EQ(sdk_.loads.size(), 1U);
  EXPECT_EQ(sdk_.loads[0].adUnitId, "unit-android");
  EXPECT_FALSE(sdk_.loads[0].childSafe);
  sdk_.report(Phase::Failed);  // a failed load at start, with nothing pending
  admob().hide();
  EXPECT_EQ(sdk_.hides, 1);
}

class AdmobOnIosTest : public AdmobTest {
 protected:
  AdmobOnIosTest() : AdmobTest(Platform::Ios) {}
};

TEST_F(AdmobOnIosTest, UsesTheIosIdsAndAsksForChildSafeAds) {
  EXPECT_EQ(sdk_.options.appId, "app-ios");
  sdk_.report(Phase::Init);
  admob().showRewarded(first_.success(), first_.failure());  // none loaded: a load of its own
  // One load follows from Init and one from the request, which found isLoaded() false.
  ASSERT_EQ(sdk_.loads.size(), 2U);
  for (const auto& load : sdk_.loads) {
    EXPECT_EQ(load.adUnitId, "unit-ios");
    EXPECT_TRUE(load.childSafe);
  }
}

TEST_F(AdmobTest, AWatchedVideoPaysOnceAndTheNextOneLoads) {
  ready();
  admob().showRewarded(first_.success(), first_.failure());
  EXPECT_EQ(sdk_.shows, 1);
  EXPECT_TRUE(first_.successes.empty());
  sdk_.report(Phase::Reward);
  sdk_.report(Phase::Closed);  // finds nothing pending
  sdk_.report(Phase::Failed);
  EXPECT_EQ(first_.successes, std::vector<std::optional<bool>>{true});
  EXPECT_EQ(first_.failures, 0);
  EXPECT_EQ(sdk_.loads.size(), 2U) << "the reward loads the next video";
}

TEST_F(AdmobTest, AVideoClosedEarlyIsNotReplacedUntilTheNextRequestFindsNone) {
  ready();
  admob().showRewarded(first_.success(), first_.failure());
  sdk_.report(Phase::Closed);
  EXPECT_EQ(first_.successes, std::vector<std::optional<bool>>{std::nullopt});
  EXPECT_EQ(sdk_.loads.size(), 1U);

  // show() has cleared loaded, so this request finds no video: it fails before a further report
  // and starts the second load.
  admob().showRewarded(second_.success(), second_.failure());
  EXPECT_EQ(second_.failures, 1) << "at once";
  EXPECT_EQ(sdk_.shows, 1);
  EXPECT_EQ(sdk_.loads.size(), 2U);
  sdk_.report(Phase::Failed);  // nothing pending any more
  EXPECT_EQ(second_.failures, 1);

  Outcomes third;
  sdk_.loaded = true;
  admob().showRewarded(third.success(), third.failure());
  EXPECT_EQ(sdk_.shows, 2);
  sdk_.report(Phase::Failed);
  EXPECT_EQ(third.failures, 1);
  EXPECT_TRUE(third.successes.empty());
}

TEST_F(AdmobTest, ALaterRequestTakesOverTheCallbacks) {
  ready();
  admob().showRewarded(first_.success(), first_.failure());
  // Without this the second request would find no video and fail, instead of replacing the first
  // one's callbacks.
  sdk_.loaded = true;
  admob().showRewarded(second_.success(), second_.failure());
  sdk_.report(Phase::Reward);
  EXPECT_TRUE(first_.successes.empty());
  EXPECT_EQ(first_.failures, 0);
  EXPECT_EQ(second_.successes, std::vector<std::optional<bool>>{true});
}

TEST_F(AdmobTest, ACallbackMayAskForTheNextVideo) {
  ready();
  Outcomes again;
  // The request is made while Reward is still being handled. Pending callbacks cleared after the
  // call, not before it, would take the new ones with them, and Closed would then reach nobody.
  admob().showRewarded(
      [&](std::optional<bool>) {
        sdk_.loaded = true;
        admob().showRewarded(again.success(), again.failure());
      },
      first_.failure());
  sdk_.report(Phase::Reward);
  EXPECT_EQ(sdk_.shows, 2);
  sdk_.report(Phase::Closed);
  EXPECT_EQ(again.successes, std::vector<std::optional<bool>>{std::nullopt}) << "its own callbacks were kept";
}

TEST(AdmobWithoutSdkTest, EveryRequestFailsAtOnce) {
  ::varnolo::testing::TestGame game({});
  Outcomes outcomes;
  // The object exists even without an SDK, so a request gets its failure callback rather than
  // meeting a null pointer.
  ASSERT_NE(game.game().admob(), nullptr);
  game.game().admob()->showRewarded(outcomes.success(), outcomes.failure());
  game.game().admob()->hide();
  EXPECT_EQ(outcomes.failures, 1);
  EXPECT_TRUE(outcomes.successes.empty());
}

}  // namespace
}  // namespace varnolo::game
