/*
 * Reads steady and system time as fractional milliseconds. Each counts from its own epoch, so the
 * two must not be compared; wall time can jump when the system time is set.
 */
#pragma once

#include <chrono>

#include "platform/clock.hpp"

namespace varnolo::platform {

// The machine's clocks.
class SystemClock final : public Clock {
 public:
  [[nodiscard]] double monotonicMs() const override {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  [[nodiscard]] double wallMs() const override {
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
};

}  // namespace varnolo::platform
