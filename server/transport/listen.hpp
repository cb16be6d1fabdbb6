#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <cstdint>
#include <string>

namespace varnolo::server {

// An acceptor on the host's first address and the port (0: a free one the system picks). Throws when the host
// does not resolve or the port cannot be had.
[[nodiscard]] boost::asio::ip::tcp::acceptor listenOn(boost::asio::io_context& io, const std::string& host,
                                                      std::uint16_t port);

}  // namespace varnolo::server
