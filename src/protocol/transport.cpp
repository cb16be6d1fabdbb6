/*
 * Opens a socket to a host given directly or found by a gate lookup, and passes the socket's
 * reports to the owner's callbacks. Both routes meet in connectToHost, which checks the address,
 * stores it for onOpen to hand out and starts the socket.
 */
#include "protocol/transport.hpp"

namespace varnolo::protocol {

// The socket's handlers capture this, so the object has to stay at one address. The gate takes
// path_, since the path argument has been moved from by then.
Transport::Transport(platform::Network& network, engine::Scheduler& scheduler,
                     engine::Transitions& transitions, const Echo& echo, std::string path,
                     platform::TlsOptions tls, TransportEvents events)
    : echo_(echo),
      path_(std::move(path)),
      tls_(std::move(tls)),
      events_(std::move(events)),
      socket_(network, scheduler, transitions, echo,
              {.onOpen =
                   [this] {
                     if (echo_) echo_("Transport : processing connection...");
                     if (events_.onOpen) events_.onOpen(address_);
                   },
               .onMessage =
                   [this](std::string_view bytes, bool binary) {
                     if (events_.onMessage) events_.onMessage(bytes, binary);
                   },
               .onClose =
                   [this] {
                     if (events_.onClose) events_.onClose();
                   },
               .onError =
                   [this](const std::string& reason) {
                     if (events_.onError) events_.onError(reason);
                   }}),
      gate_(network, scheduler, transitions, echo, path_) {}

void Transport::connect(const std::string& host, std::uint16_t port, bool secure, bool useGate) {
  // Dropped on the direct route too, or an older lookup's late answer could replace the new
  // connection.
  gate_.cancel();
  if (useGate) {
    gate_.lookUp(host, port, [this, secure](const std::optional<HostAddress>& address) {
      connectToHost(address, secure);
    });
    return;
  }
  connectToHost(HostAddress{host, port}, secure);
}

void Transport::connectToHost(const std::optional<HostAddress>& address, bool secure) {
  // No address, an empty host and port 0 end alike, with address_ and the socket left as they
  // were.
  if (!address || address->host.empty() || address->port == 0) {
    if (echo_) echo_("Transport : host and port not found!!");
    if (events_.onError) events_.onError({});
    return;
  }
  if (echo_) echo_("Transport : connecting to the actual host..");
  // Set before the socket starts, because onOpen reads it.
  address_ = *address;
  socket_.connect({address_.host, address_.port, secure, path_, tls_});
}

void Transport::clean() {
  gate_.clean();
  socket_.clean();
}

}  // namespace varnolo::protocol
