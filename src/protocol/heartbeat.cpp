#include "protocol/heartbeat.hpp"

#include <cmath>

namespace varnolo::protocol {
namespace {

constexpr double kMsPerSecond = 1000;
// A deadline closer than this to now is checked again a little later rather than failed.
constexpr double kGapThresholdMs = 1000;
constexpr double kSysTimeoutBeats = 3;
constexpr double kUserTimeoutBeats = 5;

const nlohmann::json* number(const nlohmann::json& record, std::string_view key) {
  if (!record.is_object()) return nullptr;
  const auto it = record.find(key);
  return it != record.end() && it->is_number() ? &*it : nullptr;
}

}  // namespace

Heartbeat::Heartbeat(engine::Scheduler& scheduler, engine::Transitions& transitions,
                     std::function<void()> send, std::function<void()> timedOut)
    : scope_(scheduler, transitions), send_(std::move(send)), timedOut_(std::move(timedOut)) {}

void Heartbeat::readValues(const nlohmann::json& reply) {
  if (!reply.is_object()) return;
  const auto sys = reply.find("sys");
  if (sys != reply.end()) {
    if (const auto* beat = number(*sys, "heartbeat")) {
      interval_ = beat->get<double>();
      const auto* timeout = number(*sys, "timeout");
      timeout_ = timeout != nullptr ? timeout->get<double>() : kSysTimeoutBeats * interval_;
    }
  }
  const auto user = reply.find("user");
  if (user != reply.end()) {
    if (const auto* beat = number(*user, "heartbeat")) {
      interval_ = beat->get<double>();
      const auto* timeout = number(*user, "timeout");
      timeout_ = timeout != nullptr ? timeout->get<double>() : kUserTimeoutBeats * interval_;
    }
  }
}

void Heartbeat::onServerHeartbeat(const RouteDictionary& stored) {
  if (!valuesRead_) {
    valuesRead_ = true;
    readValues(stored.reply());
  }
  if (interval_ == 0 || scope_.pending(sendTask_)) return;
  scope_.cancel(checkTask_);
  sendTask_ = scope_.after(interval_ * kMsPerSecond, [this] { beat(); });
}

void Heartbeat::beat() {
  sendTask_ = {};
  send_();
  deadlineMs_ = scope_.nowMs() + timeout_ * kMsPerSecond;
  checkTask_ = scope_.after(timeout_ * kMsPerSecond, [this] { check(); });
}

void Heartbeat::check() {
  checkTask_ = {};
  const double gap = std::abs(deadlineMs_ - scope_.nowMs());
  if (gap < kGapThresholdMs) {
    checkTask_ = scope_.after(gap + kGapThresholdMs, [this] { check(); });
    return;
  }
  stop();
  timedOut_();
}

void Heartbeat::onFrame() {
  if (timeout_ != 0) deadlineMs_ = scope_.nowMs() + timeout_ * kMsPerSecond;
}

void Heartbeat::stop() {
  scope_.cancel(sendTask_);
  scope_.cancel(checkTask_);
}

}  // namespace varnolo::protocol
