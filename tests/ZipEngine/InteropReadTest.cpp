// Archives written by other tools (Info-ZIP zip, Python's zipfile, and a
// few crafted with Python for single header fields) read back exactly:
// names with '\' for '/', bytes, sizes, directory flags, lookups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "InteropSupport.h"
#include "ZipEngine/ZipException.h"
#include "ZipEngine/ZipFileHeader.h"

namespace {

using namespace interop;

// The expected name uses '\' as the separator, because the engine reports names read from a file
// that way.
struct Expected {
  std::wstring name;
  std::string bytes;
  bool directory = false;
};

// password is null for plain fixtures. When set, every non-empty entry is expected to be
// encrypted.
struct FixtureCase {
  const char* file;
  const wchar_t* password;
  std::vector<Expected> entries;
};

const std::string kLines = Lines();
const std::vector<Expected> kDeflated = {{L"hello.txt", kHello}, {L"lines.txt", kLines}, {L"empty.txt", ""}};

// Lets gtest print a failing parameter as its fixture file name instead of raw bytes.
void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.file; }

std::vector<FixtureCase> Cases() {
  return {
      {"stored.zip", nullptr, {{L"hello.txt", kHello}, {L"lines.txt", kLines}}},
      {"deflated.zip", nullptr, kDeflated},
      {"encrypted.zip", L"secret", {{L"hello.txt", kHello}, {L"lines.txt", kLines}}},
      {"dirs.zip",
       nullptr,
       {{L"docs\\", "", true},
        {L"docs\\readme.txt", "Read me first.\n"},
        {L"docs\\sub\\", "", true},
        {L"docs\\sub\\deep.txt", "deep\n"}}},
      {"comment.zip", nullptr, {{L"hello.txt", kHello}}},
      // Written to a pipe: data descriptor with signature, ZIP64 local extra.
      {"streamed_pipe.zip", nullptr, {{L"-", kHello}}},
      {"streamed_python.zip", nullptr, {{L"hello.txt", kHello}, {L"lines.txt", kLines}}},
      {"descriptor_nosig.zip", nullptr, {{L"hello.txt", kHello}, {L"lines.txt", kLines}, {L"stored.txt", kHello}}},
      {"utf8_flag.zip", nullptr, {{L"café.txt", kHello}, {L"Ελληνικά\\Привет.txt", kLines}}},
      {"utf8_noflag.zip", nullptr, {{L"café.txt", kHello}, {L"日本\\語.txt", kLines}}},
      {"cp437.zip", nullptr, {{L"café.txt", kHello}, {L"Ñandú\\größe.txt", kLines}}},
      // The first Unicode Path field matches its name; the second is stale.
      {"unicode_extra.zip", nullptr, {{L"naïve.txt", kHello}, {L"plain.txt", kLines}}},
      {"sfx.zip", nullptr, kDeflated},
      {"sfx_unadjusted.zip", nullptr, kDeflated},
      {"zip64.zip", nullptr, {{L"hello.txt", kHello}, {L"lines.txt", kLines}}},
      // Central directory order c, a, b; the data order a, b, c is the index order.
      {"reordered.zip", nullptr, {{L"a.txt", "first\n"}, {L"b.txt", kLines}, {L"c.txt", kHello}}},
  };
}

std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

// Each parameterised case opens a scratch copy in its own folder, so the committed fixture is
// never changed.
class InteropRead : public enginetest::ScratchDir, public ::testing::WithParamInterface<FixtureCase> {};
class InteropLookup : public enginetest::ScratchDir {};

TEST_P(InteropRead, EntriesReadExactly) {
  const FixtureCase& c = GetParam();
  CZipArchive zip;
  try {
    zip.OpenArchive(ScratchCopy(c.file, FsPath(c.file)).c_str(), CZipArchive::zipOpen);
  } catch (const CZipException& e) {
    // FAIL returns from the test, so a fixture that cannot be opened stops here, reporting its
    // cause.
    FAIL() << "open failed with cause " << e.GetCause();
  }
  if (c.password) {
    // The password is set after opening, because opening drops any password that was in force.
    ASSERT_TRUE(zip.SetArchivePassword(c.password));
  }
  ASSERT_EQ(zip.GetEntryCount(), static_cast<int>(c.entries.size()));
  for (std::uint16_t i = 0; i < c.entries.size(); ++i) {
    const Expected& want = c.entries[i];
    SCOPED_TRACE("entry " + std::to_string(i) + " " + Narrow(want.name));
    CZipFileHeader header;
    ASSERT_TRUE(zip.GetEntryInfo(header, i));
    EXPECT_TRUE(zip.GetEntryName(header) == want.name) << "name differs";
    EXPECT_EQ(header.IsDirectory(), want.directory);
    EXPECT_EQ(header.GetUncompressedSize(), want.bytes.size());
    // Empty entries are expected unencrypted even when a password is given.
    EXPECT_EQ(header.IsEncrypted(), c.password != nullptr && !want.bytes.empty());
    // Looking the name up with its '\' form must find the same index the entry was read at.
    EXPECT_EQ(zip.FindEntry(want.name.c_str()), i);
    CZipMemFile mem;
    try {
      // Directories make the extraction answer false. The checked CloseEntry after it can raise a
      // CRC or password failure, which lands in the catch below.
      EXPECT_EQ(zip.ExtractEntryToMemory(i, mem), !want.directory);
      zip.CloseEntry();
    } catch (const CZipException& e) {
      ADD_FAILURE() << "extract failed with cause " << e.GetCause();
      // The failed entry is closed unchecked so the next entry can still be read.
      zip.CloseEntry(nullptr, true);
      continue;
    }
    EXPECT_EQ(Text(mem), want.bytes);
    // The memory file started empty, so the default rewind to the start of the new bytes leaves
    // the position at 0.
    EXPECT_EQ(mem.GetPosition(), 0u);
  }
  CZipFileHeader past;
  EXPECT_FALSE(zip.GetEntryInfo(past, static_cast<std::uint16_t>(c.entries.size())));
}

// The test name is the file name up to its first '.', with '-' changed to '_', because gtest
// parameter names allow only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Fixtures, InteropRead, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<FixtureCase>& info) {
                           std::string n = info.param.file;
                           n = n.substr(0, n.find('.'));
                           for (char& ch : n) {
                             if (ch == '-') ch = '_';
                           }
                           return n;
                         });

// Found under any mix of case, never with '/' in place of the '\' it reports.
TEST_F(InteropLookup, NamesReadFromFileUseBackslash) {
  CZipArchive zip;
  zip.OpenArchive(ScratchCopy("dirs.zip", FsPath("dirs.zip")).c_str(), CZipArchive::zipOpen);
  // "docs\readme.txt" sits at index 1 after the "docs\" directory entry, and it matches in any mix
  // of case.
  EXPECT_EQ(zip.FindEntry(L"DOCS\\ReadMe.TXT"), 1);
  EXPECT_EQ(zip.FindEntry(L"docs/readme.txt"), -1);
  EXPECT_EQ(zip.FindEntry(L"readme.txt"), -1);
}

TEST_F(InteropLookup, CaseFoldingBeyondAscii) {
  CZipArchive zip;
  zip.OpenArchive(ScratchCopy("utf8_flag.zip", FsPath("utf8_flag.zip")).c_str(), CZipArchive::zipOpen);
  EXPECT_EQ(zip.FindEntry(L"CAFÉ.TXT"), 0);
  // Greek and Cyrillic letters in a name from a flagged UTF-8 fixture match regardless of case.
  EXPECT_EQ(zip.FindEntry(L"ελληνικά\\ПРИВЕТ.txt"), 1);
}

}  // namespace
