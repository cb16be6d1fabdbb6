/*
 * Serves files over HTTP, asking a lookup function for the content of a path. An accept loop makes
 * a connection for a new socket, and the connection then alternates between reading a request and
 * writing its reply until an error or the end of keep-alive. The server owns the shared state, and
 * connections and the accept handler hold it weakly, so destroying the server ends them. The
 * connection table has no lock, so the handlers and the destructor must not run at the same time.
 */
#include "server/transport/http_file_server.hpp"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

#include <map>

#include "server/transport/listen.hpp"

namespace varnolo::server {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using asio::ip::tcp;

constexpr std::string_view kServerName = "varnolo-server";

}  // namespace

class HttpConnection;

// Connections are held weakly here because their own pending handlers keep them alive; the table
// only lets the server find and close them.
struct HttpFileServer::Shared {
  Shared(tcp::acceptor a, Lookup l) : acceptor(std::move(a)), lookup(std::move(l)) {}
  tcp::acceptor acceptor;
  Lookup lookup;
  std::uint64_t nextId = 1;
  std::map<std::uint64_t, std::weak_ptr<HttpConnection>> connections;
};

class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
 public:
  HttpConnection(tcp::socket socket, std::uint64_t id, std::weak_ptr<HttpFileServer::Shared> shared)
      : socket_(std::move(socket)), id_(id), shared_(std::move(shared)) {}

  void readNext() {
    // A fresh request, so that no header or body of the previous one remains. The buffer is kept,
    // since it may already hold the start of the next request.
    request_ = {};
    http::async_read(socket_, buffer_, request_,
                     [self = shared_from_this()](boost::system::error_code ec, std::size_t) {
                       if (ec) return self->end();
                       self->respond();
                     });
  }

  // Can run twice, from the server's destructor and then from the handler it cancels: the socket
  // errors are ignored and the table entry is erased only while the shared state exists.
  void end() {
    boost::system::error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
    if (const auto shared = shared_.lock()) shared->connections.erase(id_);
  }

 private:
  void respond() {
    const auto shared = shared_.lock();
    if (!shared) return end();
    response_ = {};
    response_.version(request_.version());
    response_.set(http::field::server, kServerName);
    response_.keep_alive(request_.keep_alive());
    const bool head = request_.method() == http::verb::head;
    if (request_.method() != http::verb::get && !head) {
      response_.result(http::status::method_not_allowed);
      response_.set(http::field::allow, "GET, HEAD");
    } else {
      std::string_view path(request_.target().data(), request_.target().size());
      // Without a question mark find gives npos and the whole target stays. A target of
      // "/a/b.js?v=1" is looked up as "a/b.js".
      path = path.substr(0, path.find('?'));
      if (path.starts_with('/')) path.remove_prefix(1);
      if (auto file = shared->lookup(path)) {
        response_.result(http::status::ok);
        response_.set(http::field::content_type, std::string(file->contentType));
        response_.body() = std::move(file->body);
      } else {
        response_.result(http::status::not_found);
      }
    }
    // Sets Content-Length from the body, so it has to come before a HEAD reply's body is cleared.
    response_.prepare_payload();
    // HEAD tells the length of what GET would send, and sends none of it.
    if (head) response_.body().clear();
    // The serializer refers to the response, and both are members because the write goes on after
    // this method returns.
    serializer_.emplace(response_);
    http::async_write(socket_, *serializer_,
                      [self = shared_from_this()](boost::system::error_code ec, std::size_t) {
                        // Dropped before the next round replaces the response it refers to.
                        self->serializer_.reset();
                        if (ec || !self->response_.keep_alive()) return self->end();
                        self->readNext();
                      });
  }

  tcp::socket socket_;
  std::uint64_t id_;
  std::weak_ptr<HttpFileServer::Shared> shared_;
  boost::beast::flat_buffer buffer_;
  http::request<http::string_body> request_;
  http::response<http::string_body> response_;
  std::optional<http::response_serializer<http::string_body>> serializer_;
};

namespace {

void acceptNext(const std::shared_ptr<HttpFileServer::Shared>& shared) {
  shared->acceptor.async_accept(
      [weak = std::weak_ptr(shared)](boost::system::error_code ec, tcp::socket socket) {
        // With the server gone the lock fails and the loop ends, dropping the new socket.
        const auto live = weak.lock();
        if (!live) return;
        if (!ec) {
          const std::uint64_t id = live->nextId++;
          auto connection = std::make_shared<HttpConnection>(std::move(socket), id, weak);
          live->connections[id] = connection;
          connection->readNext();
        }
        // A failed accept does not stop the loop; only a closed acceptor does.
        if (live->acceptor.is_open()) acceptNext(live);
      });
}

}  // namespace

HttpFileServer::HttpFileServer(asio::io_context& io, const std::string& host, std::uint16_t port,
                               Lookup lookup)
    : shared_(std::make_shared<Shared>(listenOn(io, host, port), std::move(lookup))) {
  acceptNext(shared_);
}

HttpFileServer::~HttpFileServer() {
  boost::system::error_code ignored;
  // Closed first, so that no new connection is accepted while the existing ones are ended.
  shared_->acceptor.close(ignored);
  // A copy, because end erases from the table and would invalidate the iterator of this loop.
  const auto connections = shared_->connections;
  for (const auto& [id, weak] : connections) {
    if (const auto connection = weak.lock()) connection->end();
  }
}

std::uint16_t HttpFileServer::port() const {
  // Asks the socket for the port it is bound to, not the number passed to the constructor.
  return shared_->acceptor.local_endpoint().port();
}

}  // namespace varnolo::server
