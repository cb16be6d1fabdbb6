/*
 * Sets up the TLS client settings that the sockets of one network share, before any connection is
 * made.
 */
#include "platform/desktop/network_core.hpp"

#include <boost/system/system_error.hpp>
#include <stdexcept>
#include <string>

namespace varnolo::platform::desktop {
namespace {

boost::asio::ssl::context makeTlsContext(const TlsOptions& options) {
  boost::asio::ssl::context context(boost::asio::ssl::context::tls_client);
  // With these versions switched off, TLS 1.2 is the oldest that can be negotiated.
  context.set_options(boost::asio::ssl::context::default_workarounds | boost::asio::ssl::context::no_sslv2 |
                      boost::asio::ssl::context::no_sslv3 | boost::asio::ssl::context::no_tlsv1 |
                      boost::asio::ssl::context::no_tlsv1_1);
  // The handshake fails when the server's certificate does not lead to a trusted root.
  context.set_verify_mode(boost::asio::ssl::verify_peer);
  context.set_default_verify_paths();
  // The extra file adds to the system's roots and does not replace them. A load error is rethrown
  // with the file's name, which the original error lacks.
  if (options.extraCaFile) {
    try {
      context.load_verify_file(options.extraCaFile->string());
    } catch (const boost::system::system_error& error) {
      throw std::runtime_error("cannot read the certificate file " + options.extraCaFile->string() + ": " +
                               error.code().message());
    }
  }
  return context;
}

}  // namespace

NetworkCore::NetworkCore(const TlsOptions& options) : tls(makeTlsContext(options)) {}

}  // namespace varnolo::platform::desktop
