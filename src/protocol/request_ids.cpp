#include "protocol/request_ids.hpp"

namespace varnolo::protocol {
namespace {

int after(int id) {
  return id >= RequestIds::kLast ? RequestIds::kFirst : id + 1;
}

}  // namespace

int RequestIds::acquire() {
  int id = after(last_);
  // With every id waiting the loop goes once round and ends where it started, on the next id in turn.
  for (int tries = kFirst; tries <= kLast && waiting(id); ++tries) id = after(id);
  last_ = id;
  ++holders_[static_cast<std::size_t>(id)];
  return id;
}

void RequestIds::release(int id) {
  if (id < kFirst || id > kLast) return;
  auto& holders = holders_[static_cast<std::size_t>(id)];
  if (holders > 0) --holders;
}

bool RequestIds::waiting(int id) const {
  return id >= kFirst && id <= kLast && holders_[static_cast<std::size_t>(id)] > 0;
}

std::unique_ptr<RequestIds> makeRequestIds() {
  return std::make_unique<RequestIds>();
}

}  // namespace varnolo::protocol
