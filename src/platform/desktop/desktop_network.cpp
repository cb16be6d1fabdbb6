/*
 * Drives sockets, reachability probes and HTTP from one poll call. A probe starts a deadline and a
 * name lookup, and the lookup leads to a connection attempt; the handlers share ownership of the
 * probe, and whichever finishes first calls `answer`. An empty `done` marks a probe as answered or
 * cancelled, and the remaining handlers then do nothing.
 */
#include "platform/desktop/desktop_network.hpp"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <utility>

#include "platform/desktop/beast_websocket.hpp"
#include "platform/desktop/network_core.hpp"

namespace varnolo::platform::desktop {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// One reachability check: a name lookup and a TCP connection racing a deadline. The first to finish answers.
struct ReachabilityProbe {
  explicit ReachabilityProbe(asio::io_context& io) : resolver(io), socket(io), deadline(io) {}

  // Answers once; a cancelled probe has no answer left.
  void answer(bool reachable) {
    if (!done) {
      return;
    }
    // `done` is emptied before the rest is stopped, and the callback comes last, so it may cancel
    // this probe without a second answer.
    auto callback = std::exchange(done, nullptr);
    stop();
    callback(reachable);
  }

  void stop() {
    resolver.cancel();
    boost::system::error_code ignored;
    socket.close(ignored);
    deadline.cancel();
  }

  tcp::resolver resolver;
  tcp::socket socket;
  asio::steady_timer deadline;
  std::function<void(bool)> done;
};

DesktopNetwork::DesktopNetwork(const TlsOptions& tls, const HttpLimits& limits)
    : core_(std::make_shared<NetworkCore>(tls)), http_(tls, limits) {}

DesktopNetwork::~DesktopNetwork() {
  for (auto& [id, weak] : probes_) {
    if (const auto probe = weak.lock()) {
      // The loop is shared and may still hold handlers of this probe, so the callback is dropped
      // before the work is stopped.
      probe->done = nullptr;
      probe->stop();
    }
  }
}

std::unique_ptr<WebSocket> DesktopNetwork::makeWebSocket() {
  return std::make_unique<BeastWebSocket>(core_);
}

TransferId DesktopNetwork::probe(const std::string& host, std::uint16_t port, long timeoutMs,
                                 std::function<void(bool reachable)> done) {
  const TransferId id{nextProbe_++};
  auto probe = std::make_shared<ReachabilityProbe>(core_->io);
  probe->done = std::move(done);
  probes_.emplace(id.value, probe);

  probe->deadline.expires_after(std::chrono::milliseconds(timeoutMs));
  probe->deadline.async_wait([probe](boost::system::error_code ec) {
    // Cancelling the timer also calls this handler, and that is not a timeout.
    if (ec != asio::error::operation_aborted) {
      probe->answer(false);
    }
  });
  probe->resolver.async_resolve(
      host, std::to_string(port),
      [probe](boost::system::error_code ec, const tcp::resolver::results_type& results) {
        // The lookup can finish after the deadline has answered; connecting then would open the
        // closed socket again.
        if (!probe->done) {
          return;
        }
        if (ec) {
          probe->answer(false);
          return;
        }
        asio::async_connect(probe->socket, results,
                            [probe](boost::system::error_code connected, const tcp::endpoint&) {
                              probe->answer(!connected);
                            });
      });
  return id;
}

void DesktopNetwork::cancelProbe(TransferId id) {
  const auto found = probes_.find(id.value);
  if (found == probes_.end()) {
    return;
  }
  if (const auto probe = found->second.lock()) {
    probe->done = nullptr;
    probe->stop();
  }
  probes_.erase(found);
}

void DesktopNetwork::poll() {
  // The loop stops itself whenever it runs out of work; a later connection must find it running.
  if (core_->io.stopped()) {
    core_->io.restart();
  }
  core_->io.poll();
  http_.poll();
  // A probe expires when its last handler is gone, so its entry is swept out here.
  std::erase_if(probes_, [](const auto& entry) { return entry.second.expired(); });
}

}  // namespace varnolo::platform::desktop
