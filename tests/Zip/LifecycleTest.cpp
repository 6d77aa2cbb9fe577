// Creating, opening and closing archives, and the last-error text.
#include <filesystem>

#include "tests/Zip/HostProbe.h"
#include "tests/Zip/KivZipFixture.h"

namespace kiv::test {
namespace {

namespace fs = std::filesystem;

// The engine's exact message, compared verbatim.
constexpr char kNoCentralDirectory[] =
    "The central directory was not found in the archive (or you were trying to open not "
    "the last disk of a multi-disk archive)";

using Lifecycle = KivZipFixture;

TEST_F(Lifecycle, LastErrorStartsEmptyAndIsStable) {
  EXPECT_STREQ("", zip.GetLastError());
  EXPECT_EQ(0u, zip.Open(PathOf("missing/a.zip").c_str(), nullptr));
  const std::string first = zip.GetLastError();
  EXPECT_EQ("No such file or directory", first);
  EXPECT_EQ(first, zip.GetLastError());

  // A later call that fails without a text, or succeeds, leaves it empty.
  zip.Close(12345);
  EXPECT_STREQ("", zip.GetLastError());
}

TEST_F(Lifecycle, CreateEmptiesAnExistingArchiveAtOnce) {
  MakeArchive("a.zip", {{"one.txt", "first"}, {"two.txt", "second"}});
  const KivZipHandle h = zip.Create(PathOf("a.zip").c_str(), nullptr);
  ASSERT_NE(0u, h);
  // Create truncates the file to zero bytes while the handle is still open; after Close, the file
  // reopens as an archive with no entries.
  EXPECT_EQ(0u, fs::file_size(FilePath("a.zip")));
  zip.Close(h);

  const KivZipHandle reopened = zip.Open(PathOf("a.zip").c_str(), nullptr);
  ASSERT_NE(0u, reopened) << LastError();
  EXPECT_STREQ("", zip.GetFileList(reopened));
  zip.Close(reopened);
}

TEST_F(Lifecycle, OpenCreatesWhatDoesNotExistAndOpensWhatDoes) {
  const std::string name = "caf\xC3\xA9 \xE2\x82\xAC.zip";
  const std::string path = PathOf(name);
  // A path that does not exist is created rather than refused; an empty password is accepted, and
  // the é and € in the name check the UTF-8 path handling.
  const KivZipHandle created = zip.Open(path.c_str(), "");
  ASSERT_NE(0u, created) << LastError();
  EXPECT_TRUE(fs::exists(FilePath(name)));
  ASSERT_EQ(1, Add(created, "x.txt", "hello"));
  zip.Close(created);

  const KivZipHandle opened = zip.Open(path.c_str(), nullptr);
  ASSERT_NE(0u, opened) << LastError();
  EXPECT_EQ("hello", Extract(opened, 1));
  zip.Close(opened);
}

TEST_F(Lifecycle, OpenRefusesFilesThatAreNotArchivesAndKeepsTheirBytes) {
  const struct {
    const char* name;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"empty.zip", "", kNoCentralDirectory},
      {"text.zip", std::string(300, 'x'), kNoCentralDirectory},
  };
  for (const auto& c : cases) {
    WriteFileBytes(FilePath(c.name), c.bytes);
    EXPECT_EQ(0u, zip.Open(PathOf(c.name).c_str(), nullptr)) << c.name;
    EXPECT_STREQ(c.error, zip.GetLastError()) << c.name;
    // A failed Open must not rewrite or truncate the file it refused.
    EXPECT_EQ(c.bytes, ReadFileBytes(FilePath(c.name))) << c.name;
  }
}

TEST_F(Lifecycle, NullPathIsTheEmptyPath) {
  // A null path behaves as the empty path and fails the same way for both Create and Open.
  EXPECT_EQ(0u, zip.Create(nullptr, nullptr));
  EXPECT_STREQ("No such file or directory", zip.GetLastError());
  EXPECT_EQ(0u, zip.Open(nullptr, nullptr));
  EXPECT_STREQ("No such file or directory", zip.GetLastError());
}

TEST_F(Lifecycle, PasswordsOutsideAsciiAreRefusedWithoutText) {
  EXPECT_EQ(0u, zip.Create(PathOf("p.zip").c_str(), "p\xC3\xA4ss"));
  EXPECT_STREQ("", zip.GetLastError());
  // The file is already truncated to zero bytes before the non-ASCII password is refused.
  EXPECT_EQ(0u, fs::file_size(FilePath("p.zip")));  // created, left empty
}

TEST_F(Lifecycle, CloseOfUnknownHandlesDoesNothing) {
  const KivZipHandle h = zip.Create(PathOf("a.zip").c_str(), nullptr);
  ASSERT_NE(0u, h);
  zip.Close(h);
  // Covers the zero handle, a handle already closed, a small integer and the all-ones value; each
  // export must return its empty or zero result and leave no error text.
  for (KivZipHandle unknown : {KivZipHandle{0}, h, KivZipHandle{1}, ~KivZipHandle{0}}) {
    zip.Close(unknown);
    EXPECT_STREQ("", zip.GetLastError());
    EXPECT_STREQ("", zip.GetFileList(unknown));
    EXPECT_EQ(0, zip.FindFile(unknown, "a"));
    EXPECT_EQ(0, zip.RemoveFile(unknown, 1));
    EXPECT_EQ(0, zip.AddFile(unknown, "a", 0, "0", 0));
    EXPECT_STREQ("", zip.GetLastError());
  }
}

TEST_F(Lifecycle, CloseOfAnUnchangedArchiveLeavesItsFileAlone) {
  MakeArchive("a.zip", {{"one.txt", "first"}});
  const std::string before = ReadFileBytes(FilePath("a.zip"));
  const KivZipHandle h = zip.Open(PathOf("a.zip").c_str(), nullptr);
  ASSERT_NE(0u, h);
  EXPECT_EQ("first", Extract(h, 1));
  zip.Close(h);
  // Only reading means Close must not write the file back.
  EXPECT_EQ(before, ReadFileBytes(FilePath("a.zip")));
}

// An existing file that cannot be opened is reported, never emptied and
// re-created as if it were absent.
TEST_F(Lifecycle, OpenNeverEmptiesAnExistingFileItCannotOpen) {
  MakeArchive("locked.zip", {{"keep.txt", "precious"}});
  const fs::path path = FilePath("locked.zip");
  const std::string before = ReadFileBytes(path);
  {
    // The inner scope ends the block before the bytes are read back, so the final comparison can
    // open the file.
    const auto block = BlockAccess(path);
    if (!block) GTEST_SKIP() << "this host cannot deny this process a file";
    EXPECT_EQ(0u, zip.Open(PathOf("locked.zip").c_str(), nullptr));
    EXPECT_STREQ("Permission denied", zip.GetLastError());
  }
  EXPECT_EQ(before, ReadFileBytes(path));
}

}  // namespace
}  // namespace kiv::test
