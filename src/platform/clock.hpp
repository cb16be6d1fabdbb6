#pragma once

#include <cstdint>

namespace varnolo::platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds on a steady clock since an arbitrary start; never goes back.
  [[nodiscard]] virtual double monotonicMs() const = 0;
  // Milliseconds since the Unix epoch.
  [[nodiscard]] virtual double wallMs() const = 0;
};

// A clock that moves only when told to; tests and journey scripts run on it.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(double wallStartMs = 1.8e12) : wallStart_(wallStartMs) {}
  [[nodiscard]] double monotonicMs() const override { return now_; }
  [[nodiscard]] double wallMs() const override { return wallStart_ + now_; }
  void advance(double ms) { now_ += ms; }

 private:
  double wallStart_;
  double now_ = 0;
};

}  // namespace varnolo::platform
