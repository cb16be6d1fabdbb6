#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace varnolo::platform {

// How secure connections check their peer: the system's trusted roots, plus one more certificate file when
// given (the local server's). Certificate and host name are always verified.
struct TlsOptions {
  std::optional<std::filesystem::path> extraCaFile;
};

// What a WebSocket reports. Every callback runs from `Network::poll`, on the game's one thread.
struct WebSocketListener {
  std::function<void()> onOpen;
  std::function<void(std::string_view bytes, bool binary)> onMessage;
  std::function<void()> onClose;
  std::function<void(const std::string& reason)> onError;
};

// A WebSocket client (RFC 6455) over TCP, with TLS when asked for. Nothing blocks: connecting, sending and
// receiving happen as `Network::poll` runs.
class WebSocket {
 public:
  virtual ~WebSocket() = default;
  // Starts a connection to ws(s)://host:port/path. A connection under way or open is discarded first, and
  // none of its callbacks run after this call.
  virtual void connect(const std::string& host, std::uint16_t port, bool secure, const std::string& path,
                       WebSocketListener listener) = 0;
  // Sends the bytes as one text frame, exactly as given (NULs and invalid UTF-8 included); false when not
  // open.
  virtual bool sendText(std::string_view bytes) = 0;
  // Closes; no callback runs afterwards.
  virtual void close() = 0;
  [[nodiscard]] virtual bool open() const = 0;
};

struct HttpResponse {
  int status = 0;  // 0 when no answer came
  std::string body;
  std::optional<std::string> error;  // set when the transfer failed; never holds secrets
  [[nodiscard]] bool ok() const { return !error && status >= 200 && status < 300; }
};

struct TransferId {
  std::uint64_t value = 0;
  friend constexpr bool operator==(TransferId, TransferId) = default;
};

// Limits of every transfer: links are http or https only, also after redirects, and bodies are bounded.
struct HttpLimits {
  std::size_t maxBodyBytes = 64ull << 20;
  long timeoutMs = 30000;
  int maxRedirects = 5;
};

// HTTP(S) GET and downloads. Completions run from `Network::poll`.
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual TransferId get(const std::string& url, std::function<void(const HttpResponse&)> done) = 0;
  // Writes the body to `file` only when the whole transfer succeeded; a failure leaves an earlier file whole.
  virtual TransferId download(const std::string& url, const std::filesystem::path& file,
                              std::function<void(const HttpResponse&)> done) = 0;
  // The transfer's completion will not run.
  virtual void cancel(TransferId id) = 0;
};

// The game's network: WebSockets, HTTP, and the reachability probe, all polled from the loop.
class Network {
 public:
  virtual ~Network() = default;
  [[nodiscard]] virtual std::unique_ptr<WebSocket> makeWebSocket() = 0;
  virtual HttpClient& http() = 0;
  // Whether a TCP connection to host:port opens within `timeoutMs`; the answer comes from `poll`, never
  // inside this call. Cancelled with `cancelProbe`.
  virtual TransferId probe(const std::string& host, std::uint16_t port, long timeoutMs,
                           std::function<void(bool reachable)> done) = 0;
  virtual void cancelProbe(TransferId id) = 0;
  // Does the pending work and runs the callbacks that are due; the loop calls it every turn.
  virtual void poll() = 0;
};

}  // namespace varnolo::platform
