/*
 * Checks TCP probes on loopback: whether a port listens, what happens when a connection hangs, and
 * that a cancelled probe stays silent. Each test hands probe() a callback and then pumps the
 * network object until the callback has run. Where silence or a single answer is the claim,
 * pumping goes on for a quiet span afterwards.
 */
#include "platform/desktop/desktop_network.hpp"

#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <optional>
#include <vector>

#include "platform/desktop/pump.hpp"

namespace varnolo::platform::desktop {
namespace {

using namespace std::chrono_literals;

constexpr const char* kLoopback = "127.0.0.1";
constexpr long kProbeTimeoutMs = 1000;
constexpr auto kQuietSpan = 100ms;

// A port that listens; the kernel completes connections without anyone accepting them.
struct Listener {
  // Must stay ahead of the acceptor, whose initializer uses it.
  boost::asio::io_context io;
  // Port 0 lets the kernel pick a free port, which port() then reads back.
  boost::asio::ip::tcp::acceptor acceptor{io, {boost::asio::ip::make_address(kLoopback), 0}};
  [[nodiscard]] std::uint16_t port() const { return acceptor.local_endpoint().port(); }
};

std::uint16_t closedPort() {
  // The temporary listener lives until its port has been read and closes as the statement ends, so
  // nothing listens there afterwards.
  return Listener{}.port();
}

TEST(DesktopNetwork, ProbeAnswersFromPollWhetherAPortListens) {
  const Listener listening;
  const std::vector<std::pair<std::uint16_t, bool>> cases{{listening.port(), true}, {closedPort(), false}};
  for (const auto& [port, reachable] : cases) {
    SCOPED_TRACE(port);
    DesktopNetwork network(TlsOptions{});
    std::optional<bool> answer;
    int answers = 0;
    network.probe(kLoopback, port, kProbeTimeoutMs, [&](bool r) {
      answer = r;
      ++answers;
    });
    // The answer must not come from inside probe() itself.
    EXPECT_FALSE(answer.has_value());
    ASSERT_TRUE(pumpUntil([&] { return answer.has_value(); }, network));
    EXPECT_EQ(*answer, reachable);
    pumpFor(kQuietSpan, network);
    EXPECT_EQ(answers, 1);
  }
}

TEST(DesktopNetwork, AProbeThatCannotConnectInTimeAnswersFalse) {
  // With no room in its queue, the listener drops further connection requests, so they hang.
  boost::asio::io_context io;
  boost::asio::ip::tcp::acceptor full(io, {boost::asio::ip::make_address(kLoopback), 0});
  // Shrinks the backlog the constructor set up. On Linux a backlog of 0 still admits one waiting
  // connection, which the socket below takes up.
  full.listen(0);
  boost::asio::ip::tcp::socket queued(io);
  queued.connect(full.local_endpoint());
  constexpr long kShortTimeoutMs = 100;
  DesktopNetwork network(TlsOptions{});
  std::optional<bool> answer;
  const auto started = std::chrono::steady_clock::now();
  network.probe(kLoopback, full.local_endpoint().port(), kShortTimeoutMs, [&](bool r) { answer = r; });
  ASSERT_TRUE(pumpUntil([&] { return answer.has_value(); }, network));
  EXPECT_FALSE(*answer);
  // The lower bound tells a timeout from a quick refusal, which would answer false as well.
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(kShortTimeoutMs));
}

TEST(DesktopNetwork, ACancelledProbeNeverAnswers) {
  const Listener listening;
  DesktopNetwork network(TlsOptions{});
  bool answered = false;
  bool otherAnswered = false;
  const auto id = network.probe(kLoopback, listening.port(), kProbeTimeoutMs, [&](bool) { answered = true; });
  // Serves as a yardstick: started later on the same port, its answer shows that the cancelled
  // probe had time to give one.
  network.probe(kLoopback, listening.port(), kProbeTimeoutMs, [&](bool) { otherAnswered = true; });
  network.cancelProbe(id);
  // Cancelling the same id again must do no harm.
  network.cancelProbe(id);
  ASSERT_TRUE(pumpUntil([&] { return otherAnswered; }, network));
  pumpFor(kQuietSpan, network);
  EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace varnolo::platform::desktop
