#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/network.hpp"

namespace varnolo::platform::desktop {

// HTTP(S) on libcurl's multi interface. Nothing here blocks: transfers advance and complete only in `poll`,
// which the loop calls every turn, and each completion runs once. Links are http or https only, also after
// redirects; certificates and host names are always verified; a body past `HttpLimits::maxBodyBytes` fails
// the transfer. A download writes beside its file and renames over it only after a 2xx answer arrived whole.
class CurlHttpClient final : public platform::HttpClient {
 public:
  // Throws `std::runtime_error` when `tls.extraCaFile` cannot be read: a misconfiguration, not a network
  // fault.
  explicit CurlHttpClient(const platform::TlsOptions& tls, const platform::HttpLimits& limits = {});
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;
  // Transfers still running are dropped without their completions; their partial files are removed.
  ~CurlHttpClient() override;

  TransferId get(const std::string& url, std::function<void(const HttpResponse&)> done) override;
  TransferId download(const std::string& url, const std::filesystem::path& file,
                      std::function<void(const HttpResponse&)> done) override;
  void cancel(TransferId id) override;

  // Advances the transfers and runs the completions that were due when it started; a transfer started from a
  // completion completes in a later call at the earliest.
  void poll();
  // Transfers started and neither completed nor cancelled.
  [[nodiscard]] std::size_t pending() const { return transfers_.size() + due_.size(); }

 private:
  struct Transfer;
  struct Due {
    std::uint64_t sequence = 0;
    TransferId id;
    HttpResponse response;
    std::function<void(const HttpResponse&)> done;
  };

  TransferId start(const std::string& url, const std::filesystem::path* file,
                   std::function<void(const HttpResponse&)> done);
  void fail(TransferId id, std::string why, std::function<void(const HttpResponse&)> done);
  void finish(Transfer& transfer, int code);

  platform::HttpLimits limits_;
  std::string caBundle_;  // the system's roots and the extra certificate, when one is given
  void* multi_ = nullptr;
  std::uint64_t nextId_ = 1;
  std::uint64_t nextSequence_ = 0;
  std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers_;
  std::deque<Due> due_;
};

}  // namespace varnolo::platform::desktop
