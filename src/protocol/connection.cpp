/*
 * Drives one server link through three states: none until the first opening and after a clean,
 * open, and closed after a loss. An opened socket sends the handshake; an accepted reply updates
 * the dictionary, is acknowledged and reported as connected. A loss while open stops the
 * heartbeat, tells the owner and, with automatic connection on, asks the pacer for a reconnection
 * to the address kept from the last opening. Owner callbacks may destroy or clean this object, so
 * after one the code checks for that or uses no more members.
 */
#include "protocol/connection.hpp"

#include <fmt/format.h>

#include "protocol/package_codec.hpp"

namespace varnolo::protocol {

Connection::Connection(ClientDevices devices, std::string path, platform::TlsOptions tls,
                       ConnectionEvents events)
    : devices_(std::move(devices)),
      path_(std::move(path)),
      tls_(std::move(tls)),
      events_(std::move(events)),
      heartbeat_(
          devices_.scheduler, devices_.transitions,
          [this] { sendBytes(encodePackage(PackageType::kHeartbeat).value_or(std::string())); },
          [this] { fail("Time out error"); }),
      pacer_(devices_.scheduler, devices_.transitions),
      transport_(makeTransport()) {}

std::unique_ptr<Transport> Connection::makeTransport() {
  return std::make_unique<Transport>(
      devices_.network, devices_.scheduler, devices_.transitions, devices_.echo, path_, tls_,
      TransportEvents{.onOpen = [this](const HostAddress& address) { onOpen(address); },
                      .onMessage = [this](std::string_view bytes, bool binary) { onFrame(bytes, binary); },
                      .onClose = [this] { onClosed(); },
                      .onError = [this](const std::string& reason) { fail(reason); }});
}

void Connection::connect(const ConnectTarget& target) {
  const Echo& echo = devices_.echo;
  if (state_ == State::kOpen) {
    if (echo) echo("Connection : already connected to host!");
    return;
  }
  // Kept in members because a reconnection passes an empty target and must reuse the last choices.
  if (target.secure) secure_ = *target.secure;
  if (target.autoConnect) autoConnect_ = *target.autoConnect;
  std::optional<std::string> host = target.host ? target.host : connectedHost_;
  std::optional<std::uint16_t> port = target.port ? target.port : connectedPort_;
  // The gate is asked only while no address is kept, which is before the first opening and after
  // `disconnect` or `clean`.
  const bool useGate = target.useGate && !connectedHost_;
  // The gate named a game server before: go back to it, not to the gate as if it were one.
  if (target.useGate && connectedHost_) {
    host = connectedHost_;
    port = connectedPort_;
  }
  if (transport_ && host && !host->empty()) {
    transport_->connect(*host, port.value_or(0), secure_, useGate);
    return;
  }
  if (echo) {
    echo(fmt::format("Connection : host not found! {} {}", connectedHost_.value_or(""),
                     connectedPort_.value_or(0)));
  }
  report(events_.onError, nullptr);
}

void Connection::send(std::string_view package) {
  if (state_ != State::kOpen) {
    if (devices_.echo) devices_.echo("Connection : trying to send message on closed state!");
    return;
  }
  sendBytes(package);
}

// Has no state check, unlike `send`, so the handshake, its acknowledgement and heartbeats go
// straight to the transport.
void Connection::sendBytes(std::string_view bytes) {
  if (transport_) transport_->send(bytes);
}

void Connection::disconnect() {
  // With the address forgotten, the next `connect` must name a host again and may ask the gate.
  connectedHost_.reset();
  connectedPort_.reset();
  closeTransport();
}

void Connection::clean() {
  // Set before the transport is closed, so that callbacks raised by the close find the connection
  // silenced.
  silenced_ = true;
  closeTransport();
  pacer_.reset();
  dictionary_.clear();
  // Kept, not destroyed: clean may run inside one of the socket's own callbacks.
  if (transport_) transport_->clean();
  connectedHost_.reset();
  connectedPort_.reset();
  secure_ = false;
  state_ = State::kNone;
}

void Connection::onOpen(const HostAddress& address) {
  if (silenced()) return;
  // Open from the socket's opening on, while onConnect waits for the handshake reply. The address
  // is the one the transport reports, and later connections fall back on it.
  state_ = State::kOpen;
  connectedHost_ = address.host;
  connectedPort_ = address.port;
  sendBytes(handshake_.package(dictionary_));
}

void Connection::onFrame(std::string_view bytes, bool binary) {
  if (silenced()) return;
  // Handling a package can run owner code that destroys this object; the local weak pointer can
  // still be asked after that.
  const std::weak_ptr<int> alive = alive_;
  // Text frames carry no packages from this server; they still show that the link is alive.
  if (binary) {
    // One frame may hold several packages. They are handled in order, and the rest are skipped
    // once the connection is gone or silenced.
    for (const auto& package : splitFrame(bytes)) {
      switch (static_cast<PackageType>(package.type)) {
        case PackageType::kHandshake:
          onHandshake(package.body);
          break;
        case PackageType::kHeartbeat:
          heartbeat_.onServerHeartbeat(dictionary_);
          break;
        case PackageType::kData:
          if (events_.onData) events_.onData(package.body);
          break;
        case PackageType::kKick:  // read, and of no effect
        case PackageType::kHandshakeAck:
        default:
          break;
      }
      if (alive.expired() || silenced()) return;
    }
  }
  heartbeat_.onFrame();
}

void Connection::onHandshake(std::string_view body) {
  auto answer = readHandshakeReply(body);
  if (answer.verdict != HandshakeReply::Verdict::kAccepted) {
    fail(refusalReason(answer.verdict));
    return;
  }
  // Updated before onConnect is reported, so that requests a listener sends from there are already
  // encoded with the new dictionary.
  dictionary_.update(answer.reply);
  // Sent before the report as well, so the acknowledgement goes out ahead of anything a listener
  // sends.
  sendBytes(encodePackage(PackageType::kHandshakeAck).value_or(std::string()));
  if (state_ == State::kOpen) report(events_.onConnect, nullptr);
}

void Connection::onClosed() {
  if (silenced()) return;
  switch (state_) {
    case State::kNone:
      // The socket never opened: the owner hears an error and no reconnection is scheduled.
      report(events_.onError, nullptr);
      return;
    case State::kOpen:
      // Changed before the report, because a listener calling `connect` while the state is still
      // open would be turned away as already connected.
      state_ = State::kClosed;
      // A time-out check left running would fail the next connection.
      heartbeat_.stop();
      // False means the listener destroyed or cleaned this connection, so scheduling must not
      // touch it.
      if (!report(events_.onClose, nullptr)) return;
      scheduleReconnect();
      return;
    case State::kClosed:
      // A reconnection attempt closed without opening: try again through the pacer, with no new
      // event for the owner.
      scheduleReconnect();
      return;
  }
}

void Connection::fail(const nlohmann::json& msg) {
  if (silenced()) return;
  switch (state_) {
    case State::kNone:
      report(events_.onError, msg);
      return;
    case State::kOpen:
      // Changed before the transport is closed, so that a close callback arriving from it is not
      // reported as a second loss through onClose.
      state_ = State::kClosed;
      closeTransport();
      // Scheduled before the report, since the listener may destroy this object and nothing may
      // follow it.
      scheduleReconnect();
      report(events_.onDisconnect, msg);
      return;
    case State::kClosed:
      // The loss was already reported, so further errors are dropped; in this state onClosed is
      // what schedules the next attempt.
      return;
  }
}

void Connection::closeTransport() {
  if (transport_) transport_->disconnect();
  heartbeat_.stop();
}

void Connection::scheduleReconnect() {
  if (!autoConnect_) return;
  pacer_.call([this] {
    // The pacer may run this later, when a connection has opened in the meantime or the owner has
    // cleaned this one.
    if (state_ == State::kOpen || silenced()) return;
    // A fresh transport: nothing of the lost one can reach this connection any more.
    transport_ = makeTransport();
    // The empty target makes `connect` use the kept host, port and settings; if `disconnect` has
    // cleared the address, it reports an error instead.
    connect({});
  });
}

// Runs an owner callback and returns whether the connection may still be used. False covers both a
// connection silenced beforehand, where the callback is not run, and one destroyed or cleaned by
// it.
bool Connection::report(const std::function<void(const nlohmann::json&)>& event, const nlohmann::json& msg) {
  if (silenced()) return false;
  const std::weak_ptr<int> alive = alive_;
  if (event) event(msg);
  return !alive.expired() && !silenced();
}

}  // namespace varnolo::protocol
