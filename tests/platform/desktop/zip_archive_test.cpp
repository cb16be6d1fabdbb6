/*
 * Builds small zip archives with libzip in a temporary folder, passes them to unzip and checks
 * both sides of the outcome: the returned variant, holding either the list of written paths or an
 * UnzipError, and the files left on disk. The tests share a starting state, an output folder with
 * one earlier file in it, so a refused archive can be told by that folder staying exactly as it
 * was. Reasons are matched by fragments of their text, which ties the tests to the wording of the
 * errors.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/archive.hpp"
#include "platform/desktop/temp_folder.hpp"

namespace varnolo::platform::desktop {
namespace {

namespace fs = std::filesystem;

// The zip format keeps a Unix mode in the upper 16 bits of an entry's external attributes: S_IFREG
// | 0644 is 0x81A4 and is stored as 0x81A40000.
constexpr unsigned kUnixModeShift = 16;
// 65536 bytes, the number that the limit case below expects to read in the error text; the two
// must change together.
constexpr std::uint64_t kSmallTotal = 64 * 1024;

struct Item {
  std::string name;  // a trailing '/' makes a folder
  std::string content;
  // Left empty, the entry keeps the attributes that libzip gives it by default.
  std::optional<unsigned> unixMode;
};

// Replaces any archive already at `file`, so a loop can reuse one path. It returns void because
// gtest's ASSERT macros need that. The items must stay alive until the end, since libzip reads
// their content late.
void writeZip(const fs::path& file, const std::vector<Item>& items) {
  int error = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const Item& item : items) {
    zip_int64_t index = -1;
    if (item.name.ends_with('/')) {
      index = zip_dir_add(archive, item.name.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      // The last argument, 0, leaves the bytes owned by the item: libzip neither copies nor frees
      // them, and reads them only when the archive is closed.
      zip_source_t* source = zip_source_buffer(archive, item.content.data(), item.content.size(), 0);
      index = zip_file_add(archive, item.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    }
    ASSERT_GE(index, 0) << item.name << ": " << zip_strerror(archive);
    if (item.unixMode) {
      ASSERT_EQ(zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                                 *item.unixMode << kUnixModeShift),
                0);
    }
  }
  // Closing is what compresses the entries and writes the file; until then nothing can be unpacked
  // from it.
  ASSERT_EQ(zip_close(archive), 0);
}

// A file that cannot be opened reads as an empty string, so a comparison with expected text fails
// instead of throwing.
std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Every path under `folder`, relative and sorted.
std::vector<std::string> tree(const fs::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    found.push_back(fs::relative(entry.path(), folder).string());
  }
  // Directory iteration has no fixed order; the sort makes the lists comparable with literals.
  std::sort(found.begin(), found.end());
  return found;
}

// The member order matters: `archive` and `out` are built from `root`, which must exist first.
struct UnzipFixture : ::testing::Test {
  TempFolder root;
  fs::path archive = root.path() / "archive.zip";
  fs::path out = root.path() / "out";

  void SetUp() override {
    fs::create_directories(out);
    // The stream is a temporary, so it is closed and its text written out at the end of this
    // statement, before a test body runs.
    std::ofstream(out / "keep.txt") << "earlier";
  }
};

// The result names files only, in the order of the archive: "dir/" is created but not listed, and
// "deep/er" appears though no entry announces it.
TEST_F(UnzipFixture, UnpacksFilesInArchiveOrderAndReplacesEarlierOnes) {
  writeZip(archive, {{"keep.txt", "new"},
                     {"dir/", ""},
                     {"dir/words.json", "[1]"},
                     {"deep/er/empty.txt", ""},
                     {"plain.txt", "mode", S_IFREG | 0644}});
  const auto result = unzip(archive, out);
  // The streamed reason is evaluated only when the assertion fails, which is when the variant
  // holds the error and std::get cannot throw.
  ASSERT_TRUE(std::holds_alternative<std::vector<fs::path>>(result)) << std::get<UnzipError>(result).reason;
  EXPECT_EQ(std::get<std::vector<fs::path>>(result),
            (std::vector<fs::path>{"keep.txt", "dir/words.json", "deep/er/empty.txt", "plain.txt"}));
  EXPECT_EQ(read(out / "keep.txt"), "new");
  EXPECT_EQ(read(out / "dir/words.json"), "[1]");
  EXPECT_EQ(read(out / "plain.txt"), "mode");
  EXPECT_EQ(tree(out), (std::vector<std::string>{"deep", "deep/er", "deep/er/empty.txt", "dir",
                                                 "dir/words.json", "keep.txt", "plain.txt"}));
}

// In each case the last item is the one that causes the refusal. Items before it are acceptable on
// their own, which proves that a refusal halfway through leaves none of them behind.
TEST_F(UnzipFixture, RefusesArchivesThatLeaveTheFolderOrPassTheLimits) {
  // One mebibyte of zeros deflates to a tiny fraction of that, so only a limit on unpacked bytes
  // can catch it.
  const std::string zeros(1024 * 1024, '\0');
  // Two entries are still allowed, so the two-item cases fail for their own reason and only the
  // three-item case for the count.
  const UnzipLimits small{.maxTotalBytes = kSmallTotal, .maxEntries = 2};
  struct Case {
    const char* reason;
    std::vector<Item> items;
  };
  const std::vector<Case> cases = {
      {"'..'", {{"fine.txt", "a"}, {"../evil", "b"}}},
      {"'..'", {{"a/../../evil", "b"}}},
      {"absolute", {{"/abs", "b"}}},
      {"backslash", {{"..\\evil", "b"}}},
      {"drive letter", {{"C:evil", "b"}}},
      {"link", {{"fine.txt", "a"}, {"evil", "/etc/passwd", S_IFLNK | 0777}}},
      {"not a plain file", {{"evil", "", S_IFCHR | 0644}}},
      {"more than 65536 bytes", {{"fine.txt", "a"}, {"zeros", zeros}}},
      {"more than 2 entries", {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
      {"replace a file", {{"keep.txt/", ""}}},  // a folder where a file is
  };
  for (const auto& [reason, items] : cases) {
    const std::string label = items.back().name;
    writeZip(archive, items);
    const auto result = unzip(archive, out, small);
    ASSERT_TRUE(std::holds_alternative<UnzipError>(result)) << label;
    EXPECT_NE(std::get<UnzipError>(result).reason.find(reason), std::string::npos)
        << label << ": " << std::get<UnzipError>(result).reason;
    // Listing from the root and not from `out` would also reveal a file that "../evil" placed
    // beside the output folder. As all cases share the folder, a leftover from one would show here
    // too.
    EXPECT_EQ(tree(root.path()), (std::vector<std::string>{"archive.zip", "out", "out/keep.txt"})) << label;
    EXPECT_EQ(read(out / "keep.txt"), "earlier") << label;
  }
}

// Rewrites every recorded unpacked size of the archive's one entry, as a hostile archive would.
void understateSize(const fs::path& file, std::uint32_t size) {
  // Offsets of the four-byte unpacked size, counted from the start of each header's signature: one
  // for the local header, one for the central directory.
  constexpr std::size_t kLocalSizeAt = 22;
  constexpr std::size_t kCentralSizeAt = 24;
  std::string bytes = read(file);
  for (const auto& [signature, at] :
       {std::pair{std::string("PK\3\4"), kLocalSizeAt}, std::pair{std::string("PK\1\2"), kCentralSizeAt}}) {
    // The first match is enough because the archive has a single entry.
    const auto header = bytes.find(signature);
    ASSERT_NE(header, std::string::npos);
    for (std::size_t byte = 0; byte < sizeof size; ++byte) {
      // Zip numbers are little-endian, lowest byte first: a size of 10 becomes 0A 00 00 00.
      bytes[header + at + byte] = static_cast<char>((size >> (8 * byte)) & 0xffU);
    }
  }
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The declared 10 bytes are well under the total limit of 65536, so the refusal has to come from
// comparing the data really unpacked with the declaration.
TEST_F(UnzipFixture, RefusesAnEntryThatUnpacksPastItsDeclaredSize) {
  writeZip(archive, {{"zeros", std::string(1024 * 1024, '\0')}});
  understateSize(archive, 10);
  const auto result = unzip(archive, out, {.maxTotalBytes = kSmallTotal});
  ASSERT_TRUE(std::holds_alternative<UnzipError>(result));
  EXPECT_NE(std::get<UnzipError>(result).reason.find("declared size"), std::string::npos);
  EXPECT_EQ(tree(root.path()), (std::vector<std::string>{"archive.zip", "out", "out/keep.txt"}));
}

// The entry name itself has no "..", yet "sub" leads out of the folder through the link. The other
// folder must stay empty, whatever reason the error gives.
TEST_F(UnzipFixture, RefusesToWriteThroughALinkAlreadyInTheFolder) {
  const TempFolder elsewhere;
  fs::create_directory_symlink(elsewhere.path(), out / "sub");
  writeZip(archive, {{"sub/evil", "b"}});
  EXPECT_TRUE(std::holds_alternative<UnzipError>(unzip(archive, out)));
  EXPECT_TRUE(fs::is_empty(elsewhere.path()));
}

// Both a file that is no zip and a path with no file come back as an UnzipError, not as an
// exception, and the earlier file survives.
TEST_F(UnzipFixture, ReportsAnArchiveThatCannotBeRead) {
  std::ofstream(archive) << "not a zip at all";
  EXPECT_TRUE(std::holds_alternative<UnzipError>(unzip(archive, out)));
  EXPECT_TRUE(std::holds_alternative<UnzipError>(unzip(root.path() / "absent.zip", out)));
  EXPECT_EQ(tree(out), std::vector<std::string>{"keep.txt"});
}

}  // namespace
}  // namespace varnolo::platform::desktop
