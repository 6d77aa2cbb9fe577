// Adding entries from caller memory and removing them.
#include <filesystem>
#include <string>

#include "tests/Zip/KivZipFixture.h"

namespace kiv::test {
namespace {

namespace fs = std::filesystem;

// Gives each entry contents that show its name, for example "a" gives "data of a", so an extract
// shows which entry was read.
std::string DataOf(const char* name) {
  std::string data = "data of ";
  data.append(name);
  return data;
}

class AddRemove : public KivZipFixture {
 protected:
  // Creates a new a.zip and adds each name with its DataOf text, expecting 1 from each add. The
  // caller closes the handle.
  KivZipHandle OpenWith(std::initializer_list<const char*> names) {
    const KivZipHandle h = zip.Create(PathOf("a.zip").c_str(), nullptr);
    for (const char* name : names) EXPECT_EQ(1, Add(h, name, DataOf(name)));
    return h;
  }
};

// Indexes follow the List order from 1, so the new entry is read at 5.
TEST_F(AddRemove, AddedEntryTakesTheLastPlace) {
  const KivZipHandle h = OpenWith({"a", "b", "c", "d"});
  EXPECT_EQ(1, Add(h, "new.bin", "eleven byte"));
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "d", "new.bin"}), List(h));
  EXPECT_EQ("eleven byte", Extract(h, 5));
  zip.Close(h);
}

TEST_F(AddRemove, SameNameInAnotherCaseReplacesTheEntry) {
  const KivZipHandle h = OpenWith({"Read.Me", "b"});
  // The name matches "Read.Me" without regard to case. The old entry leaves its place and the new
  // one goes last, so "b" moves to 1.
  EXPECT_EQ(1, Add(h, "READ.me", "new"));
  EXPECT_EQ((std::vector<std::string>{"b", "READ.me"}), List(h));
  EXPECT_EQ("new", Extract(h, 2));
  zip.Close(h);
}

TEST_F(AddRemove, CountTextsDecideHowManyBytesAreAdded) {
  const KivZipHandle h = zip.Create(PathOf("a.zip").c_str(), nullptr);
  const std::string data = "0123456789";
  // The count is passed as text. "0", text that is not a number, an empty text and null all store
  // nothing; "5.9" stores 5 bytes; "-3" stores nothing. Address 0 is accepted whenever no bytes
  // are added.
  const struct {
    const char* count;
    std::uint64_t address;
    std::string stored;
  } cases[] = {{"0", 0, ""},   {"abc", 0, ""}, {"", 0, ""}, {nullptr, 0, ""},
               {"5.9", Address(data.data()), "01234"}, {"-3", 0, ""}};
  int index = 0;
  for (const auto& c : cases) {
    // Names e1 to e6 match the order of the adds, so Extract(h, index) reads the entry just added.
    const std::string name = "e" + std::to_string(++index);
    EXPECT_EQ(1, zip.AddFile(h, name.c_str(), c.address, c.count, 6)) << name;
    EXPECT_EQ(c.stored, Extract(h, index)) << name;
  }
  zip.Close(h);
}

// Bytes promised at address 0 are refused, and the archive keeps what it had.
TEST_F(AddRemove, NullDataWithBytesIsAnInvalidArgument) {
  const KivZipHandle h = OpenWith({"a"});
  // "a" already exists, so this also checks that a refused replacement keeps the old bytes.
  EXPECT_EQ(0, zip.AddFile(h, "a", 0, "5", 6));
  EXPECT_STREQ("Invalid argument", zip.GetLastError());
  EXPECT_EQ((std::vector<std::string>{"a"}), List(h));
  EXPECT_EQ("data of a", Extract(h, 1));
  zip.Close(h);
}

// Every reader takes a name ending in a slash for a directory: bytes under
// one could never be extracted, so they are refused and nothing changes,
// not even an entry of that name. Without bytes it is a directory entry.
TEST_F(AddRemove, BytesUnderADirectoryNameAreAnInvalidArgument) {
  const KivZipHandle h = OpenWith({"a"});
  // The directory entry is added first, so the refused cases include replacing it in another case
  // or spelled with a backslash.
  ASSERT_EQ(1, zip.AddFile(h, "docs/", 0, "0", 6));
  const std::string data = "0123456789";
  const struct {
    const char* name;
    const char* count;
  } cases[] = {{"docs/", "10"}, {"DOCS/", "1"}, {"docs\\", "10"}, {"new\\", "5.5"},
               {"new/", "10"}, {"/", "1"}};
  for (const auto& c : cases) {
    EXPECT_EQ(0, zip.AddFile(h, c.name, Address(data.data()), c.count, 6)) << c.name;
    EXPECT_STREQ("Invalid argument", zip.GetLastError()) << c.name;
  }
  // No failed add left an entry behind.
  EXPECT_EQ((std::vector<std::string>{"a", "docs/"}), List(h));

  // With a count of "0" the same name and address are accepted as a third entry, a directory.
  EXPECT_EQ(1, zip.AddFile(h, "new\\", Address(data.data()), "0", 6));
  EXPECT_EQ("data of a", Extract(h, 1));
  // "9" is the length of "data of a", from the extract on the line before.
  EXPECT_STREQ("9", zip.ExtractFile(h, 3, 0, nullptr));  // a directory: the size stays
  EXPECT_STREQ("", zip.GetLastError());
  zip.Close(h);
}

TEST_F(AddRemove, LevelsAreClampedAndZeroStores) {
  std::string text;
  // 2000 lines built from 37 repeating ones compress well, so stored and compressed sizes differ
  // clearly.
  for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i % 37) + " of text\n";
  // Writes a one-entry archive at the given level, reopens it to check the bytes come back
  // unchanged, and returns the archive's file size.
  auto sizeAt = [&](std::int32_t level) {
    const std::string name = "level" + std::to_string(level) + ".zip";
    const KivZipHandle h = zip.Create(PathOf(name).c_str(), nullptr);
    EXPECT_EQ(1, Add(h, "t", text, level));
    zip.Close(h);
    EXPECT_EQ(text, [&] {
      const KivZipHandle r = zip.Open(PathOf(name).c_str(), nullptr);
      std::string bytes = Extract(r, 1);
      zip.Close(r);
      return bytes;
    }());
    return fs::file_size(FilePath(name));
  };
  // Levels above 9 are expected to act as 9, and levels below -1 as -1.
  EXPECT_EQ(sizeAt(9), sizeAt(10));
  EXPECT_EQ(sizeAt(9), sizeAt(1000));
  EXPECT_EQ(sizeAt(-1), sizeAt(-2));
  EXPECT_EQ(sizeAt(-1), sizeAt(-1000));
  // Level 0 stores: the archive is larger than the text, and the raw text appears in the file.
  EXPECT_GT(sizeAt(0), text.size());
  EXPECT_LT(sizeAt(1), text.size() / 4);
  EXPECT_NE(std::string::npos, ReadFileBytes(FilePath("level0.zip")).find(text));
}

TEST_F(AddRemove, SlashDoesNotReplaceAnEntryReadWithABackslash) {
  MakeArchive("a.zip", {{"docs/a.txt", "old"}});
  const KivZipHandle h = zip.Open(PathOf("a.zip").c_str(), nullptr);
  EXPECT_EQ(1, Add(h, "docs/a.txt", "new"));
  // The entry written with a slash is listed with a backslash once opened. Adding by the slash
  // name counts as a different name, so both entries stay.
  EXPECT_EQ((std::vector<std::string>{"docs\\a.txt", "docs/a.txt"}), List(h));
  zip.Close(h);
}

TEST_F(AddRemove, RemovingShiftsLaterEntriesUp) {
  const KivZipHandle h = OpenWith({"a", "b", "c"});
  // 4 is one past the three entries. Out-of-range indexes return 0 without setting an error text.
  for (std::int32_t bad : {0, -1, 4, INT32_MIN}) {
    EXPECT_EQ(0, zip.RemoveFile(h, bad)) << bad;
    EXPECT_STREQ("", zip.GetLastError());
  }
  EXPECT_EQ(1, zip.RemoveFile(h, 2));
  EXPECT_EQ((std::vector<std::string>{"a", "c"}), List(h));
  EXPECT_EQ("data of c", Extract(h, 2));
  zip.Close(h);

  // Reopening shows that the removal was saved by Close.
  const KivZipHandle r = zip.Open(PathOf("a.zip").c_str(), nullptr);
  EXPECT_EQ((std::vector<std::string>{"a", "c"}), List(r));
  EXPECT_EQ(1, zip.RemoveFile(r, 1));
  // The second remove at 1 takes the entry that moved up from 2, which leaves the archive empty.
  EXPECT_EQ(1, zip.RemoveFile(r, 1));
  EXPECT_STREQ("", zip.GetFileList(r));
  zip.Close(r);
}

// Names 1 to 65535, each with no bytes, fill the archive. The next new name is refused with no
// error text, while a name already present can still be replaced.
TEST_F(AddRemove, AnArchiveHoldsAtMost65535Entries) {
  const KivZipHandle h = zip.Create(PathOf("full.zip").c_str(), nullptr);
  for (int i = 1; i <= 65535; ++i) {
    const std::string name = std::to_string(i);
    ASSERT_EQ(1, zip.AddFile(h, name.c_str(), 0, "0", 0)) << i;
  }
  EXPECT_EQ(0, zip.AddFile(h, "one more", 0, "0", 0));
  EXPECT_STREQ("", zip.GetLastError());
  EXPECT_EQ(1, zip.AddFile(h, "65535", 0, "0", 0));  // a replacement still fits
  zip.Close(h);
  ASSERT_STREQ("", zip.GetLastError());

  const KivZipHandle r = zip.Open(PathOf("full.zip").c_str(), nullptr);
  ASSERT_NE(0u, r) << LastError();
  const std::vector<std::string> names = List(r);
  ASSERT_EQ(65535u, names.size());
  EXPECT_EQ("65535", names.back());
  EXPECT_EQ(65535, zip.FindFile(r, "65535"));
  // The limit also holds for an archive that was reopened full.
  EXPECT_EQ(0, zip.AddFile(r, "one more", 0, "0", 0));
  zip.Close(r);
}

}  // namespace
}  // namespace kiv::test
