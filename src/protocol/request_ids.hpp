#pragma once

#include <array>
#include <cstdint>

#include "protocol/client.hpp"

namespace varnolo::protocol {

// The ids of requests for the whole run, shared by every client object: 1 to 126 in turn, since the server's
// single id byte is read as 127 ids and the client keeps clear of the last. An id whose reply is still
// awaited is passed over while a free one exists.
class RequestIds {
 public:
  static constexpr int kFirst = 1;
  static constexpr int kLast = 126;

  // The next id in turn, marked as waiting. When every id waits, the next one in turn is issued again, and
  // whoever held it stops waiting for it.
  [[nodiscard]] int acquire();
  // The reply came, or will never come.
  void release(int id);
  [[nodiscard]] bool waiting(int id) const;

 private:
  int last_ = 0;
  // How many holders wait on each id; more than one only once every id waited.
  std::array<std::uint16_t, kLast + 1> holders_{};
};

}  // namespace varnolo::protocol
