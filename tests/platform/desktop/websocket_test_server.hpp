/*
 * Provides two loopback servers for testing a WebSocket client, one that echoes frames and one
 * that stays silent. Neither has a thread: accepting, reading and writing advance just while the
 * test calls poll(), so the logs and counters need no locks and stand still between calls. In the
 * echo server each connection does the optional TLS handshake and the WebSocket upgrade, then
 * gathers raw bytes, cuts them into frames, logs them and queues the replies. A connection lives
 * as long as one of its pending handlers holds it.
 */
#pragma once

#include <array>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/desktop/test_certificate.hpp"

namespace varnolo::platform::desktop {

// What a test server saw, shared with its connections.
struct ServerLog {
  struct Frame {
    std::string bytes;
    bool binary = false;
    bool final = false;  // the message came whole, in one frame
  };
  int accepted = 0;  // TCP connections
  int ended = 0;     // connections that the client closed or dropped
  std::vector<Frame> frames;
};

struct ClientFrame {
  bool final = false;
  std::uint8_t opcode = 0;
  std::string payload;
};

// The first header byte holds the final bit and the opcode, the second the mask bit and a 7-bit
// length.
inline constexpr std::uint8_t kFinalBit = 0x80;
inline constexpr std::uint8_t kOpcodeBits = 0x0f;
inline constexpr std::uint8_t kMaskBit = 0x80;
inline constexpr std::uint8_t kLengthBits = 0x7f;
inline constexpr std::uint8_t kTextOpcode = 0x1;
inline constexpr std::uint8_t kBinaryOpcode = 0x2;
inline constexpr std::uint8_t kCloseOpcode = 0x8;
// These two lengths are markers: the real length follows in 2 or 8 bytes.
inline constexpr std::size_t kTwoByteLength = 126;
inline constexpr std::size_t kEightByteLength = 127;
inline constexpr std::size_t kMaskBytes = 4;
// A close frame starts with its status code, high byte first: 3 * 256 + 232 = 1000, a normal
// closure.
inline const std::string kNormalClosure("\x03\xe8", 2);

// Takes one whole client frame off the front of `bytes`, unmasked; none while it is incomplete.
inline std::optional<ClientFrame> parseClientFrame(std::string& bytes) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  // Every early return leaves `bytes` as it was, so the caller can append more and try again.
  if (bytes.size() < 2) {
    return std::nullopt;
  }
  std::size_t at = 2;
  std::uint64_t length = byte(1) & kLengthBits;
  const std::size_t lengthBytes = length == kTwoByteLength ? 2 : length == kEightByteLength ? 8 : 0;
  if (bytes.size() < at + lengthBytes) {
    return std::nullopt;
  }
  if (lengthBytes > 0) {
    length = 0;
    for (std::size_t i = 0; i < lengthBytes; ++i) {
      // The high byte comes first: a marker of 126 followed by the bytes 1 and 44 gives 1 * 256 +
      // 44 = 300.
      length = (length << 8) | byte(at + i);
    }
    at += lengthBytes;
  }
  const bool masked = (byte(1) & kMaskBit) != 0;
  const std::size_t maskAt = at;
  at += masked ? kMaskBytes : 0;
  // For a masked text of 5 bytes the mask starts at 2 and the payload at 6, so the frame is whole
  // at 11 bytes.
  if (bytes.size() < at + length) {
    return std::nullopt;
  }
  ClientFrame frame{(byte(0) & kFinalBit) != 0, static_cast<std::uint8_t>(byte(0) & kOpcodeBits),
                    bytes.substr(at, length)};
  if (masked) {
    for (std::size_t i = 0; i < frame.payload.size(); ++i) {
      // The four mask bytes repeat, so payload byte 5 is combined with mask byte 1. The mask is
      // still in `bytes` because the erase comes afterwards.
      frame.payload[i] = static_cast<char>(frame.payload[i] ^ bytes[maskAt + i % kMaskBytes]);
    }
  }
  // What remains may be the start of the next frame.
  bytes.erase(0, at + length);
  return frame;
}

// A WebSocket server on 127.0.0.1 and a free port, plain or TLS, run on its own loop that the test polls on
// the test's thread. It answers each frame with a binary frame of the same bytes (up to 64 KiB), and closes
// on the text "close".
class WebSocketTestServer {
 public:
  static constexpr const char* kCloseCommand = "close";

  explicit WebSocketTestServer(const std::optional<TestCertificate>& certificate = std::nullopt)
      : tls_(boost::asio::ssl::context::tls_server), secure_(certificate.has_value()) {
    if (certificate) {
      tls_.use_certificate_chain_file(certificate->certificate.string());
      tls_.use_private_key_file(certificate->key.string(), boost::asio::ssl::context::pem);
    }
    acceptor_.open(boost::asio::ip::tcp::v4());
    acceptor_.bind({boost::asio::ip::make_address("127.0.0.1"), 0});
    acceptor_.listen();
    accept();
  }

  [[nodiscard]] std::uint16_t port() const { return acceptor_.local_endpoint().port(); }
  [[nodiscard]] const ServerLog& log() const { return *log_; }

  void poll() {
    // An io_context that ran out of work stays stopped, and poll() would then do nothing until it
    // is restarted.
    if (io_.stopped()) {
      io_.restart();
    }
    io_.poll();
  }

 private:
  template <bool Secure>
  class Connection : public std::enable_shared_from_this<Connection<Secure>> {
    using Next = std::conditional_t<Secure, boost::beast::ssl_stream<boost::beast::tcp_stream>,
                                    boost::beast::tcp_stream>;

   public:
    Connection(boost::asio::ip::tcp::socket socket, boost::asio::ssl::context& tls,
               std::shared_ptr<ServerLog> log)
        : ws_(make(std::move(socket), tls)), log_(std::move(log)) {}

    // This is separate from the constructor because shared_from_this() needs a shared_ptr that
    // already owns the object. The handlers capture that pointer and so keep the connection alive.
    void start() {
      auto self = this->shared_from_this();
      if constexpr (Secure) {
        ws_.next_layer().async_handshake(boost::asio::ssl::stream_base::server,
                                         [self](boost::beast::error_code ec) {
                                           if (ec) {
                                             // A failed handshake counts as an ended connection
                                             // too.
                                             self->end();
                                           } else {
                                             self->accept();
                                           }
                                         });
      } else {
        accept();
      }
    }

   private:
    static boost::beast::websocket::stream<Next> make(boost::asio::ip::tcp::socket socket,
                                                      boost::asio::ssl::context& tls) {
      // The two stream types take different constructor arguments, and the discarded branch is not
      // compiled for the other type.
      if constexpr (Secure) {
        return boost::beast::websocket::stream<Next>(std::move(socket), tls);
      } else {
        (void)tls;
        return boost::beast::websocket::stream<Next>(std::move(socket));
      }
    }

    void accept() {
      ws_.async_accept([self = this->shared_from_this()](boost::beast::error_code ec) {
        if (ec) {
          self->end();
        } else {
          self->read();
        }
      });
    }

    // Frames are read raw after the handshake: a checking reader would refuse the texts that are not UTF-8,
    // and this one also sees how the client cut its messages into frames.
    void read() {
      // The next layer lies below WebSocket framing but above TLS, so the bytes are already
      // decrypted.
      ws_.next_layer().async_read_some(
          boost::asio::buffer(chunk_),
          [self = this->shared_from_this()](boost::beast::error_code ec, std::size_t n) {
            if (ec) {
              self->end();
              return;
            }
            // One read may bring part of a frame or several frames, so the bytes collect here
            // until a frame is whole.
            self->pending_.append(self->chunk_.data(), n);
            self->takeFrames();
          });
    }

    void takeFrames() {
      while (auto frame = parseClientFrame(pending_)) {
        if (frame->opcode == kCloseOpcode) {
          // If the server asked first, this frame is the client's reply and gets no second one.
          // Otherwise its payload is sent back as the answer.
          if (!closeSent_) {
            send(kCloseOpcode, frame->payload);
          }
          closeAfterWrites_ = true;
          // Closes at once when no reply is waiting. Otherwise the last write calls flush() again,
          // so the close frame goes out before the socket closes.
          flush();
          return;
        }
        log_->frames.push_back({frame->payload, frame->opcode == kBinaryOpcode, frame->final});
        // The command must be a text frame; the same bytes in a binary frame are echoed. Reading
        // goes on after it, to receive the client's close frame.
        if (frame->opcode == kTextOpcode && frame->payload == kCloseCommand) {
          send(kCloseOpcode, kNormalClosure);
          closeSent_ = true;
        } else {
          send(kBinaryOpcode, frame->payload);
        }
      }
      // The next read starts after the frames are taken, so chunk_ has one reader at a time.
      read();
    }

    void send(std::uint8_t opcode, const std::string& payload) {
      // Frames from a server carry no mask, so the second byte is just the length. A payload of
      // 300 bytes gets the bytes 126, 1 and 44; two length bytes can express at most 65535.
      std::string frame(1, static_cast<char>(kFinalBit | opcode));
      if (payload.size() < kTwoByteLength) {
        frame += static_cast<char>(payload.size());
      } else {
        frame += static_cast<char>(kTwoByteLength);
        frame += static_cast<char>(payload.size() >> 8);
        frame += static_cast<char>(payload.size() & 0xff);
      }
      replies_.push_back(frame + payload);
      // A size of 1 means that no write was running. Otherwise the running one takes the next
      // reply when it finishes, so two writes do not mix their bytes on the stream.
      if (replies_.size() == 1) {
        write();
      }
    }

    void flush() {
      if (replies_.empty() && closeAfterWrites_) {
        boost::beast::get_lowest_layer(ws_).close();
        end();
      }
    }

    void write() {
      // The buffer refers to the string in the queue, which must stay there until the write is
      // done. Adding to the end of a deque does not move it.
      boost::asio::async_write(ws_.next_layer(), boost::asio::buffer(replies_.front()),
                               [self = this->shared_from_this()](boost::beast::error_code ec, std::size_t) {
                                 if (ec) {
                                   self->end();
                                   return;
                                 }
                                 self->replies_.pop_front();
                                 if (!self->replies_.empty()) {
                                   self->write();
                                 } else {
                                   self->flush();
                                 }
                               });
    }

    void end() {
      // A read and a write can both fail on the same connection; the flag makes it count once.
      if (!ended_) {
        ended_ = true;
        ++log_->ended;
      }
    }

    boost::beast::websocket::stream<Next> ws_;
    std::shared_ptr<ServerLog> log_;
    std::array<char, 4096> chunk_{};
    std::string pending_;
    std::deque<std::string> replies_;
    bool closeSent_ = false;
    bool closeAfterWrites_ = false;
    bool ended_ = false;
  };

  void accept() {
    acceptor_.async_accept([this](boost::beast::error_code ec, boost::asio::ip::tcp::socket socket) {
      if (ec) {
        return;
      }
      ++log_->accepted;
      if (secure_) {
        std::make_shared<Connection<true>>(std::move(socket), tls_, log_)->start();
      } else {
        std::make_shared<Connection<false>>(std::move(socket), tls_, log_)->start();
      }
      // Each async_accept takes one connection, so the next has to be asked for here.
      accept();
    });
  }

  boost::asio::ssl::context tls_;
  boost::asio::io_context io_;
  boost::asio::ip::tcp::acceptor acceptor_{io_};
  bool secure_;
  // Connections hold their own share of the log, so it stays valid for those destroyed along with
  // io_, after this member.
  std::shared_ptr<ServerLog> log_ = std::make_shared<ServerLog>();
};

// Accepts TCP connections and never answers, so a client's handshake stays pending; counts the connections
// that their client closed.
class SilentTestServer {
 public:
  SilentTestServer() {
    acceptor_.open(boost::asio::ip::tcp::v4());
    acceptor_.bind({boost::asio::ip::make_address("127.0.0.1"), 0});
    acceptor_.listen();
    accept();
  }

  [[nodiscard]] std::uint16_t port() const { return acceptor_.local_endpoint().port(); }
  [[nodiscard]] int accepted() const { return accepted_; }
  [[nodiscard]] int closedByClient() const { return closedByClient_; }

  void poll() {
    if (io_.stopped()) {
      io_.restart();
    }
    io_.poll();
  }

 private:
  // Peers are held by unique_ptr so that they stay in place when the vector grows, since a pending
  // read refers to the socket and its buffer.
  struct Peer {
    explicit Peer(boost::asio::ip::tcp::socket s) : socket(std::move(s)) {}
    boost::asio::ip::tcp::socket socket;
    std::array<char, 4096> buffer{};
  };

  void accept() {
    acceptor_.async_accept([this](boost::beast::error_code ec, boost::asio::ip::tcp::socket socket) {
      if (ec) {
        return;
      }
      ++accepted_;
      peers_.push_back(std::make_unique<Peer>(std::move(socket)));
      drain(*peers_.back());
      accept();
    });
  }

  // Reads and drops what the client sends until it closes.
  void drain(Peer& peer) {
    peer.socket.async_read_some(boost::asio::buffer(peer.buffer),
                                [this, &peer](boost::beast::error_code ec, std::size_t) {
                                  if (ec) {
                                    // An aborted read comes from this side closing the socket, so
                                    // it is not counted as the client's doing.
                                    if (ec != boost::asio::error::operation_aborted) {
                                      ++closedByClient_;
                                    }
                                    return;
                                  }
                                  drain(peer);
                                });
  }

  boost::asio::io_context io_;
  boost::asio::ip::tcp::acceptor acceptor_{io_};
  // Declared after io_, so the sockets are destroyed before the io_context they belong to.
  std::vector<std::unique_ptr<Peer>> peers_;
  int accepted_ = 0;
  int closedByClient_ = 0;
};

}  // namespace varnolo::platform::desktop
