/*
 * Turns a host and port into a listening TCP acceptor: the host is tried as a literal address
 * first and resolved as a name if that fails, then the socket is opened, bound and set listening.
 */
#include "server/transport/listen.hpp"

#include <boost/asio/ip/address.hpp>

#include <stdexcept>

namespace varnolo::server {

boost::asio::ip::tcp::acceptor listenOn(boost::asio::io_context& io, const std::string& host,
                                        std::uint16_t port) {
  using boost::asio::ip::tcp;
  boost::system::error_code ec;
  auto address = boost::asio::ip::make_address(host, ec);
  if (ec) {
    // A name, not an address: the resolver is asked once, at start.
    tcp::resolver resolver(io);
    const auto results = resolver.resolve(host, "", ec);
    if (ec || results.empty()) throw std::runtime_error("cannot resolve the host " + host);
    address = results.begin()->endpoint().address();
  }
  const tcp::endpoint endpoint(address, port);
  tcp::acceptor acceptor(io);
  // The address decides between IPv4 and IPv6, so the socket is opened with its protocol.
  acceptor.open(endpoint.protocol());
  // Has to come before bind to affect it.
  acceptor.set_option(tcp::acceptor::reuse_address(true));
  acceptor.bind(endpoint, ec);
  if (ec)
    throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) + ": " + ec.message());
  acceptor.listen();
  return acceptor;
}

}  // namespace varnolo::server
