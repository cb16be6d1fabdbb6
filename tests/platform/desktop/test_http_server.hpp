/*
 * Runs a small HTTP or HTTPS server inside the test process, with a throwaway certificate made in
 * memory for the HTTPS case. One coroutine accepts connections and starts a session for each; the
 * session does the TLS handshake if there is one, reads a single request, answers it by path and
 * ends. All coroutines run on the server's one thread, so they share their state without locks.
 * The test thread reaches them through a posted call in release() and two atomic counters.
 */
#pragma once

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast.hpp>
#include <boost/beast/ssl.hpp>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace varnolo::platform::desktop {

// A certificate for 127.0.0.1 that signs itself, with its key, both as PEM.
struct SelfSigned {
  std::string certificate;
  std::string key;

  static SelfSigned make() {
    constexpr long kValidSeconds = 3600;
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    // Versions count from zero: 2 is X.509 v3, which the extensions below need.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -kValidSeconds);
    X509_gmtime_adj(X509_getm_notAfter(cert), kValidSeconds);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // Issuer and subject are the same certificate, as it signs itself.
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                     std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
      X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
      X509_add_ext(cert, extension, -1);
      // X509_add_ext has stored a copy, so this one is freed here.
      X509_EXTENSION_free(extension);
    }
    // Signing comes last because the signature covers everything set above.
    X509_sign(cert, key, EVP_sha256());
    SelfSigned made;
    // Both texts are copies, so the OpenSSL objects can be freed right after.
    made.certificate = pem([cert](BIO* out) { PEM_write_bio_X509(out, cert); });
    made.key =
        pem([key](BIO* out) { PEM_write_bio_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr); });
    X509_free(cert);
    EVP_PKEY_free(key);
    return made;
  }

 private:
  template <class Write>
  static std::string pem(Write write) {
    BIO* out = BIO_new(BIO_s_mem());
    write(out);
    char* data = nullptr;
    // `data` points into memory that the BIO owns and that has no terminating zero. The text is
    // therefore copied by its size, before the BIO is freed.
    const long size = BIO_get_mem_data(out, &data);
    std::string text(data, static_cast<std::size_t>(size));
    BIO_free(out);
    return text;
  }
};

// An HTTP(S) server on a free loopback port, on a thread of its own, answering each request on a fresh
// connection by its path:
//   /hello        200 "hello"            /redirect   302 to /hello
//   /to-file      302 to a file link     /to-ftp     302 to an ftp link
//   /loop         302 to itself          /missing    404
//   /big          200 with `kBigBytes`   /big-chunked  the same without announcing the length
//   /held         200 "held", once `release` has been called
class TestHttpServer {
 public:
  static constexpr std::size_t kBigBytes = 4096;

  explicit TestHttpServer(const std::optional<SelfSigned>& tls = std::nullopt) {
    if (tls) {
      ssl_.emplace(boost::asio::ssl::context::tls_server);
      ssl_->use_certificate_chain(boost::asio::buffer(tls->certificate));
      ssl_->use_private_key(boost::asio::buffer(tls->key), boost::asio::ssl::context::pem);
    }
    // The acceptor was bound to port 0, so the system picked the port and it has to be asked for.
    port_ = acceptor_.local_endpoint().port();
    boost::asio::co_spawn(io_, accept(), boost::asio::detached);
    // The thread starts last: the certificate and port are in place by then, and the spawned
    // accept() gives run() work, without which it would return at once.
    thread_ = std::thread([this] { io_.run(); });
  }
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;
  ~TestHttpServer() {
    // stop() makes run() return even while requests are held. The join must come before the
    // members that the thread uses are destroyed.
    io_.stop();
    thread_.join();
  }

  [[nodiscard]] std::string url(std::string_view path) const {
    return std::string(ssl_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + std::string(path);
  }
  // Counts requests that were read whole, while answered() counts responses written whole. One
  // request waiting on /held gives 1 and 0.
  [[nodiscard]] int requests() const { return requests_.load(); }
  [[nodiscard]] int answered() const { return answered_.load(); }
  // Lets the requests waiting on /held, and later ones, be answered.
  void release() {
    // Posting moves the work to the server's thread, the one that uses released_ and held_.
    boost::asio::post(io_, [this] {
      released_ = true;
      // cancel() just queues the wake-up. The sessions remove themselves from held_ after this
      // loop, so it does not change underfoot.
      for (auto* timer : held_) timer->cancel();
    });
  }

 private:
  using Request = boost::beast::http::request<boost::beast::http::string_body>;
  using Response = boost::beast::http::response<boost::beast::http::string_body>;

  boost::asio::awaitable<void> accept() {
    while (true) {
      auto socket = co_await acceptor_.async_accept(boost::asio::use_awaitable);
      // Each session runs on its own, so one waiting on /held does not keep others from being
      // accepted.
      boost::asio::co_spawn(io_, session(std::move(socket)), boost::asio::detached);
    }
  }

  boost::asio::awaitable<void> session(boost::asio::ip::tcp::socket socket) {
    try {
      if (ssl_) {
        boost::beast::ssl_stream<boost::beast::tcp_stream> stream(std::move(socket), *ssl_);
        // A client that rejects the certificate makes this throw, so no request is counted for it.
        co_await stream.async_handshake(boost::asio::ssl::stream_base::server, boost::asio::use_awaitable);
        co_await exchange(stream);
      } else {
        boost::beast::tcp_stream stream(std::move(socket));
        co_await exchange(stream);
      }
    } catch (const std::exception&) {
      // The client hung up, as it does on purpose when it refuses an answer.
    }
  }

  template <class Stream>
  boost::asio::awaitable<void> exchange(Stream& stream) {
    namespace http = boost::beast::http;
    boost::beast::flat_buffer buffer;
    Request request;
    co_await http::async_read(stream, buffer, request, boost::asio::use_awaitable);
    ++requests_;
    const std::string target(request.target());
    // Without a '?' find() returns npos and the whole target is kept; "/hello?x=1" becomes
    // "/hello".
    const std::string path = target.substr(0, target.find('?'));
    Response response{http::status::ok, request.version()};
    bool chunked = false;
    if (path == "/hello") {
      response.body() = "hello";
    } else if (path == "/redirect" || path == "/to-file" || path == "/to-ftp" || path == "/loop") {
      response.result(http::status::found);
      const std::string location = path == "/redirect"  ? url("/hello")
                                   : path == "/to-file" ? "file:///etc/hostname?token=secret"
                                   : path == "/to-ftp" ? "ftp://127.0.0.1:" + std::to_string(port_) + "/hello"
                                                       : url("/loop");
      response.set(http::field::location, location);
    } else if (path == "/big" || path == "/big-chunked") {
      response.body() = std::string(kBigBytes, 'x');
      chunked = path == "/big-chunked";
    } else if (path == "/held") {
      if (!released_) {
        // The timer is set to the latest possible time, so in practice it ends when release()
        // cancels it.
        boost::asio::steady_timer wait(io_, std::chrono::steady_clock::time_point::max());
        held_.push_back(&wait);
        boost::system::error_code cancelled;
        // Cancelling ends the wait with an error. Redirecting that into a variable lets the
        // session go on to its answer, where a throw would drop the connection.
        co_await wait.async_wait(boost::asio::redirect_error(boost::asio::use_awaitable, cancelled));
        // The timer lives in this coroutine, so its pointer must leave the list before the timer
        // is gone.
        std::erase(held_, &wait);
      }
      response.body() = "held";
    } else {
      response.result(http::status::not_found);
      response.body() = "not here";
    }
    response.keep_alive(false);
    if (chunked) {
      // Chunked encoding sends the body without a Content-Length; the other branch lets
      // prepare_payload() set one.
      response.chunked(true);
    } else {
      response.prepare_payload();
    }
    co_await http::async_write(stream, response, boost::asio::use_awaitable);
    ++answered_;
  }

  boost::asio::io_context io_;
  // Constructing the acceptor with an endpoint also binds and listens, so clients can connect as
  // soon as the server object exists.
  boost::asio::ip::tcp::acceptor acceptor_{io_, {boost::asio::ip::make_address("127.0.0.1"), 0}};
  std::vector<boost::asio::steady_timer*> held_;  // the requests waiting on /held
  bool released_ = false;
  std::optional<boost::asio::ssl::context> ssl_;
  std::uint16_t port_ = 0;
  std::atomic<int> requests_{0};
  std::atomic<int> answered_{0};
  std::thread thread_;
};

}  // namespace varnolo::platform::desktop
