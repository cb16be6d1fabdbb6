/*
 * Runs a WebSocket client as a chain of asynchronous steps: resolve, connect, TLS where asked for,
 * handshake, then a read loop beside a queue of writes. Each step's handler starts the next one or
 * ends the session with a single last callback. The outer object holds just the current session
 * and replaces it on every connect, while pending handlers keep a dropped session alive until its
 * queue and close frame are out. Nothing here is locked, so calls and handlers must run on the
 * same thread.
 */
#include "platform/desktop/beast_websocket.hpp"

#include <openssl/ssl.h>

#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <deque>
#include <type_traits>
#include <utility>

#include "platform/desktop/network_core.hpp"

namespace varnolo::platform::desktop {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

// One connection attempt and, once open, the connection. Handlers own it, so it lives until the last of them
// has run; once stopped it reports nothing more.
class WebSocketSession {
 public:
  WebSocketSession() = default;
  WebSocketSession(const WebSocketSession&) = delete;
  WebSocketSession& operator=(const WebSocketSession&) = delete;
  virtual ~WebSocketSession() = default;

  virtual void start(const std::string& host, std::uint16_t port, const std::string& path) = 0;
  virtual bool send(std::string_view bytes) = 0;
  // Silences the session at once; texts already accepted still go out before the close frame.
  virtual void stop() = 0;
  [[nodiscard]] virtual bool isOpen() const = 0;
};

namespace {

// Resolving, connecting and the TLS handshake together; the WebSocket handshake has a limit of its own.
constexpr std::chrono::seconds kConnectTimeout{20};
constexpr const char* kUserAgent = "varnolo";

bool isAddress(const std::string& host) {
  boost::system::error_code notAnAddress;
  asio::ip::make_address(host, notAnAddress);
  return !notAnAddress;
}

template <bool Secure>
class BeastSession final : public WebSocketSession,
                           public std::enable_shared_from_this<BeastSession<Secure>> {
  using Next = std::conditional_t<Secure, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;

 public:
  BeastSession(asio::io_context& io, asio::ssl::context& tls, WebSocketListener listener)
      : resolver_(io),
        ws_(makeStream(io, tls)),
        listener_(std::make_shared<const WebSocketListener>(std::move(listener))) {}

  void start(const std::string& host, std::uint16_t port, const std::string& path) override {
    host_ = host;
    path_ = path;
    hostHeader_ = host + ":" + std::to_string(port);
    // Set once and not renewed by the later steps, so they share what is left: if resolving takes
    // 5 seconds, connecting and the TLS handshake have 15 between them.
    beast::get_lowest_layer(ws_).expires_after(kConnectTimeout);
    resolver_.async_resolve(
        host, std::to_string(port),
        [self = this->shared_from_this()](beast::error_code ec, const tcp::resolver::results_type& results) {
          self->onResolved(ec, results);
        });
  }

  // True means queued, not delivered; a later write failure reaches the listener through
  // `onError`. Before the handshake is done, and after `stop`, the text is refused rather than
  // kept.
  bool send(std::string_view bytes) override {
    if (!isOpen()) {
      return false;
    }
    // The bytes are copied because the write outlives this call. A deque leaves its elements in
    // place when one is added at the back, so the buffer of the write in progress stays valid.
    outgoing_.emplace_back(bytes);
    if (!writing_) {
      writeNext();
    }
    return true;
  }

  // What follows depends on how far the session got. Before it is open there is nothing to flush,
  // so the socket goes at once. When open and idle, the close frame starts here; during a write,
  // `closing_` leaves it to `onWritten`.
  void stop() override {
    if (!alive_) {
      return;
    }
    alive_ = false;
    listener_.reset();
    if (!open_) {
      tearDown();
      return;
    }
    open_ = false;
    closing_ = true;
    if (!writing_) {
      sendClose();
    }
  }

  [[nodiscard]] bool isOpen() const override { return alive_ && open_; }

 private:
  static websocket::stream<Next> makeStream(asio::io_context& io, asio::ssl::context& tls) {
    if constexpr (Secure) {
      return websocket::stream<Next>(io, tls);
    } else {
      (void)tls;
      return websocket::stream<Next>(io);
    }
  }

  void onResolved(beast::error_code ec, const tcp::resolver::results_type& results) {
    // `stop` may have run while this step was pending, and `listener_` is then null. Every step
    // checks this before it reports or goes on.
    if (!alive_) {
      return;
    }
    if (ec) {
      fail("cannot resolve " + host_, ec);
      return;
    }
    beast::get_lowest_layer(ws_).async_connect(
        results, [self = this->shared_from_this()](beast::error_code connected, const tcp::endpoint&) {
          self->onConnected(connected);
        });
  }

  void onConnected(beast::error_code ec) {
    if (!alive_) {
      return;
    }
    if (ec) {
      fail("cannot connect to " + hostHeader_, ec);
      return;
    }
    if constexpr (Secure) {
      SSL* ssl = ws_.next_layer().native_handle();
      // Servers pick their certificate by the name; an address is not a name and is never sent.
      if (!isAddress(host_) && SSL_ctrl(ssl, SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name,
                                        const_cast<char*>(host_.c_str())) != 1) {
        fail("cannot set the server name", beast::error_code(asio::error::invalid_argument));
        return;
      }
      // Must be in place before the handshake starts, since that is when the certificate is
      // checked.
      ws_.next_layer().set_verify_callback(asio::ssl::host_name_verification(host_));
      ws_.next_layer().async_handshake(
          asio::ssl::stream_base::client,
          [self = this->shared_from_this()](beast::error_code shaken) { self->onSecured(shaken); });
    } else {
      handshake();
    }
  }

  void onSecured(beast::error_code ec) {
    if (!alive_) {
      return;
    }
    if (ec) {
      fail("secure connection refused", ec);
      return;
    }
    handshake();
  }

  void handshake() {
    // The WebSocket stream keeps its own time limits from here on.
    beast::get_lowest_layer(ws_).expires_never();
    ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
    ws_.set_option(websocket::stream_base::decorator(
        [](websocket::request_type& request) { request.set(beast::http::field::user_agent, kUserAgent); }));
    // A text frame goes out whole and unchecked: the protocol's texts hold NULs and bytes that are not UTF-8.
    ws_.auto_fragment(false);
    ws_.read_message_max(BeastWebSocket::kMaxMessageBytes);
    ws_.text(true);
    ws_.async_handshake(hostHeader_, path_,
                        [self = this->shared_from_this()](beast::error_code ec) { self->onHandshake(ec); });
  }

  void onHandshake(beast::error_code ec) {
    if (!alive_) {
      return;
    }
    if (ec) {
      fail("WebSocket handshake failed", ec);
      return;
    }
    // Set before the callback so that `onOpen` can already send. The local copy of the listener
    // keeps it alive if the callback closes the connection, which resets `listener_`.
    open_ = true;
    read();
    const auto listener = listener_;
    if (listener->onOpen) {
      listener->onOpen();
    }
  }

  void read() {
    ws_.async_read(incoming_, [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
      self->onRead(ec);
    });
  }

  void onRead(beast::error_code ec) {
    if (!alive_) {
      return;
    }
    if (ec == websocket::error::closed) {
      end();
      return;
    }
    if (ec) {
      fail("connection lost", ec);
      return;
    }
    // Reading goes on even when the listener throws, so the loop can report it and the connection survives.
    struct ReadOn {
      BeastSession& session;
      explicit ReadOn(BeastSession& owner) : session(owner) {}
      ReadOn(const ReadOn&) = delete;
      ReadOn& operator=(const ReadOn&) = delete;
      ~ReadOn() {
        // Runs after the listener returns or throws. If the listener closed the connection, no new
        // read starts. The buffer is emptied only now because the listener's view points into it,
        // so a listener must copy what it wants to keep.
        if (session.alive_) {
          session.incoming_.consume(session.incoming_.size());
          session.read();
        }
      }
    } readOn{*this};
    const auto listener = listener_;
    if (listener->onMessage) {
      const auto data = incoming_.cdata();
      listener->onMessage(std::string_view(static_cast<const char*>(data.data()), data.size()),
                          ws_.got_binary());
    }
  }

  // A stream allows one write at a time, which `writing_` ensures. The text stays at the front of
  // the queue until `onWritten`, as the write reads from its memory.
  void writeNext() {
    writing_ = true;
    ws_.async_write(
        asio::buffer(outgoing_.front()),
        [self = this->shared_from_this()](beast::error_code ec, std::size_t) { self->onWritten(ec); });
  }

  void onWritten(beast::error_code ec) {
    writing_ = false;
    if (ec) {
      fail("cannot send", ec);
      return;
    }
    // With texts A and B queued and `stop` called during A, A's completion pops it and writes B;
    // B's completion finds the queue empty and sends the close frame.
    outgoing_.pop_front();
    if (!outgoing_.empty()) {
      writeNext();
    } else if (closing_) {
      sendClose();
    }
  }

  void sendClose() {
    closing_ = false;
    // The socket is closed whether or not the closing handshake succeeds, as there is no listener
    // left to tell.
    ws_.async_close(websocket::close_code::normal,
                    [self = this->shared_from_this()](beast::error_code) { self->tearDown(); });
  }

  // Operations still pending then complete with an error, and their handlers find `alive_` false.
  // It can run more than once for a session.
  void tearDown() {
    resolver_.cancel();
    beast::get_lowest_layer(ws_).close();
  }

  // The last callback: the server closed.
  void end() {
    const auto listener = silence();
    if (listener->onClose) {
      listener->onClose();
    }
  }

  // The last callback: a failure. Also ends a close in the background that could not go on.
  void fail(const std::string& what, beast::error_code ec) {
    if (!alive_) {
      tearDown();
      return;
    }
    const auto listener = silence();
    if (listener->onError) {
      listener->onError(what + ": " + ec.message());
    }
  }

  // Moves the listener out before it is called, so no later handler can report a second ending.
  std::shared_ptr<const WebSocketListener> silence() {
    alive_ = false;
    open_ = false;
    tearDown();
    return std::exchange(listener_, nullptr);
  }

  tcp::resolver resolver_;
  websocket::stream<Next> ws_;
  // Shared so that a callback keeps its own listener alive while it replaces or ends the connection.
  std::shared_ptr<const WebSocketListener> listener_;
  std::string host_;
  std::string path_;
  std::string hostHeader_;
  beast::flat_buffer incoming_;
  std::deque<std::string> outgoing_;
  // True until `stop` or the last callback. `open_` implies it, and `closing_` is set only after
  // it has turned false.
  bool alive_ = true;
  bool open_ = false;
  bool writing_ = false;
  bool closing_ = false;
};

}  // namespace

BeastWebSocket::BeastWebSocket(std::shared_ptr<NetworkCore> core) : core_(std::move(core)) {}

BeastWebSocket::~BeastWebSocket() {
  close();
}

void BeastWebSocket::connect(const std::string& host, std::uint16_t port, bool secure,
                             const std::string& path, WebSocketListener listener) {
  // The former session is silenced first, so its listener hears nothing about being replaced.
  close();
  if (secure) {
    session_ = std::make_shared<BeastSession<true>>(core_->io, core_->tls, std::move(listener));
  } else {
    session_ = std::make_shared<BeastSession<false>>(core_->io, core_->tls, std::move(listener));
  }
  // Kept out of the constructor because `shared_from_this` works only once a shared pointer owns
  // the session.
  session_->start(host, port, path);
}

bool BeastWebSocket::sendText(std::string_view bytes) {
  return session_ && session_->send(bytes);
}

void BeastWebSocket::close() {
  // The member is emptied before `stop`, so a second close does nothing.
  if (const auto session = std::exchange(session_, nullptr)) {
    session->stop();
  }
}

bool BeastWebSocket::open() const {
  return session_ && session_->isOpen();
}

}  // namespace varnolo::platform::desktop
