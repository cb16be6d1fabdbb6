/*
 * Wraps one platform WebSocket and turns its callbacks into a state and the owner's events.
 * connect() creates the platform socket once and reuses it later; disconnect() closes it and
 * schedules the close event through scope_. clean() is final, as connect() does nothing after it.
 */
#include "protocol/socket.hpp"

namespace varnolo::protocol {

Socket::Socket(platform::Network& network, engine::Scheduler& scheduler, engine::Transitions& transitions,
               Echo echo, SocketEvents events)
    : network_(network), echo_(std::move(echo)), events_(std::move(events)), scope_(scheduler, transitions) {}

void Socket::connect(const Address& address) {
  if (cleaned_ || state_ == State::kOpen) return;
  // The close of the connection that this one replaces belongs to nobody now.
  scope_.cancel(closeReport_);
  if (!socket_) socket_ = network_.makeWebSocket();
  // Set before the connection opens, so that a disconnect() during connecting still reports a
  // close.
  live_ = true;
  socket_->connect(address.host, address.port, address.secure, address.path,
                   {.onOpen =
                        [this] {
                          state_ = State::kOpen;
                          if (events_.onOpen) events_.onOpen();
                        },
                    .onMessage =
                        [this](std::string_view bytes, bool binary) {
                          if (events_.onMessage) events_.onMessage(bytes, binary);
                        },
                    .onClose =
                        [this] {
                          // The event goes last: its handler may call connect() again, and closing
                          // after that would end the new connection.
                          closePlatform();
                          state_ = State::kClosed;
                          if (events_.onClose) events_.onClose();
                        },
                    .onError =
                        [this](const std::string& reason) {
                          closePlatform();
                          state_ = State::kFailed;
                          if (events_.onError) events_.onError(reason);
                        }});
}

void Socket::send(std::string_view bytes) {
  if (!socket_) {
    if (echo_) echo_("Socket : no connection to send on!!");
    return;
  }
  socket_->sendText(bytes);
}

void Socket::disconnect() {
  if (!socket_) return;
  // Read before closePlatform() clears it; a second disconnect() therefore finds nothing live and
  // reports no second close.
  const bool wasLive = live_;
  closePlatform();
  state_ = State::kClosed;
  if (wasLive && !cleaned_ && !scope_.pending(closeReport_)) {
    closeReport_ = scope_.after(0, [this] {
      // Cleared before the handler runs, which may connect or disconnect again.
      closeReport_ = {};
      if (events_.onClose) events_.onClose();
    });
  }
}

void Socket::clean() {
  cleaned_ = true;
  // Drops a close report still waiting from an earlier disconnect().
  scope_.reset();
  closeReport_ = {};
  if (socket_) socket_->close();
  live_ = false;
  state_ = State::kClosed;
}

void Socket::closePlatform() {
  if (socket_) socket_->close();
  live_ = false;
}

}  // namespace varnolo::protocol
