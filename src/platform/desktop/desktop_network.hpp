#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/desktop/curl_http_client.hpp"
#include "platform/network.hpp"

namespace varnolo::platform::desktop {

struct NetworkCore;
struct ReachabilityProbe;

// The desktop's network: WebSockets on Boost.Beast, HTTP on libcurl, and the reachability probe, all advanced
// by `poll` and never blocking. Every callback runs from `poll`, in the order its event happened.
class DesktopNetwork final : public Network {
 public:
  // Throws `std::runtime_error` when `tls.extraCaFile` cannot be read: a misconfiguration, not a network
  // fault.
  explicit DesktopNetwork(const TlsOptions& tls, const HttpLimits& limits = {});
  DesktopNetwork(const DesktopNetwork&) = delete;
  DesktopNetwork& operator=(const DesktopNetwork&) = delete;
  // Pending probes and transfers are dropped without their callbacks.
  ~DesktopNetwork() override;

  [[nodiscard]] std::unique_ptr<WebSocket> makeWebSocket() override;
  CurlHttpClient& http() override { return http_; }
  TransferId probe(const std::string& host, std::uint16_t port, long timeoutMs,
                   std::function<void(bool reachable)> done) override;
  void cancelProbe(TransferId id) override;
  void poll() override;

 private:
  std::shared_ptr<NetworkCore> core_;
  CurlHttpClient http_;
  std::uint64_t nextProbe_ = 1;
  // The probes' handlers own them; the map only finds them for cancelling.
  std::map<std::uint64_t, std::weak_ptr<ReachabilityProbe>> probes_;
};

}  // namespace varnolo::platform::desktop
