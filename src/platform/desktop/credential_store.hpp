#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/credentials.hpp"

namespace varnolo::platform::desktop {

// How long the keyring may take to answer before the sealed files are used instead.
inline constexpr std::chrono::milliseconds kKeyringWait{500};

// The secrets of the game: in the desktop keyring (Secret Service) when one answers within `keyringWait`,
// else sealed files under `documents`. Never logs a secret. When the store cannot keep secrets, `problem` (if
// given) receives one line saying why.
std::unique_ptr<CredentialStore> openCredentialStore(const std::filesystem::path& documents,
                                                     std::chrono::milliseconds keyringWait = kKeyringWait,
                                                     std::optional<std::string>* problem = nullptr);

// Secrets sealed with AES-256-GCM under a random per-install key. The key lives in an owner-only file that is
// made once; one sealed file holds each secret, its name hashed into the file name and bound into the seal,
// so a file moved or changed opens to nothing.
class SealedFileCredentialStore final : public CredentialStore {
 public:
  static constexpr const char* kKeyFileName = "credentials.key";
  static constexpr const char* kFolderName = "credentials";

  // Makes or opens the key in `documents`. A key file that others may read, or that is not ours, is refused
  // and left as it is: the store then keeps nothing (see `problem`).
  explicit SealedFileCredentialStore(const std::filesystem::path& documents);
  ~SealedFileCredentialStore() override;
  SealedFileCredentialStore(const SealedFileCredentialStore&) = delete;
  SealedFileCredentialStore& operator=(const SealedFileCredentialStore&) = delete;

  bool store(const std::string& name, const std::string& secret) override;
  [[nodiscard]] std::optional<std::string> load(const std::string& name) override;
  bool erase(const std::string& name) override;

  [[nodiscard]] bool usable() const { return key_.has_value(); }
  // Why the store is not usable, as one line.
  [[nodiscard]] const std::optional<std::string>& problem() const { return problem_; }
  // The sealed file of a secret.
  [[nodiscard]] std::filesystem::path fileOf(const std::string& name) const;
  [[nodiscard]] std::filesystem::path keyFile() const { return documents_ / kKeyFileName; }

 private:
  std::filesystem::path documents_;
  std::optional<std::string> key_;
  std::optional<std::string> problem_;
};

}  // namespace varnolo::platform::desktop
