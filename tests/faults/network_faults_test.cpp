#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "faults/network_journey.hpp"

namespace varnolo {
namespace {

using testing::FaultyNetwork;
using testing::NetworkJourney;
using Fault = FaultyNetwork::Fault;

constexpr std::uint64_t kServerSeed = 5;
// Operations sampled per kind of fault in the short run.
constexpr std::size_t kShortSample = 8;
// Operations past the plain journey's last that the long run tries too (the journey varies by fewer).
constexpr std::size_t kLongRunSpare = 20;

const char* name(Fault f) {
  switch (f) {
    case Fault::kCut:
      return "cut";
    case Fault::kRefuse:
      return "refuse";
    case Fault::kDelay:
      return "delay";
  }
  return "?";
}
const char* name(FaultyNetwork::Kind k) {
  switch (k) {
    case FaultyNetwork::Kind::kConnect:
      return "connect";
    case FaultyNetwork::Kind::kSend:
      return "send";
    case FaultyNetwork::Kind::kReceive:
      return "receive";
    case FaultyNetwork::Kind::kGet:
      return "get";
    case FaultyNetwork::Kind::kDownload:
      return "download";
    case FaultyNetwork::Kind::kProbe:
      return "probe";
  }
  return "?";
}

// The number of operations of the plain journey, which must itself go through.
std::size_t plainOperations() {
  NetworkJourney run(kServerSeed);
  auto& a = run.start();
  const auto out = run.play(a);
  EXPECT_FALSE(out.failedStep) << "the plain journey stopped at " << out.failedStep.value_or("") << ": "
                               << out.why;
  EXPECT_TRUE(run.playable(a));
  return run.network.operations().size();
}

// One journey with `fault` on operation `n`: afterwards the game shows a playable screen and holds it.
void runCase(std::size_t n, Fault fault, const testing::FaultScale& scale) {
  const std::string id = std::string(name(fault)) + ":" + std::to_string(n);
  SCOPED_TRACE("VARNOLO_FAULT_CASE=" + id + " VARNOLO_FAULT_SEED=" + std::to_string(scale.seed));
  NetworkJourney run(kServerSeed);
  run.network.faultAt(n, fault);
  auto& a = run.start();
  const auto out = run.play(a);
  const auto at = run.network.faultedAtMs();
  if (!at) {
    // The run ended before its Nth operation: it was a plain run, and went through as one.
    EXPECT_FALSE(out.failedStep) << out.failedStep.value_or("") << ": " << out.why;
    return;
  }
  const auto op = run.network.operations()[n - 1];
  SCOPED_TRACE(std::string("faulted ") + name(op.kind) + " " + op.what);
  const double left = std::max(at.value() + testing::kRecoverySeconds * 1000 - run.nowMs(), 10000.0) / 1000;
  const bool back = run.steadyWithin(a, left);
  const std::string journey =
      out.failedStep ? "stopped at " + *out.failedStep + ": " + out.why : std::string("went through");
  std::cout << id << " " << name(op.kind) << " " << op.what << ": the journey " << journey
            << (back ? "" : "; NOT playable") << " (" << (run.nowMs() - *at) / 1000
            << " s after the fault)\n";
  EXPECT_TRUE(back) << "no playable screen after the fault; the journey " << journey;
}

void runFault(Fault fault, std::uint64_t salt) {
  const testing::FaultScale scale;
  const testing::Stopwatch watch;
  const std::size_t total = plainOperations();
  ASSERT_GT(total, 20U);
  std::size_t cases = 0;
  // Over real sockets the journey's length differs a little from run to run, so the long run goes on past
  // this run's last operation: whichever process's share an N is, it is run.
  const std::size_t reach = scale.longRun ? total + kLongRunSpare : total;
  for (std::size_t i : scale.sample(reach, kShortSample, salt)) {
    const std::size_t n = i + 1;
    const std::string id = std::string(name(fault)) + ":" + std::to_string(n);
    if (scale.only && *scale.only != id) continue;
    if (scale.longRun && !scale.inShard(n)) continue;
    runCase(n, fault, scale);
    ++cases;
    if (::testing::Test::HasFailure() && !scale.longRun) break;
  }
  std::cout << name(fault) << ": " << total << " operations in the journey, " << cases << " cases ("
            << (scale.longRun ? "every operation" : "seed " + std::to_string(scale.seed)) << ") in "
            << watch.seconds() << " s\n";
}

// The Nth network operation of one whole journey cut, refused or delayed, for a sample of N (every N with
// VARNOLO_LONG=1; one case with VARNOLO_FAULT_CASE=cut:17, as a failure names it; another sample with
// VARNOLO_FAULT_SEED): each time the game comes back to a playable screen, with no error in the loop and
// nothing leaked.
TEST(NetworkFaults, AJourneyWithTheNthOperationCutComesBack) {
  runFault(Fault::kCut, 1);
}
TEST(NetworkFaults, AJourneyWithTheNthOperationRefusedComesBack) {
  runFault(Fault::kRefuse, 2);
}
TEST(NetworkFaults, AJourneyWithTheNthOperationDelayedComesBack) {
  runFault(Fault::kDelay, 3);
}

}  // namespace
}  // namespace varnolo
