/*
 * Runs HTTP downloads and plain GETs side by side on one thread through a curl multi handle. A
 * request becomes a Transfer in `transfers_`, or goes straight to `due_` as a failure when it
 * cannot start. Each poll lets curl move data into the transfers, turns finished ones into
 * responses in `due_`, and then runs the completions queued so far. Callbacks therefore run from
 * poll and not from the call that started the request.
 */
#include "platform/desktop/curl_http_client.hpp"

#include <curl/curl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace varnolo::platform::desktop {
namespace {

constexpr const char* kAllowedProtocols = "http,https";
constexpr const char* kSystemBundle = "/etc/ssl/certs/ca-certificates.crt";
constexpr const char* kUserAgent = "Varnolo";
constexpr long kVerifyHostName = 2;  // curl's value for "the name must match the certificate"

// An empty file gives an empty string, not nullopt, so the constructor tests for both when it
// reads the extra certificate.
std::optional<std::string> readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes{std::istreambuf_iterator<char>(in), {}};
  if (in.bad()) return std::nullopt;
  return bytes;
}

// Error texts may quote a link, and a query can carry a token: whatever follows a '?' up to a space goes.
std::string withoutQueries(std::string text) {
  for (auto at = text.find('?'); at != std::string::npos; at = text.find('?', at)) {
    const auto end = text.find_first_of(" \t\n'\"", at);
    text.erase(at, end == std::string::npos ? std::string::npos : end - at);
  }
  return text;
}

struct UrlParts {
  std::string scheme;
  std::string host;
};

// Without flags curl refuses a link that has no scheme, such as "example.com/a", and the result is
// then nullopt.
std::optional<UrlParts> parseUrl(const std::string& url) {
  CURLU* handle = curl_url();
  if (handle == nullptr) return std::nullopt;
  std::optional<UrlParts> parts;
  if (curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
      parts = UrlParts{scheme, host};
    }
    // curl allocated these strings, so curl must free them. Either may still be null after a
    // failed call.
    curl_free(scheme);
    curl_free(host);
  }
  curl_url_cleanup(handle);
  return parts;
}

// Flushes the bytes to the disk before the rename, so that a crash cannot leave a renamed but empty file.
bool closeDurably(std::FILE*& out) {
  bool ok = std::fflush(out) == 0 && ::fsync(::fileno(out)) == 0;
  // The file is closed even when the flush failed, which is why `ok` comes last. The pointer is
  // then cleared so that ~Transfer does not close it again.
  ok = std::fclose(out) == 0 && ok;
  out = nullptr;
  return ok;
}

}  // namespace

// Owns the curl handle, the open file and the part file of one request. curl keeps the addresses
// of this object and of its error buffer, so it is held by unique_ptr and cannot be copied.
struct CurlHttpClient::Transfer {
  Transfer(CURLM* multiHandle, TransferId transferId) : multi(multiHandle), id(transferId) {}
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer() {
    // The handle must leave the multi handle before it is cleaned up. `easy` is set here only for
    // a handle that was added.
    if (easy != nullptr) {
      curl_multi_remove_handle(multi, easy);
      curl_easy_cleanup(easy);
    }
    if (out != nullptr) std::fclose(out);
    if (!part.empty()) {
      std::error_code ignored;
      std::filesystem::remove(part, ignored);
    }
  }

  CURLM* multi;
  TransferId id;
  CURL* easy = nullptr;
  std::function<void(const HttpResponse&)> done;
  std::string host;
  std::size_t maxBytes = 0;
  std::size_t received = 0;
  std::string body;
  std::filesystem::path file;  // empty for a plain GET
  std::filesystem::path part;  // removed with the transfer unless renamed over `file`
  std::FILE* out = nullptr;
  bool tooLarge = false;
  bool writeFailed = false;
  std::array<char, CURL_ERROR_SIZE> error{};

  static std::size_t receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // Subtracting avoids the overflow that adding could cause, and `received` never passes
    // `maxBytes`. With a bound of 100 and 90 received, a piece of 11 exceeds the 10 left and is
    // refused whole.
    if (bytes > transfer.maxBytes - transfer.received) {
      transfer.tooLarge = true;
      return 0;  // anything but `bytes` makes curl abort the transfer
    }
    transfer.received += bytes;
    if (transfer.out == nullptr) {
      transfer.body.append(data, bytes);
    } else if (std::fwrite(data, 1, bytes, transfer.out) != bytes) {
      transfer.writeFailed = true;
      return 0;
    }
    return bytes;
  }
};

CurlHttpClient::CurlHttpClient(const platform::TlsOptions& tls, const platform::HttpLimits& limits)
    : limits_(limits) {
  // This comes before curl starts, so an exception here leaves no curl state to clean up.
  if (tls.extraCaFile) {
    const auto extra = readFile(*tls.extraCaFile);
    if (!extra || extra->empty()) {
      throw std::runtime_error("cannot read the certificate file " + tls.extraCaFile->string());
    }
    // A certificate given in memory replaces curl's bundle, so the system's roots go in with it.
    const curl_version_info_data* version = curl_version_info(CURLVERSION_NOW);
    const char* bundle = version->cainfo != nullptr ? version->cainfo : kSystemBundle;
    // If the system bundle cannot be read, the extra certificate is the only root left. The
    // newline keeps the two texts apart when the bundle does not end with one.
    caBundle_ = readFile(bundle).value_or(std::string{});
    caBundle_ += '\n';
    caBundle_ += *extra;
  }
  if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("libcurl did not start");
  multi_ = curl_multi_init();
  if (multi_ == nullptr) {
    curl_global_cleanup();
    throw std::runtime_error("libcurl did not start");
  }
}

CurlHttpClient::~CurlHttpClient() {
  // The transfers must go first, because ~Transfer still uses the multi handle.
  due_.clear();
  transfers_.clear();
  curl_multi_cleanup(multi_);
  curl_global_cleanup();
}

TransferId CurlHttpClient::get(const std::string& url, std::function<void(const HttpResponse&)> done) {
  return start(url, nullptr, std::move(done));
}

TransferId CurlHttpClient::download(const std::string& url, const std::filesystem::path& file,
                                    std::function<void(const HttpResponse&)> done) {
  return start(url, &file, std::move(done));
}

// A null `file` means a plain GET with the body kept in memory. The caller gets an id even when
// the start fails; the error then arrives through poll under that id, and cancel works on it too.
TransferId CurlHttpClient::start(const std::string& url, const std::filesystem::path* file,
                                 std::function<void(const HttpResponse&)> done) {
  const TransferId id{nextId_++};
  const auto parts = parseUrl(url);
  if (!parts || (parts->scheme != "http" && parts->scheme != "https")) {
    fail(id, "only http and https links are followed", std::move(done));
    return id;
  }
  auto transfer = std::make_unique<Transfer>(multi_, id);
  transfer->host = parts->host;
  transfer->maxBytes = limits_.maxBodyBytes;
  if (file != nullptr) {
    transfer->file = *file;
    // The id keeps two downloads of one file from writing into each other.
    transfer->part = file->string() + "." + std::to_string(id.value) + ".part";
    transfer->out = std::fopen(transfer->part.c_str(), "wb");
    if (transfer->out == nullptr) {
      // Nothing was opened, so the destructor must not remove a file of that name.
      transfer->part.clear();
      fail(id, "cannot write " + file->filename().string(), std::move(done));
      return id;
    }
  }
  CURL* easy = curl_easy_init();
  if (easy == nullptr) {
    fail(id, "libcurl could not start a transfer", std::move(done));
    return id;
  }
  transfer->easy = easy;
  // Moving the unique_ptr into the map later does not move the object, so this pointer holds for
  // as long as the transfer exists.
  Transfer* raw = transfer.get();
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, raw);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::receive);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, raw);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, raw->error.data());
  // Timeouts by signal would interrupt the game's one thread.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(limits_.maxRedirects));
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, kVerifyHostName);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits_.timeoutMs);
  // Refuses at once a body whose announced length is past the bound; `receive` catches the rest.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBodyBytes));
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
  if (!caBundle_.empty()) {
    // curl copies the blob, so the local struct may go out of scope.
    curl_blob blob{caBundle_.data(), caBundle_.size(), CURL_BLOB_COPY};
    curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
  }
  // Moved only now, because the early exits above still hand `done` to fail.
  transfer->done = std::move(done);
  if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
    // The handle never joined the multi handle, so it is cleaned up here and hidden from
    // ~Transfer, which would try to remove it.
    transfer->easy = nullptr;
    curl_easy_cleanup(easy);
    fail(id, "libcurl could not start a transfer", std::move(transfer->done));
    return id;
  }
  transfers_.emplace(id.value, std::move(transfer));
  return id;
}

// Queues the failure and does not call `done` here, so the caller has the id before the callback
// runs.
void CurlHttpClient::fail(TransferId id, std::string why, std::function<void(const HttpResponse&)> done) {
  HttpResponse response;
  response.error = std::move(why);
  due_.push_back(Due{nextSequence_++, id, std::move(response), std::move(done)});
}

// A request is either running or due, so both places are searched. An unknown or already completed
// id changes nothing.
void CurlHttpClient::cancel(TransferId id) {
  transfers_.erase(id.value);
  std::erase_if(due_, [id](const Due& due) { return due.id == id; });
}

void CurlHttpClient::poll() {
  if (!transfers_.empty()) {
    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      // The result is copied out first, because finish destroys the handle and the message is not
      // valid after that.
      const CURLcode result = message->data.result;
      char* owner = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
      finish(*reinterpret_cast<Transfer*>(owner), result);
    }
  }
  // Completions queued by the completions below wait for the next poll.
  const std::uint64_t limit = nextSequence_;
  // With 5 and 6 queued, the limit is 7; a failure queued by completion 5 gets number 7 and stays
  // for the next call.
  while (!due_.empty() && due_.front().sequence < limit) {
    // Taken off the queue before it runs, since the callback may itself start or cancel requests
    // and so change `due_`.
    Due due = std::move(due_.front());
    due_.pop_front();
    if (due.done) due.done(due.response);
  }
}

void CurlHttpClient::finish(Transfer& transfer, int code) {
  HttpResponse response;
  long status = 0;
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
  response.status = static_cast<int>(status);
  const auto result = static_cast<CURLcode>(code);
  // The flags are tested before curl's result, because a refusal by `receive` reaches curl as a
  // mere write error.
  if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    response.error = fmt::format("{}: the body is larger than {} bytes", transfer.host, limits_.maxBodyBytes);
  } else if (transfer.writeFailed) {
    response.error = "cannot write " + transfer.file.filename().string();
  } else if (result != CURLE_OK) {
    const std::string detail = withoutQueries(transfer.error.data());
    response.error =
        fmt::format("{}: {}", transfer.host, detail.empty() ? curl_easy_strerror(result) : detail);
  }
  if (transfer.out != nullptr) {
    // The file is closed in every case, but a close error does not replace an earlier one.
    if (!closeDurably(transfer.out) && !response.error) {
      response.error = "cannot write " + transfer.file.filename().string();
    }
    if (response.ok()) {
      // Renaming comes after the durable close. Clearing `part` afterwards tells ~Transfer that
      // nothing is left to remove.
      std::error_code failed;
      std::filesystem::rename(transfer.part, transfer.file, failed);
      if (failed) {
        response.error = "cannot replace " + transfer.file.filename().string();
      } else {
        transfer.part.clear();
      }
    }
  } else {
    // A failed GET also hands over the bytes that arrived before the error.
    response.body = std::move(transfer.body);
  }
  // Copied because the erase below destroys `transfer`, and the reference must not be used after
  // it.
  const TransferId id = transfer.id;
  due_.push_back(Due{nextSequence_++, id, std::move(response), std::move(transfer.done)});
  transfers_.erase(id.value);  // also removes a part file that was not renamed
}

}  // namespace varnolo::platform::desktop
