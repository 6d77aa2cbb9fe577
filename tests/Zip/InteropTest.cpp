// Archives made by other tools are read as they list them, and archives
// made here are left for other tools to check (check_interop.sh runs
// unzip and Python's zipfile over them after this test).
#include <filesystem>
#include <string>

#include "tests/Zip/KivZipFixture.h"

namespace kiv::test {
namespace {

namespace fs = std::filesystem;

using Interop = KivZipFixture;

// Made by `zip` at build time: docs/readme.txt, then a.txt, then docs/.
TEST_F(Interop, ReadsAnArchiveMadeByZip) {
  const fs::path fixture = fs::current_path() / "fixtures" / "made-by-zip.zip";
  ASSERT_TRUE(fs::exists(fixture));
  fs::copy_file(fixture, FilePath("z.zip"));
  const KivZipHandle h = zip.Open(PathOf("z.zip").c_str(), nullptr);
  ASSERT_NE(0u, h) << LastError();
  EXPECT_EQ((std::vector<std::string>{"docs\\readme.txt", "a.txt", "docs\\"}), List(h));
  EXPECT_EQ(1, zip.FindFile(h, "DOCS\\Readme.TXT"));
  EXPECT_EQ(0, zip.FindFile(h, "docs/readme.txt"));
  EXPECT_EQ(0, zip.FindFile(h, "readme.txt"));
  EXPECT_EQ("read me\n", Extract(h, 1));
  zip.Close(h);
}

// Writes the archives that check_interop.sh tests with other tools.
TEST_F(Interop, WritesArchivesForOtherTools) {
  const fs::path out = fs::current_path() / "interop" / "KivZip";
  fs::create_directories(out);
  std::string text, random;
  for (int i = 0; i < 5000; ++i) text += "row " + std::to_string(i) + "\n";
  unsigned state = 12345;
  for (int i = 0; i < 70000; ++i) random.push_back(static_cast<char>((state = state * 1103515245u + 12345u) >> 24));

  auto write = [&](const char* name, const char* password, int level, bool removeSome) {
    const KivZipHandle h = zip.Create(PathOf(name).c_str(), password);
    ASSERT_NE(0u, h) << LastError();
    ASSERT_EQ(1, Add(h, "text.txt", text, level));
    ASSERT_EQ(1, Add(h, "random.bin", random, level));
    ASSERT_EQ(1, Add(h, "tiny", "abc", level));
    ASSERT_EQ(1, Add(h, "empty", "", level));
    ASSERT_EQ(1, Add(h, "folder/", "", level));
    ASSERT_EQ(1, Add(h, "folder/\xC3\xA9t\xC3\xA9.txt", "summer", level));
    if (removeSome) {
      ASSERT_EQ(1, zip.RemoveFile(h, 1));
      ASSERT_EQ(1, zip.RemoveFile(h, 3));
      ASSERT_EQ(1, Add(h, "TINY", "replaced", level));
    }
    zip.Close(h);
    ASSERT_STREQ("", zip.GetLastError());
    fs::copy_file(FilePath(name), out / name, fs::copy_options::overwrite_existing);
  };
  write("stored.zip", nullptr, 0, false);
  write("deflated.zip", nullptr, 9, false);
  write("encrypted.zip", "interop-pw", 6, false);
  write("removed.zip", nullptr, 6, true);
  write("encrypted-removed.zip", "interop-pw", 1, true);
}

}  // namespace
}  // namespace kiv::test
