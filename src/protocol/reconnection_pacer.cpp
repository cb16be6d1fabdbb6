#include "protocol/reconnection_pacer.hpp"

#include <algorithm>

namespace varnolo::protocol {
namespace {

// Asked again within this time of the last run, the request waits for a later one instead.
constexpr double kDeferWithinMs = 1000;
// Within this time of the last run the delay grows as this numerator over the time elapsed.
constexpr double kPacedWithinMs = 20000;
constexpr double kPaceNumerator = 20'000'000;
// A request in the very millisecond of the last run waits as one a millisecond later would.
constexpr double kShortestElapsedMs = 1;

}  // namespace

void ReconnectionPacer::call(std::function<void()> run) {
  if (inProgress_) return;
  const double now = scope_.nowMs();
  const std::optional<double> elapsed = lastRunMs_ ? std::optional(now - *lastRunMs_) : std::nullopt;
  if (elapsed && *elapsed < kDeferWithinMs && !deferred_) {
    deferred_ = std::move(run);
    return;
  }
  delayMs_ =
      elapsed && *elapsed < kPacedWithinMs
          ? std::max(ReconnectionPacer::kBaseDelayMs, kPaceNumerator / std::max(*elapsed, kShortestElapsedMs))
          : ReconnectionPacer::kBaseDelayMs;
  inProgress_ = true;
  scope_.after(delayMs_, [this, run = std::move(run)] {
    inProgress_ = false;
    lastRunMs_ = scope_.nowMs();
    const auto token = scope_.token();
    run();
    // The run may have reset this pacer.
    if (token.expired() || !deferred_) return;
    scope_.after(delayMs_, [this] { runDeferred(); });
  });
}

void ReconnectionPacer::runDeferred() {
  if (!deferred_) return;
  auto run = std::move(deferred_);
  deferred_ = nullptr;
  call(std::move(run));
}

void ReconnectionPacer::reset() {
  scope_.reset();
  lastRunMs_.reset();
  delayMs_ = kBaseDelayMs;
  inProgress_ = false;
  deferred_ = nullptr;
}

}  // namespace varnolo::protocol
