#pragma once

#include <functional>
#include <string_view>

#include "engine/time/scope.hpp"
#include "protocol/route_dictionary.hpp"

namespace varnolo::protocol {

// Keeps a connection alive: answers each server heartbeat after the interval, and fails the connection when
// no heartbeat comes back in time. Intervals and time-outs are in seconds, as the handshake reply gives them.
class Heartbeat {
 public:
  Heartbeat(engine::Scheduler& scheduler, engine::Transitions& transitions, std::function<void()> send,
            std::function<void()> timedOut);

  // A heartbeat from the server. The first one ever read takes the values of the stored reply, once for the
  // life of this object.
  void onServerHeartbeat(const RouteDictionary& stored);
  // Any frame moves the deadline.
  void onFrame();
  // Cancels both timers.
  void stop();

  [[nodiscard]] double intervalSeconds() const { return interval_; }
  [[nodiscard]] double timeoutSeconds() const { return timeout_; }

 private:
  void readValues(const nlohmann::json& reply);
  void beat();
  void check();

  engine::Scope scope_;
  std::function<void()> send_;
  std::function<void()> timedOut_;
  double interval_ = 0;
  double timeout_ = 0;
  double deadlineMs_ = 0;
  bool valuesRead_ = false;
  engine::TaskId sendTask_;
  engine::TaskId checkTask_;
};

}  // namespace varnolo::protocol
