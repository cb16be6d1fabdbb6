#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

#include "faults/network_journey.hpp"
#include "game/foundation/popup.hpp"
#include "game/network/routes.hpp"
#include "game/round/round_scene.hpp"

namespace varnolo {
namespace {

using testing::FaultyNetwork;
using testing::NetworkJourney;
using Device = NetworkJourney::Device;

constexpr std::uint64_t kServerSeed = 5;
constexpr double kQuietSeconds = 60;
// Long enough for the countdown's tick at 20 s, which checks for maintenance.
constexpr double kLongCountdownSeconds = 30;
constexpr double kIntoTheRoundSeconds = testing::kJourneyRoundSeconds + kLongCountdownSeconds + 15;

// How many frames the game sent from operation `from` on that carry a message on `route`.
std::size_t sentOn(const FaultyNetwork& network, std::string_view route, std::size_t from) {
  std::size_t n = 0;
  const auto& ops = network.operations();
  for (std::size_t i = from; i < ops.size(); ++i) {
    if (ops[i].kind != FaultyNetwork::Kind::kSend) continue;
    std::istringstream routes(ops[i].what);
    for (std::string r; routes >> r;) n += r == route ? 1 : 0;
  }
  return n;
}

// A server that keeps its connections, answers every request and heartbeat, and pushes nothing for a minute:
// before the first round (the drawing's link never comes), in the middle of a round, and in the countdown.
// The round waits as it stands, joined, with no second entry and no leaving of the round's channel, and goes
// on when the server does.
TEST(QuietServer, ARoundWaitsJoinedThroughAMinuteWithoutAPush) {
  struct Moment {
    std::string_view name;
    std::function<bool(Device&)> reached;  // none: the server is quiet from its start
  };
  const Moment moments[] = {
      {"before the first round", {}},
      {"while the round is guessed", [](Device& a) { return NetworkJourney::guessing(a); }},
      {"in the countdown",
       [](Device& a) { return a.round() != nullptr && a.round()->countdownSeconds().value_or(0) > 0; }},
  };
  for (const Moment& moment : moments) {
    SCOPED_TRACE(moment.name);
    NetworkJourney run(kServerSeed, kLongCountdownSeconds);
    std::size_t pushes = 0;
    run.network.onMessage = [&pushes](FaultyNetwork::Message& m) { pushes += m.push ? 1 : 0; };
    if (!moment.reached) run.server().rules().holdRound(true);
    Device& a = run.start();
    std::string why;
    ASSERT_TRUE(run.tryPlay(a, "wait Playup\nsleep 800\ntap Playup\nsleep 2000\n", why)) << why;
    if (moment.reached) {
      ASSERT_TRUE(run.runUntil([&] { return moment.reached(a); }, kIntoTheRoundSeconds));
      run.server().rules().holdRound(true);
    }
    const auto* scene = a.round();
    ASSERT_NE(scene, nullptr);
    const std::size_t from = run.network.operations().size();
    const std::size_t pushesBefore = pushes;

    run.runUntil([] { return false; }, kQuietSeconds);
    EXPECT_EQ(pushes, pushesBefore) << "the server was to say nothing";
    EXPECT_EQ(a.round(), scene);
    EXPECT_TRUE(a.game->link()->facade().isConnected());
    EXPECT_EQ(sentOn(run.network, game::routes::kEntry, from), 0u);
    EXPECT_EQ(sentOn(run.network, game::routes::kRemoveFromChannel, from), 0u);
    if (!moment.reached) {
      EXPECT_GE(sentOn(run.network, game::routes::kTakeDrawingData, from),
                static_cast<std::size_t>(kQuietSeconds * 1000 / game::RoundScene::kDrawingRetryMs) - 1)
          << "a reply without a link is asked again every 3 s";
    }

    run.server().rules().holdRound(false);
    EXPECT_TRUE(run.runUntil([&] { return NetworkJourney::guessing(a); }, kIntoTheRoundSeconds));
    EXPECT_EQ(a.round(), scene);
    EXPECT_EQ(sentOn(run.network, game::routes::kEntry, from), 0u);
  }
}

// The maintenance check of the countdown finds the server under maintenance: the notice shows and stays, with
// the round torn down to its connection and nothing rebuilt behind it, until the player leaves by its button.
TEST(QuietServer, AMaintenanceNoticeOfTheCountdownStaysUntilThePlayerLeaves) {
  NetworkJourney run(kServerSeed, kLongCountdownSeconds);
  Device& a = run.start();
  std::string why;
  ASSERT_TRUE(run.tryPlay(a, "wait Playup\nsleep 800\ntap Playup\nwait timerbase\n", why)) << why;
  // Nothing reads the status file again before the countdown's check.
  ASSERT_TRUE(run.runUntil([&] { return NetworkJourney::guessing(a); }, kIntoTheRoundSeconds));
  run.server().setStatus({.maintenance = true});
  game::Popup& notice = *a.game->game().popup();
  ASSERT_TRUE(run.runUntil([&] { return notice.isShowing(); },
                           testing::kJourneyRoundSeconds + kLongCountdownSeconds));
  ASSERT_TRUE(a.round() != nullptr && a.round()->ui().isLeaderBoard);
  ASSERT_TRUE(NetworkJourney::shows(a, "Under Maintenance!"));
  const auto* scene = a.round();
  const std::size_t from = run.network.operations().size();

  EXPECT_FALSE(run.runUntil([&] { return !notice.isShowing(); }, kQuietSeconds)) << "the notice went";
  EXPECT_TRUE(NetworkJourney::shows(a, "Under Maintenance!"));
  EXPECT_EQ(a.round(), scene);
  EXPECT_FALSE(a.game->link()->facade().isConnected());
  EXPECT_EQ(sentOn(run.network, game::routes::kEntry, from), 0u);

  ASSERT_TRUE(run.tryPlay(a, "tap okayup\nsleep 500\n", why)) << why;
  EXPECT_EQ(a.game->systemUi_.exits, 1);
}

}  // namespace
}  // namespace varnolo
