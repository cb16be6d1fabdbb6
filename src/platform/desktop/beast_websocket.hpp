#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/network.hpp"

namespace varnolo::platform::desktop {

struct NetworkCore;
class WebSocketSession;

// A WebSocket client on Boost.Beast, driven by `DesktopNetwork::poll`. Outgoing texts are single text frames,
// sent byte for byte; incoming messages are delivered whole with their kind. Secure connections verify the
// certificate and the host name. A failure to connect, a broken connection or a protocol fault reports
// `onError`; a close from the server reports `onClose`; either is the last callback of a connection.
class BeastWebSocket final : public WebSocket {
 public:
  // A larger message is a protocol fault; the game's largest is far below it.
  static constexpr std::size_t kMaxMessageBytes = std::size_t{16} << 20;

  explicit BeastWebSocket(std::shared_ptr<NetworkCore> core);
  BeastWebSocket(const BeastWebSocket&) = delete;
  BeastWebSocket& operator=(const BeastWebSocket&) = delete;
  // Closes as `close` does.
  ~BeastWebSocket() override;

  void connect(const std::string& host, std::uint16_t port, bool secure, const std::string& path,
               WebSocketListener listener) override;
  bool sendText(std::string_view bytes) override;
  // Texts already accepted go out first, then the close frame; the connection ends in the background.
  void close() override;
  [[nodiscard]] bool open() const override;

 private:
  std::shared_ptr<NetworkCore> core_;
  std::shared_ptr<WebSocketSession> session_;
};

}  // namespace varnolo::platform::desktop
