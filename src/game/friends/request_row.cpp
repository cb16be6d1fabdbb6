#include "game/friends/request_row.hpp"

namespace varnolo::game {

struct RequestRow::Parts {};

std::shared_ptr<RequestRow> RequestRow::make(const ScreenContext& context, FriendEntry entry,
                                             Callbacks callbacks) {
  return std::make_shared<RequestRow>(context, std::move(entry), std::move(callbacks));
}

RequestRow::RequestRow(const ScreenContext& context, FriendEntry entry, Callbacks callbacks)
    : entry_(std::move(entry)), parts_(std::make_unique<Parts>()) {
  (void)context;
  (void)callbacks;
}

RequestRow::~RequestRow() = default;

engine::Handle<engine::Group> RequestRow::group() const {
  return {};
}
void RequestRow::remove() {}
void RequestRow::accept() {}
void RequestRow::decline() {}
bool RequestRow::waitingForAcceptance() const {
  return false;
}

}  // namespace varnolo::game
