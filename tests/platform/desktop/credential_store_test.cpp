/*
 * Checks the credential store that seals secrets into files, and the factory that falls back to
 * it. The tests look at it from both sides: through its store, load and erase calls, and through
 * the raw bytes and permissions of the files it leaves in a temporary folder. Several open a
 * second store on the same folder, so what they see comes from disk and not from the first
 * object's memory.
 */
#include "platform/desktop/credential_store.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "platform/desktop/temp_folder.hpp"

namespace varnolo::platform::desktop {
namespace {

struct SealedFixture : ::testing::Test {
  TempFolder folder;

  // A file that can't be opened reads as an empty string, so callers that rely on the content have
  // to check for that.
  [[nodiscard]] static std::string read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
};

constexpr const char* kSecret = "correct-horse-battery-staple";

TEST_F(SealedFixture, RoundTripsAcrossInstancesAndKeepsTheSecretOffTheDisk) {
  {
    SealedFileCredentialStore store(folder.path());
    ASSERT_TRUE(store.usable()) << store.problem().value_or("");
    EXPECT_FALSE(store.load("password"));
    ASSERT_TRUE(store.store("password", kSecret));
    ASSERT_TRUE(store.store("token", ""));
    EXPECT_EQ(store.load("password"), kSecret);
    EXPECT_EQ(store.load("token"), "");
  }
  SealedFileCredentialStore again(folder.path());
  EXPECT_EQ(again.load("password"), kSecret);

  const std::string onDisk = read(again.fileOf("password"));
  // Without this check a missing file would pass the search below, since an empty string contains
  // no secret.
  EXPECT_FALSE(onDisk.empty());
  EXPECT_EQ(onDisk.find(kSecret), std::string::npos);
  EXPECT_EQ(again.fileOf("password").filename().string().find("password"), std::string::npos);

  // A fresh nonce each time: the same secret seals differently.
  ASSERT_TRUE(again.store("password", kSecret));
  EXPECT_NE(read(again.fileOf("password")), onDisk);

  EXPECT_TRUE(again.erase("password"));
  EXPECT_FALSE(again.load("password"));
  // Erasing a name that is already gone still counts as success.
  EXPECT_TRUE(again.erase("password"));
}

TEST_F(SealedFixture, ATamperedFileLoadsNothing) {
  SealedFileCredentialStore store(folder.path());
  ASSERT_TRUE(store.store("password", kSecret));
  ASSERT_TRUE(store.store("other", "something else"));
  const std::string sealed = read(store.fileOf("password"));
  // Flips one bit at a time in a new copy of the sealed bytes, at the first byte, at offset 5, in
  // the middle and at the last byte, so no failure depends on an earlier one.
  for (std::size_t at : {std::size_t{0}, std::size_t{5}, sealed.size() / 2, sealed.size() - 1}) {
    std::string flipped = sealed;
    flipped[at] = static_cast<char>(flipped[at] ^ 0x01);
    write(store.fileOf("password"), flipped);
    EXPECT_FALSE(store.load("password")) << "flipped byte " << at;
  }
  write(store.fileOf("password"), sealed.substr(0, sealed.size() - 1));
  EXPECT_FALSE(store.load("password")) << "cut short";
  // A sealed file moved under another name opens to nothing.
  write(store.fileOf("password"), read(store.fileOf("other")));
  EXPECT_FALSE(store.load("password"));
  // With the original bytes back the secret loads again, so the failures above came from the
  // altered content and not from a store that had stopped working.
  write(store.fileOf("password"), sealed);
  EXPECT_EQ(store.load("password"), kSecret);
}

TEST_F(SealedFixture, TheKeyFileIsOwnerOnlyAndAnOpenOneIsRefused) {
  {
    SealedFileCredentialStore store(folder.path());
    ASSERT_TRUE(store.store("password", kSecret));
    struct stat info {};
    ASSERT_EQ(::stat(store.keyFile().c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600U);
    ASSERT_EQ(::stat(store.fileOf("password").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600U);
  }
  const auto keyFile = folder.path() / SealedFileCredentialStore::kKeyFileName;
  const std::string key = read(keyFile);
  ASSERT_EQ(::chmod(keyFile.c_str(), 0644), 0);
  // A new store meets the key file after its mode became 0644 and must refuse both loading and
  // storing.
  SealedFileCredentialStore refused(folder.path());
  EXPECT_FALSE(refused.usable());
  ASSERT_TRUE(refused.problem());
  EXPECT_FALSE(refused.load("password"));
  EXPECT_FALSE(refused.store("password", "new"));
  EXPECT_EQ(read(keyFile), key) << "a refused key file is left as it is";
}

TEST(CredentialFactoryTest, FallsBackToSealedFilesWithoutAKeyring) {
  TempFolder folder;
  std::optional<std::string> problem;
  // The test sees no session bus, or one without a keyring; either way the store must keep secrets.
  auto store = openCredentialStore(folder.path(), std::chrono::milliseconds(200), &problem);
  ASSERT_TRUE(store);
  EXPECT_FALSE(problem) << *problem;
  // Skips before anything is written, so the probe entry never ends up in a real keyring.
  if (dynamic_cast<SealedFileCredentialStore*>(store.get()) == nullptr) GTEST_SKIP() << "a keyring answered";
  ASSERT_TRUE(store->store("probe", "value"));
  EXPECT_EQ(store->load("probe"), "value");
}

}  // namespace
}  // namespace varnolo::platform::desktop
