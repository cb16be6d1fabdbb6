#pragma once

#include <cstdint>
#include <random>

namespace varnolo::platform {

// The one source of randomness of a game; tests seed it.
class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}
  // A whole number from `low` to `high`, both included.
  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
  double unit() { return std::uniform_real_distribution<double>(0, 1)(engine_); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace varnolo::platform
