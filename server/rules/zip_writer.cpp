/*
 * Builds a zip archive in memory with libzip and returns its bytes. The archive is written into a
 * growable buffer source, closed, and then read back from that same source. Most of the care goes
 * into who frees which source when a step fails.
 */
#include "server/rules/zip_writer.hpp"

#include <zip.h>

#include <memory>
#include <stdexcept>

namespace varnolo::server {
namespace {

struct SourceFree {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};

}  // namespace

std::string writeZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  std::unique_ptr<zip_source_t, SourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!buffer) throw std::runtime_error("libzip could not make a buffer");
  zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error("libzip could not open the buffer");
  // zip_close frees the source it was opened on; the buffer must outlive it to be read.
  zip_source_keep(buffer.get());
  for (const auto& [name, bytes] : entries) {
    // The final 0 leaves the bytes with the caller. libzip reads them in zip_close, so the entries
    // must stay unchanged until then.
    zip_source_t* entry = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (entry == nullptr || zip_file_add(archive, name.c_str(), entry, ZIP_FL_ENC_UTF_8) < 0) {
      // A source passes to the archive only when zip_file_add succeeds, so a failed one is freed
      // here; freeing null does nothing.
      zip_source_free(entry);
      zip_discard(archive);
      throw std::runtime_error("libzip could not add " + name);
    }
  }
  if (zip_close(archive) != 0) {
    // A failed zip_close leaves the archive open, so it still has to be discarded.
    zip_discard(archive);
    throw std::runtime_error("libzip could not write the archive");
  }

  zip_stat_t stat;
  if (zip_source_stat(buffer.get(), &stat) != 0 || zip_source_open(buffer.get()) != 0) {
    throw std::runtime_error("libzip could not read the archive back");
  }
  std::string out(static_cast<std::size_t>(stat.size), '\0');
  const zip_int64_t read = zip_source_read(buffer.get(), out.data(), stat.size);
  zip_source_close(buffer.get());
  if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size)
    throw std::runtime_error("libzip read too little");
  return out;
}

}  // namespace varnolo::server
