// Listing the entry names and finding an entry by name.
#include "tests/Zip/KivZipFixture.h"

namespace kiv::test {
namespace {

using ListFind = KivZipFixture;

// Names are joined by byte 0xFE with no trailing separator; removing index 2 closes the gap, so
// the list keeps index order.
TEST_F(ListFind, ListsNamesInIndexOrderSeparatedByByte254) {
  const KivZipHandle h = zip.Create(PathOf("a.zip").c_str(), nullptr);
  ASSERT_NE(0u, h);
  EXPECT_STREQ("", zip.GetFileList(h));
  ASSERT_EQ(1, Add(h, "a.txt", "1"));
  EXPECT_STREQ("a.txt", zip.GetFileList(h));
  ASSERT_EQ(1, Add(h, "b.txt", "22"));
  ASSERT_EQ(1, Add(h, "c.txt", "333"));
  EXPECT_EQ(std::string("a.txt\xFE" "b.txt\xFE" "c.txt"), zip.GetFileList(h));

  ASSERT_EQ(1, zip.RemoveFile(h, 2));
  EXPECT_EQ(std::string("a.txt\xFE" "c.txt"), zip.GetFileList(h));
  zip.Close(h);
}

TEST_F(ListFind, NonAsciiNamesComeBackAsUtf8AfterReopening) {
  const std::string name = "d\xC3\xA9j\xC3\xA0/\xE2\x82\xAC \xF0\x9F\x98\x80.txt";
  MakeArchive("a.zip", {{name, "x"}});
  const KivZipHandle h = zip.Open(PathOf("a.zip").c_str(), nullptr);
  ASSERT_NE(0u, h);
  // Names read from the file report their folder separator as a backslash.
  EXPECT_EQ("d\xC3\xA9j\xC3\xA0\\\xE2\x82\xAC \xF0\x9F\x98\x80.txt",
            std::string(zip.GetFileList(h)));
  zip.Close(h);
}

TEST_F(ListFind, UnknownHandlesGiveTheEmptyListAndEmptyIt) {
  const KivZipHandle h = zip.Create(PathOf("a.zip").c_str(), nullptr);
  ASSERT_EQ(1, Add(h, "a.txt", "1"));
  const char* list = zip.GetFileList(h);
  ASSERT_STREQ("a.txt", list);
  EXPECT_STREQ("", zip.GetFileList(0));
  // GetFileList returns a pointer into one shared text, so the call on an unknown handle empties
  // what the earlier pointer shows.
  EXPECT_STREQ("", list);  // the text it pointed to is gone too
  // h + 8 is not a handle, so the result is the empty list with no error.
  EXPECT_STREQ("", zip.GetFileList(h + 8));
  EXPECT_STREQ("", zip.GetLastError());
  zip.Close(h);
}

TEST_F(ListFind, FindsWholeNamesIgnoringCase) {
  MakeArchive("a.zip", {{"docs/readme.txt", "r"}, {"a.txt", "a"}, {"\xC3\x84pfel.txt", "b"}});
  const KivZipHandle h = zip.Open(PathOf("a.zip").c_str(), nullptr);
  ASSERT_NE(0u, h);
  const struct {
    const char* name;
    int index;
  } cases[] = {
      {"docs\\readme.txt", 1}, {"DOCS\\README.TXT", 1}, {"Docs\\ReadMe.txt", 1},
      {"docs/readme.txt", 0},  {"readme.txt", 0},      {"A.TXT", 2},
      {"\xC3\xA4pfel.txt", 3}, {"missing", 0},         {"", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.index, zip.FindFile(h, c.name)) << c.name;
    EXPECT_STREQ("", zip.GetLastError()) << c.name;
  }
  EXPECT_EQ(0, zip.FindFile(h, nullptr));
  zip.Close(h);
}

}  // namespace
}  // namespace kiv::test
