#pragma once

#include <memory>

namespace varnolo::bench {

// What reading the server's pushes costs, against the bare JSON parse of their bodies in the same run.
class ProtocolBench {
 public:
  ProtocolBench();
  ProtocolBench(const ProtocolBench&) = delete;
  ProtocolBench& operator=(const ProtocolBench&) = delete;
  ~ProtocolBench();

  void registerAll();
  // Prints PASS or FAIL for each limit; returns whether all that ran passed.
  [[nodiscard]] bool verdicts() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace varnolo::bench
