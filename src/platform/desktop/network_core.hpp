#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ssl/context.hpp>

#include "platform/network.hpp"

namespace varnolo::platform::desktop {

// What every socket and probe of one network shares: the event loop that `DesktopNetwork::poll` drives
// without ever blocking, and the trust settings of secure connections. Sockets share ownership of it, so a
// socket that outlives its network stays safe; it just makes no more progress.
struct NetworkCore {
  // Trusts the system's roots and `tls.extraCaFile`; throws `std::runtime_error` when that file cannot be
  // read.
  explicit NetworkCore(const TlsOptions& tls);
  // Declared first so that it outlives the streams that the loop's pending handlers still own.
  boost::asio::ssl::context tls;
  boost::asio::io_context io;
};

}  // namespace varnolo::platform::desktop
