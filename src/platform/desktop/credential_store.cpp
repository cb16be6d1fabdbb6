/*
 * Picks where secrets are kept and implements the variant that keeps them in encrypted files. The
 * constructor prepares the folder, makes the key file if there is none and loads the key, and
 * storing and loading refuse to work without that key. Storing runs seal and then writeOwnerOnly;
 * loading runs readAll and then unseal; both find the path through fileOf. Most failures come back
 * as false or an empty optional, and the constructor leaves its reason for problem().
 */
#include "platform/desktop/credential_store.hpp"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/desktop/keyring_credential_store.hpp"

namespace varnolo::platform::desktop {
namespace {

constexpr std::size_t kKeyBytes = 32;
// A sealed file is laid out as magic, nonce, encrypted secret and tag, so changing one of these
// sizes makes existing files unreadable.
constexpr std::size_t kNonceBytes = 12;
constexpr std::size_t kTagBytes = 16;
// Starts every sealed file, and is bound into its seal with the secret's name.
constexpr std::string_view kMagic = "VSC1";
constexpr const char* kSealedExtension = ".sealed";
constexpr mode_t kOwnerOnlyFile = 0600;
constexpr mode_t kOwnerOnlyFolder = 0700;
// Permission bits of group and others. Mode 0640 gives 0640 & 077 = 040, which is not zero, so
// readKey refuses it; 0600 gives 0.
constexpr mode_t kOthersBits = 077;
// Bytes of randomness in the name of a file being written.
constexpr std::size_t kTempNameBytes = 8;

// A file descriptor, closed when it goes.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  // A copy would close the same descriptor twice.
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  [[nodiscard]] int get() const { return fd_; }
  [[nodiscard]] bool ok() const { return fd_ >= 0; }

 private:
  int fd_;
};

// Two digits for each byte, high half first: 0x3f picks digits 3 and 15 and gives "3f".
std::string hex(const unsigned char* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 0xf];
  }
  return out;
}

std::optional<std::string> randomBytes(std::size_t count) {
  std::string out(count, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1)
    return std::nullopt;
  return out;
}

std::string randomName() {
  const auto bytes = randomBytes(kTempNameBytes).value_or(std::string(kTempNameBytes, '\0'));
  return hex(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// A write may take only part of the data, so the view shrinks until nothing is left. An
// interrupted call is repeated, but a result of 0 is a failure, since repeating it could loop
// forever.
bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// An empty file gives an empty string; nullopt means a read error, and whatever was read before it
// is dropped.
std::optional<std::string> readAll(int fd) {
  std::string out;
  std::array<char, 4096> buffer{};
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return out;
    out.append(buffer.data(), static_cast<std::size_t>(n));
  }
}

// Writes an owner-only file beside `file` and renames it over, so a failure leaves the old one whole.
bool writeOwnerOnly(const std::filesystem::path& file, std::string_view data) {
  std::filesystem::path temp = file;
  temp += ".tmp-" + randomName();
  bool ok = false;
  {
    // O_EXCL insists on a new file. fchmod then sets the exact mode, because the umask can take
    // bits away from the mode given to open.
    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kOwnerOnlyFile));
    ok = fd.ok() && ::fchmod(fd.get(), kOwnerOnlyFile) == 0 && writeAll(fd.get(), data) &&
         ::fsync(fd.get()) == 0;
  }
  // The data is synced before this step; otherwise a crash could leave the final name on an
  // incomplete file.
  if (ok) ok = ::rename(temp.c_str(), file.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

std::string additionalData(const std::string& name) {
  return std::string(kMagic) + name;
}

// GCM output is as long as its input, so a 5-byte secret gives 4 + 12 + 5 + 16 = 37 bytes. The
// name is authenticated but not stored in the result, so unseal must be given the same name.
std::optional<std::string> seal(const std::string& key, const std::string& name, const std::string& secret) {
  // A nonce must not repeat under one key, or GCM loses its protection, so each call draws a new
  // one.
  const auto nonce = randomBytes(kNonceBytes);
  if (!nonce) return std::nullopt;
  const std::string aad = additionalData(name);
  std::string out = std::string(kMagic) + *nonce;
  const std::size_t bodyAt = out.size();
  out.resize(bodyAt + secret.size() + kTagBytes);
  auto* body = reinterpret_cast<unsigned char*>(out.data() + bodyAt);

  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  int length = 0;
  int finalLength = 0;
  // OpenSSL needs this order: cipher, nonce length, key and nonce, additional data (passed with a
  // null output), the secret, the final step, and then the tag, which goes right behind the
  // encrypted bytes.
  const bool ok =
      ctx != nullptr && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceBytes), nullptr) == 1 &&
      EVP_EncryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                         reinterpret_cast<const unsigned char*>(nonce->data())) == 1 &&
      EVP_EncryptUpdate(ctx, nullptr, &length, reinterpret_cast<const unsigned char*>(aad.data()),
                        static_cast<int>(aad.size())) == 1 &&
      EVP_EncryptUpdate(ctx, body, &length, reinterpret_cast<const unsigned char*>(secret.data()),
                        static_cast<int>(secret.size())) == 1 &&
      EVP_EncryptFinal_ex(ctx, body + length, &finalLength) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes), body + secret.size()) == 1;
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) return std::nullopt;
  return out;
}

std::optional<std::string> unseal(const std::string& key, const std::string& name,
                                  const std::string& sealed) {
  // The shortest acceptable file holds an empty secret: 4 + 12 + 16 = 32 bytes. Without this check
  // the subtraction for bodyBytes could wrap around.
  if (sealed.size() < kMagic.size() + kNonceBytes + kTagBytes || !sealed.starts_with(kMagic))
    return std::nullopt;
  const std::string aad = additionalData(name);
  const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.data() + kMagic.size());
  const auto* body = nonce + kNonceBytes;
  const std::size_t bodyBytes = sealed.size() - kMagic.size() - kNonceBytes - kTagBytes;
  std::string tag = sealed.substr(sealed.size() - kTagBytes);
  std::string out(bodyBytes, '\0');

  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  int length = 0;
  int finalLength = 0;
  // Decrypted bytes land in `out` before they are verified. EVP_DecryptFinal_ex checks the tag, so
  // the tag must be set before it, and `out` may be returned only when the whole chain succeeds.
  const bool ok =
      ctx != nullptr && EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceBytes), nullptr) == 1 &&
      EVP_DecryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.data()), nonce) ==
          1 &&
      EVP_DecryptUpdate(ctx, nullptr, &length, reinterpret_cast<const unsigned char*>(aad.data()),
                        static_cast<int>(aad.size())) == 1 &&
      EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &length, body,
                        static_cast<int>(bodyBytes)) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes), tag.data()) == 1 &&
      EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + length, &finalLength) == 1;
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) {
    OPENSSL_cleanse(out.data(), out.size());
    return std::nullopt;
  }
  return out;
}

// Reads the key file when it is a regular file of ours, of the right size, that nobody else may read.
std::optional<std::string> readKey(const std::filesystem::path& file, std::string& problem) {
  Fd fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.ok()) {
    problem = "cannot open the key file: " + std::string(std::strerror(errno));
    return std::nullopt;
  }
  struct stat info {};
  // The checks look at the open descriptor and not at the path, so the file checked is the file
  // read, even if the path is replaced meanwhile.
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    problem = "the key file is not a regular file";
    return std::nullopt;
  }
  if (info.st_uid != ::geteuid() || (info.st_mode & kOthersBits) != 0) {
    problem = "the key file may be read by others; it is left alone and not used";
    return std::nullopt;
  }
  auto key = readAll(fd.get());
  if (!key || key->size() != kKeyBytes) {
    // Content of the wrong length may still be part of a key, so it is wiped too.
    if (key) OPENSSL_cleanse(key->data(), key->size());
    problem = "the key file is not a key";
    return std::nullopt;
  }
  return key;
}

// Makes the key file once: written under a temporary name and linked into place, which fails when another
// copy of the game made it first, so nobody reads half a key.
bool makeKey(const std::filesystem::path& file) {
  auto key = randomBytes(kKeyBytes);
  if (!key) return false;
  std::filesystem::path temp = file;
  temp += ".tmp-" + randomName();
  bool ok = false;
  {
    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kOwnerOnlyFile));
    ok = fd.ok() && ::fchmod(fd.get(), kOwnerOnlyFile) == 0 && writeAll(fd.get(), *key) &&
         ::fsync(fd.get()) == 0;
  }
  OPENSSL_cleanse(key->data(), key->size());
  // Unlike rename, link does not replace an existing file. EEXIST counts as success because a key
  // file is then in place, and the constructor reads that one.
  const bool linked = ok && (::link(temp.c_str(), file.c_str()) == 0 || errno == EEXIST);
  ::unlink(temp.c_str());
  return linked;
}

}  // namespace

SealedFileCredentialStore::SealedFileCredentialStore(const std::filesystem::path& documents)
    : documents_(documents) {
  // The error is not looked at here: if the folder is still missing, the mkdir below fails and
  // sets the problem.
  std::error_code ec;
  std::filesystem::create_directories(documents_, ec);
  const auto folder = documents_ / kFolderName;
  if (::mkdir(folder.c_str(), kOwnerOnlyFolder) != 0 && errno != EEXIST) {
    problem_ = "credentials: cannot make " + folder.string();
    return;
  }
  std::string why;
  if (!std::filesystem::exists(keyFile(), ec) && !makeKey(keyFile())) {
    problem_ = "credentials: cannot make the key file " + keyFile().string();
    return;
  }
  // The key is read back even when it was just made, so it passes the same checks, and a process
  // that lost the race takes the winner's key.
  key_ = readKey(keyFile(), why);
  if (!key_) problem_ = "credentials: " + keyFile().string() + ": " + why;
}

SealedFileCredentialStore::~SealedFileCredentialStore() {
  if (key_) OPENSSL_cleanse(key_->data(), key_->size());
}

// SHA-256 gives 32 bytes, so the file name is 64 hex digits and the extension, whatever characters
// the secret's name has. Changing this mapping would leave stored secrets unfindable.
std::filesystem::path SealedFileCredentialStore::fileOf(const std::string& name) const {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  EVP_Digest(name.data(), name.size(), digest.data(), &length, EVP_sha256(), nullptr);
  return documents_ / kFolderName / (hex(digest.data(), length) + kSealedExtension);
}

bool SealedFileCredentialStore::store(const std::string& name, const std::string& secret) {
  if (!key_) return false;
  auto sealed = seal(*key_, name, secret);
  return sealed && writeOwnerOnly(fileOf(name), *sealed);
}

// A missing key, a missing file, a read error and a broken seal all give nullopt, so the result
// does not tell them apart.
std::optional<std::string> SealedFileCredentialStore::load(const std::string& name) {
  if (!key_) return std::nullopt;
  Fd fd(::open(fileOf(name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.ok()) return std::nullopt;
  const auto sealed = readAll(fd.get());
  if (!sealed) return std::nullopt;
  return unseal(*key_, name, *sealed);
}

// Needs no key. Erasing a secret that has no file succeeds, since remove reports no error for a
// missing file.
bool SealedFileCredentialStore::erase(const std::string& name) {
  std::error_code ec;
  std::filesystem::remove(fileOf(name), ec);
  return !ec;
}

std::unique_ptr<CredentialStore> openCredentialStore(const std::filesystem::path& documents,
                                                     std::chrono::milliseconds keyringWait,
                                                     std::optional<std::string>* problem) {
  // On this path `problem` is not written, so a value the caller left in it stays.
  if (keyringAnswers(keyringWait)) return std::make_unique<KeyringCredentialStore>();
  auto sealed = std::make_unique<SealedFileCredentialStore>(documents);
  if (problem != nullptr) *problem = sealed->problem();
  return sealed;
}

}  // namespace varnolo::platform::desktop
