#pragma once

#include <boost/asio/io_context.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "server/rules/file_store.hpp"

namespace varnolo::server {

// The file store over plain HTTP/1.1: GET and HEAD of the paths the lookup knows, 404 for the rest, 405 for
// other methods; connections are kept alive as the client asks.
class HttpFileServer {
 public:
  // `path` has no leading slash and no query.
  using Lookup = std::function<std::optional<StoredFile>(std::string_view path)>;

  HttpFileServer(boost::asio::io_context& io, const std::string& host, std::uint16_t port, Lookup lookup);
  HttpFileServer(const HttpFileServer&) = delete;
  HttpFileServer& operator=(const HttpFileServer&) = delete;
  ~HttpFileServer();

  [[nodiscard]] std::uint16_t port() const;

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace varnolo::server
