/*
 * Accepts TCP connections, performs the WebSocket handshake and carries messages between each
 * client and the listener's callbacks. A connection reads its upgrade request, then cycles through
 * reading a chunk, feeding the frame parser and delivering whole messages, while outgoing bytes
 * pass through one queue. State is shared without locks, so calls on the listener must not run
 * concurrently with the io_context's handlers.
 */
#include "server/transport/websocket_listener.hpp"

#include <boost/asio/buffer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include <array>
#include <deque>
#include <map>

#include "server/transport/listen.hpp"
#include "server/transport/websocket_frames.hpp"

namespace varnolo::server {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using asio::ip::tcp;

constexpr std::size_t kReadChunk = 16 * 1024;
constexpr unsigned kWebSocketVersion = 13;
// Close codes: a normal end, and a peer that broke the rules.
constexpr std::uint16_t kCloseNormal = 1000;
constexpr std::uint16_t kCloseProtocolError = 1002;
constexpr std::uint16_t kCloseTooBig = 1009;
constexpr std::string_view kBadUpgrade =
    "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

// Big-endian, as a close frame carries it: 1002 is 0x03EA and gives the bytes 0x03, 0xEA.
std::string closePayload(std::uint16_t code) {
  return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

}  // namespace

class WebSocketConnection;

// Owned by the listener; connections and the pending accept keep weak references, so their
// handlers can tell when the listener is gone.
struct WebSocketListener::Shared {
  explicit Shared(tcp::acceptor a, Events e) : acceptor(std::move(a)), events(std::move(e)) {}
  tcp::acceptor acceptor;
  Events events;
  SessionId nextId = 1;
  // Weak, because a connection is kept alive by the handlers of its pending reads and writes, not
  // by this map.
  std::map<SessionId, std::weak_ptr<WebSocketConnection>> connections;
};

class WebSocketConnection : public std::enable_shared_from_this<WebSocketConnection> {
 public:
  WebSocketConnection(tcp::socket socket, SessionId id, std::weak_ptr<WebSocketListener::Shared> shared)
      : socket_(std::move(socket)), id_(id), shared_(std::move(shared)) {}

  void start() {
    http::async_read(
        socket_, httpBuffer_, request_,
        [self = shared_from_this()](boost::system::error_code ec, std::size_t) { self->onUpgrade(ec); });
  }

  void sendBinary(std::string payload) {
    if (!open_ || closing_) return;
    enqueue(WebSocketFrames::frame(WebSocketFrames::Kind::Binary, payload));
  }

  void close(std::uint16_t code) {
    if (closing_ || ended_) return;
    // Later sendBinary() calls are now turned away, while frames already queued go out ahead of
    // the close frame; writeNext() ends the connection when the queue is empty.
    closing_ = true;
    if (open_) {
      enqueue(WebSocketFrames::frame(WebSocketFrames::Kind::Close, closePayload(code)));
    } else if (!writing_) {
      finish();
    }
  }

  // Ends at once and reports nothing; for the listener's own end.
  void drop() {
    // The handlers that the closing socket aborts still run; with this set, finish() returns at
    // once and reports no event.
    ended_ = true;
    boost::system::error_code ignored;
    socket_.close(ignored);
  }

 private:
  void onUpgrade(boost::system::error_code ec) {
    if (ec) return finish();
    const auto key = request_.find(http::field::sec_websocket_key);
    const auto version = request_.find(http::field::sec_websocket_version);
    if (!boost::beast::websocket::is_upgrade(request_) || key == request_.end() ||
        version == request_.end() || version->value() != std::to_string(kWebSocketVersion)) {
      // With closing_ set and open_ still false, the connection ends once this reply is written,
      // and no event is reported.
      closing_ = true;
      return enqueue(std::string(kBadUpgrade));
    }
    // The reply is queued before open_ lets sendBinary() through, so a frame sent from the opened
    // callback cannot get ahead of it.
    enqueue(
        "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: "
        "Upgrade\r\nSec-WebSocket-Accept: " +
        WebSocketFrames::acceptKey(std::string_view(key->value().data(), key->value().size())) + "\r\n\r\n");
    open_ = true;
    // Bytes the client sent right after its request are its first frames.
    const auto rest = httpBuffer_.data();
    frames_.feed(std::string_view(static_cast<const char*>(rest.data()), rest.size()));
    httpBuffer_.consume(httpBuffer_.size());
    if (const auto shared = shared_.lock(); shared && shared->events.opened) shared->events.opened(id_);
    deliver();
    readMore();
  }

  void readMore() {
    if (ended_) return;
    // chunk_ is a member, so it outlives this call, and the next read starts after deliver() is
    // done. The peer's end of stream also arrives as an error and ends the session.
    socket_.async_read_some(asio::buffer(chunk_),
                            [self = shared_from_this()](boost::system::error_code ec, std::size_t count) {
                              if (ec) return self->finish();
                              self->frames_.feed(std::string_view(self->chunk_.data(), count));
                              self->deliver();
                              self->readMore();
                            });
  }

  void deliver() {
    // Both flags are tested on each turn because a message callback may close this session or
    // destroy the listener; messages still buffered are then left undelivered.
    while (!ended_ && !closing_) {
      auto message = frames_.next();
      if (!message) break;
      switch (message->kind) {
        case WebSocketFrames::Kind::Text:
        case WebSocketFrames::Kind::Binary:
          if (const auto shared = shared_.lock(); shared && shared->events.message) {
            shared->events.message(id_, message->payload);
          }
          break;
        case WebSocketFrames::Kind::Ping:
          enqueue(WebSocketFrames::frame(WebSocketFrames::Kind::Pong, message->payload));
          break;
        case WebSocketFrames::Kind::Pong:
          break;
        case WebSocketFrames::Kind::Close:
          close(kCloseNormal);
          break;
      }
    }
    if (frames_.fault() != WebSocketFrames::Fault::None) {
      close(frames_.fault() == WebSocketFrames::Fault::TooLarge ? kCloseTooBig : kCloseProtocolError);
    }
  }

  void enqueue(std::string bytes) {
    queue_.push_back(std::move(bytes));
    if (!writing_) writeNext();
  }

  // One write runs at a time, since overlapping async_write calls on a socket could mix their
  // bytes. The front string stays in the deque until its write completes, and push_back keeps
  // references to it valid, so more can be queued meanwhile.
  void writeNext() {
    if (ended_) return;
    if (queue_.empty()) {
      writing_ = false;
      if (closing_) finish();
      return;
    }
    writing_ = true;
    asio::async_write(socket_, asio::buffer(queue_.front()),
                      [self = shared_from_this()](boost::system::error_code ec, std::size_t) {
                        if (ec) return self->finish();
                        self->queue_.pop_front();
                        self->writeNext();
                      });
  }

  // The one end of every connection: the socket closes and the session is reported closed once.
  void finish() {
    // Closing the socket aborts a pending read or write, whose handler then comes here again.
    if (ended_) return;
    ended_ = true;
    boost::system::error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
    const auto shared = shared_.lock();
    if (!shared) return;
    shared->connections.erase(id_);
    if (open_ && shared->events.closed) shared->events.closed(id_);
  }

  tcp::socket socket_;
  SessionId id_;
  std::weak_ptr<WebSocketListener::Shared> shared_;
  boost::beast::flat_buffer httpBuffer_;
  http::request<http::string_body> request_;
  WebSocketFrames frames_{WebSocketListener::kMaxMessageBytes};
  std::array<char, kReadChunk> chunk_{};
  std::deque<std::string> queue_;
  bool writing_ = false;
  bool closing_ = false;  // nothing more is read or queued; the socket ends once the queue is out
  bool open_ = false;
  bool ended_ = false;
};

namespace {

// Each completed accept starts the next one, also after an error, as long as the acceptor is open.
// The weak reference keeps a waiting accept from holding the shared state alive after the listener
// ends.
void acceptNext(const std::shared_ptr<WebSocketListener::Shared>& shared) {
  shared->acceptor.async_accept(
      [weak = std::weak_ptr(shared)](boost::system::error_code ec, tcp::socket socket) {
        const auto live = weak.lock();
        if (!live) return;
        if (!ec) {
          const SessionId id = live->nextId++;
          auto connection = std::make_shared<WebSocketConnection>(std::move(socket), id, weak);
          live->connections[id] = connection;
          connection->start();
        }
        if (live->acceptor.is_open()) acceptNext(live);
      });
}

}  // namespace

WebSocketListener::WebSocketListener(asio::io_context& io, const std::string& host, std::uint16_t port,
                                     Events events)
    : shared_(std::make_shared<Shared>(listenOn(io, host, port), std::move(events))) {
  acceptNext(shared_);
}

WebSocketListener::~WebSocketListener() {
  boost::system::error_code ignored;
  shared_->acceptor.close(ignored);
  // This walk relies on drop() leaving the map alone; finish() would erase entries during it.
  for (auto& [id, weak] : shared_->connections) {
    if (const auto connection = weak.lock()) connection->drop();
  }
}

// Asked of the socket, so a listener made with port 0 gives the port the system picked.
std::uint16_t WebSocketListener::port() const {
  return shared_->acceptor.local_endpoint().port();
}

void WebSocketListener::sendBinary(SessionId session, std::string payload) {
  const auto found = shared_->connections.find(session);
  if (found == shared_->connections.end()) return;
  if (const auto connection = found->second.lock()) connection->sendBinary(std::move(payload));
}

void WebSocketListener::close(SessionId session) {
  const auto found = shared_->connections.find(session);
  if (found == shared_->connections.end()) return;
  if (const auto connection = found->second.lock()) connection->close(kCloseProtocolError);
}

}  // namespace varnolo::server
