#pragma once

#include <functional>
#include <optional>

#include "engine/time/scope.hpp"

namespace varnolo::protocol {

// Spaces out automatic reconnections: the sooner after the previous run a reconnection is asked for, the
// longer it waits, so that a server that drops every connection at once is not hammered.
class ReconnectionPacer {
 public:
  static constexpr double kBaseDelayMs = 2000;

  ReconnectionPacer(engine::Scheduler& scheduler, engine::Transitions& transitions)
      : scope_(scheduler, transitions) {}

  // Runs `run` after the paced delay. Ignored while a run is scheduled; deferred, and not scheduled, when it
  // comes under a second after the previous run and nothing is deferred yet.
  void call(std::function<void()> run);
  // Forgets every scheduled and deferred run.
  void reset();

  [[nodiscard]] bool scheduled() const { return inProgress_; }
  [[nodiscard]] double delayMs() const { return delayMs_; }

 private:
  void runDeferred();

  engine::Scope scope_;
  std::optional<double> lastRunMs_;
  double delayMs_ = kBaseDelayMs;
  bool inProgress_ = false;
  std::function<void()> deferred_;
};

}  // namespace varnolo::protocol
