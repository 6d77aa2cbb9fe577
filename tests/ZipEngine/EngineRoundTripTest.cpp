// Archives written by the engine and read back by it: every entry kind,
// encryption, lookups, deletion, additions after a reopen, the entry limit.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "EngineTestSupport.h"
#include "ZipEngine/ZipArchive.h"
#include "ZipEngine/ZipPath.h"

namespace {

using enginetest::Add;
using enginetest::CauseOf;
using enginetest::Extract;
using enginetest::NameAt;
using enginetest::Repeat;

// Each test gets its own scratch folder from ScratchDir: Path gives the wide path the engine
// opens, and FsPath gives the filesystem path used to read the raw bytes back.
class EngineRoundTrip : public enginetest::ScratchDir {};

// Seven entries, one of each kind, are written in a single session. The reopened archive is then
// checked entry by entry for its reported name, method, directory flag, size and contents.
TEST_F(EngineRoundTrip, EveryEntryKindSurvivesCloseAndReopen) {
  // The 45-byte sentence repeated 2000 times gives 90,000 very repetitive bytes, so the default
  // level deflates them; method 8 is expected below.
  const std::string text = Repeat("The quick brown fox jumps over the lazy dog. ", 2000);
  const std::wstring path = Path("kinds.zip");
  {
    CZipArchive zip;
    zip.OpenArchive(path.c_str(), CZipArchive::zipCreate);
    ASSERT_TRUE(Add(zip, L"deflated.txt", text));
    // Level 0 forces the stored method, so this entry reads back with method 0 although it is
    // longer than the tiny case below.
    ASSERT_TRUE(Add(zip, L"stored.txt", "stored bytes", 0));
    ASSERT_TRUE(Add(zip, L"tiny.bin", "abcd", 9));  // under 5 bytes: stored
    // Empty data at the default level is expected back as method 0 with size 0 and an empty
    // extraction.
    ASSERT_TRUE(Add(zip, L"empty.txt", ""));
    // A trailing '/' or '\' makes a directory entry. Both forms are expected back as directories
    // whose names use '\'.
    ASSERT_TRUE(Add(zip, L"docs/", ""));
    ASSERT_TRUE(Add(zip, L"win\\dir\\", ""));
    ASSERT_TRUE(Add(zip, L"sub/inner.txt", "inner"));
    // Index 6 is the last entry added. In the session that wrote it, its name is reported with the
    // '/' the caller gave; after a reopen the table below expects '\' instead.
    EXPECT_EQ(NameAt(zip, 6), L"sub/inner.txt");  // own form until reopened
    zip.CloseArchive();
    EXPECT_TRUE(zip.IsClosed());
  }
  CZipArchive zip;
  zip.OpenArchive(path.c_str(), CZipArchive::zipOpen);
  // A count of 7 shows that the empty file and both directory entries were written as real
  // entries, not dropped.
  ASSERT_EQ(zip.GetEntryCount(), 7);
  struct Expected {
    const wchar_t* name;
    std::uint16_t method;
    bool directory;
    std::string data;
  };
  // After a reopen every separator is reported as '\'. Only the two larger text entries have
  // method 8; all the others are stored.
  const Expected expected[] = {
      {L"deflated.txt", 8, false, text},  {L"stored.txt", 0, false, "stored bytes"},
      {L"tiny.bin", 0, false, "abcd"},    {L"empty.txt", 0, false, ""},
      {L"docs\\", 0, true, ""},          {L"win\\dir\\", 0, true, ""},
      {L"sub\\inner.txt", 8, false, "inner"},
  };
  for (std::uint16_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    CZipFileHeader header;
    ASSERT_TRUE(zip.GetEntryInfo(header, i));
    EXPECT_EQ(zip.GetEntryName(header), expected[i].name);
    EXPECT_EQ(header.GetMethod(), expected[i].method);
    EXPECT_EQ(header.IsDirectory(), expected[i].directory);
    EXPECT_FALSE(header.IsEncrypted());
    EXPECT_EQ(header.GetUncompressedSize(), expected[i].data.size());
    // A directory has no data, so ExtractEntryToMemory returns false for it rather than succeeding
    // with zero bytes.
    if (expected[i].directory) {
      CZipMemFile mem;
      EXPECT_FALSE(zip.ExtractEntryToMemory(i, mem));
    } else {
      EXPECT_EQ(Extract(zip, i), expected[i].data);
    }
  }
  CZipFileHeader header;
  // Index 7 equals the entry count, one past the last entry; GetEntryInfo answers false instead of
  // raising an exception.
  EXPECT_FALSE(zip.GetEntryInfo(header, 7));
  // The stored names use '/' whatever the caller wrote.
  const std::string bytes = enginetest::ReadFile(FsPath("kinds.zip"));
  // Searching the raw file for "win/dir/" and not finding "win\dir" shows that the backslash form
  // given at add time was converted before writing.
  EXPECT_NE(bytes.find("win/dir/"), std::string::npos);
  EXPECT_EQ(bytes.find("win\\dir"), std::string::npos);
}

// One memory file receives two extractions in turn: "first entry" is 11 bytes and "second" is 6,
// so the bytes accumulate rather than being replaced.
TEST_F(EngineRoundTrip, ExtractionAppendsAndRewindsToTheNewBytes) {
  const std::wstring path = Path("append.zip");
  CZipArchive zip;
  zip.OpenArchive(path.c_str(), CZipArchive::zipCreate);
  ASSERT_TRUE(Add(zip, L"a", "first entry"));
  ASSERT_TRUE(Add(zip, L"b", "second"));
  CZipMemFile mem;
  ASSERT_TRUE(zip.ExtractEntryToMemory(0, mem));
  ASSERT_TRUE(zip.ExtractEntryToMemory(1, mem));
  // 11 + 6 = 17: the second extraction appended to the first instead of overwriting it.
  EXPECT_EQ(mem.GetLength(), 17u);
  // By default the position is left at 11, the start of the bytes just appended, so a following
  // Read returns only the new entry.
  EXPECT_EQ(mem.GetPosition(), 11u);
  // With false as the third argument the position is not moved back, so it stays at the end: 17 +
  // 6 = 23.
  ASSERT_TRUE(zip.ExtractEntryToMemory(1, mem, false));
  EXPECT_EQ(mem.GetPosition(), 23u);
}

TEST_F(EngineRoundTrip, EncryptedEntriesNeedTheirPassword) {
  const std::string text = Repeat("secret text ", 500);
  const std::wstring path = Path("secret.zip");
  {
    CZipArchive zip;
    zip.OpenArchive(path.c_str(), CZipArchive::zipCreate);
    // The password is set before any entry is added; it applies to every entry added after it in
    // this session.
    ASSERT_TRUE(zip.SetArchivePassword(L"pa55word"));
    ASSERT_TRUE(Add(zip, L"deflated.txt", text));
    // The stored entry is encrypted too. The final check of the test searches the raw file for its
    // text and expects not to find it.
    ASSERT_TRUE(Add(zip, L"stored.txt", "plain?", 0));
    ASSERT_TRUE(Add(zip, L"empty.txt", ""));
    zip.CloseArchive();
  }
  CZipArchive zip;
  zip.OpenArchive(path.c_str(), CZipArchive::zipOpen);
  CZipFileHeader header;
  ASSERT_TRUE(zip.GetEntryInfo(header, 0));
  EXPECT_TRUE(header.IsEncrypted());
  ASSERT_TRUE(zip.GetEntryInfo(header, 2));
  EXPECT_FALSE(header.IsEncrypted());  // nothing to hide in an empty entry
  EXPECT_EQ(Extract(zip, 2), "");

  CZipMemFile mem;
  // No password is set after reopening, so extracting the encrypted entry raises badPassword;
  // CauseOf turns the exception into its cause.
  EXPECT_EQ(CauseOf([&] { zip.ExtractEntryToMemory(0, mem); }), CZipException::badPassword);
  // The failed entry stays open until closed unchecked.
  EXPECT_FALSE(zip.ExtractEntryToMemory(1, mem));
  EXPECT_FALSE(zip.SetArchivePassword(L"x"));
  // Closing with the second argument true skips the check, which ends the failed entry so that the
  // password can be set again.
  zip.CloseEntry(nullptr, true);

  ASSERT_TRUE(zip.SetArchivePassword(L"wrong"));
  // One wrong password in 256 passes the check byte; the data check then fails.
  const int cause = CauseOf([&] { zip.ExtractEntryToMemory(1, mem); });
  // Either cause is accepted. Which one occurs depends on whether the wrong password happened to
  // match the check byte.
  EXPECT_TRUE(cause == CZipException::badPassword || cause == CZipException::badCrc) << cause;
  // Re-checking the entry raises its failure again, and closes it.
  EXPECT_EQ(CauseOf([&] { zip.CloseEntry(nullptr, false); }), cause);
  // The checked close above already ended the entry, so nothing is open and a plain CloseEntry
  // returns false.
  EXPECT_FALSE(zip.CloseEntry());

  ASSERT_TRUE(zip.SetArchivePassword(L"pa55word"));
  // With the right password restored, both the deflated and the stored encrypted entries extract
  // to their original bytes.
  EXPECT_EQ(Extract(zip, 0), text);
  EXPECT_EQ(Extract(zip, 1), "plain?");
  // The stored entry's bytes are not in the file in clear.
  EXPECT_EQ(enginetest::ReadFile(FsPath("secret.zip")).find("plain?"), std::string::npos);
}

TEST_F(EngineRoundTrip, PasswordsOutsideAsciiAreRefusedAndCleared) {
  const std::wstring path = Path("pw.zip");
  CZipArchive zip;
  zip.OpenArchive(path.c_str(), CZipArchive::zipCreate);
  struct Case {
    const wchar_t* password;
    bool accepted;
  };
  // Code points up to 0x7F are accepted, and anything from 0x80 up is refused; nullptr is accepted
  // and clears the password. The last case, "\x80", is a refused one.
  const Case cases[] = {{L"ascii~ok", true}, {L"p\u00E4ss", false}, {L"\u20AC", false},
                        {L"\x7F", true},     {nullptr, true},       {L"\x80", false}};
  for (const Case& c : cases) {
    // Each case starts with a valid password in force, so a refusal shows whether the earlier
    // password survives it.
    ASSERT_TRUE(zip.SetArchivePassword(L"before"));
    EXPECT_EQ(zip.SetArchivePassword(c.password), c.accepted);
  }
  // The refused password left none in force: the entry is not encrypted.
  ASSERT_TRUE(Add(zip, L"after.txt", "some data here"));
  CZipFileHeader header;
  ASSERT_TRUE(zip.GetEntryInfo(header, 0));
  EXPECT_FALSE(header.IsEncrypted());
  // Opening drops the password too.
  ASSERT_TRUE(zip.SetArchivePassword(L"pw"));
  zip.CloseArchive();
  zip.OpenArchive(path.c_str(), CZipArchive::zipOpen);
  ASSERT_TRUE(Add(zip, L"plain.txt", "more data here"));
  ASSERT_TRUE(zip.GetEntryInfo(header, 1));
  EXPECT_FALSE(header.IsEncrypted());
}

TEST_F(EngineRoundTrip, FindEntryIgnoresCaseButNotSlashes) {
  const std::wstring path = Path("find.zip");
  CZipArchive zip;
  zip.OpenArchive(path.c_str(), CZipArchive::zipCreate);
  ASSERT_TRUE(Add(zip, L"docs/readme.txt", "r"));
  ASSERT_TRUE(Add(zip, L"\u00C4rger \u0152uvre.txt", "latin"));
  ASSERT_TRUE(Add(zip, L"\u03A3\u039F\u03A6\u0399\u0391", "greek"));
  ASSERT_TRUE(Add(zip, L"\u041F\u0420\u0418\u0412\u0415\u0422 \u0401", "cyrillic"));
  const struct {
    const wchar_t* name;
    int index;
  } session[] = {
      {L"DOCS/README.TXT", 0},
      {L"docs\\readme.txt", -1},  // added with '/', so it keeps it this session
      {L"readme.txt", -1},
      {L"\u00E4RGER \u0153UVRE.TXT", 1},
      {L"\u03C3\u03BF\u03C6\u03B9\u03B1", 2},
      {L"\u043F\u0440\u0438\u0432\u0435\u0442 \u0451", 3},
      {L"docs/readme.tx", -1},
  };
  // By default the lookup ignores case, including Latin, Greek and Cyrillic letters. It still
  // needs the whole path with the same separator; a bare file name or a near miss gives -1. The
  // streamed message is the expected index.
  for (const auto& c : session) EXPECT_EQ(zip.FindEntry(c.name), c.index) << c.index;
  // With true as the third argument, the name without its folder finds "docs/readme.txt"; a second
  // argument of 0 is the case-ignoring mode.
  EXPECT_EQ(zip.FindEntry(L"README.txt", 0, true), 0);
  EXPECT_EQ(zip.FindEntry(L"DOCS/README.TXT", 1), -1);  // case-sensitive mode
  // A null name is answered with -1, not an exception.
  EXPECT_EQ(zip.FindEntry(nullptr), -1);
  zip.CloseArchive();

  zip.OpenArchive(path.c_str(), CZipArchive::zipOpen);
  // After a reopen the name is held with '\'. The backslash form now matches in any case, and the
  // '/' form that matched before no longer does.
  EXPECT_EQ(zip.FindEntry(L"Docs\\ReadMe.TXT"), 0);
  EXPECT_EQ(zip.FindEntry(L"docs/readme.txt"), -1);
  // The non-ASCII name reads back with its original capitals, so case folding applies to lookups
  // only.
  EXPECT_EQ(NameAt(zip, 1), L"\u00C4rger \u0152uvre.txt");
  EXPECT_EQ(zip.FindEntry(L"\u03A3\u039F\u03A6\u0399\u0391"), 2);
}

TEST_F(EngineRoundTrip, DeleteAtStartMiddleAndEndCompactsTheFile) {
  const std::wstring path = Path("delete.zip");
  CZipArchive zip;
  zip.OpenArchive(path.c_str(), CZipArchive::zipCreate);
  for (int i = 0; i < 6; ++i) {
    const std::wstring name = L"e" + std::to_wstring(i);
    // Six entries e0 to e5 are written. Entry i holds its text repeated 50 + i times, even indices
    // at level 6 and odd ones stored, so the deletions hit both kinds.
    ASSERT_TRUE(Add(zip, name, Repeat("data of " + std::to_string(i) + " ", 50 + i), i % 2 ? 0 : 6));
  }
  zip.CloseArchive();
  // The size before any deletion, compared with the size after the deleting session has been
  // closed.
  const auto fullSize = std::filesystem::file_size(FsPath("delete.zip"));

  zip.OpenArchive(path.c_str(), CZipArchive::zipOpen);
  zip.DeleteEntry(0);  // start: e1..e5
  zip.DeleteEntry(2);  // middle: e1 e2 e4 e5
  zip.DeleteEntry(3);  // end: e1 e2 e4
  // Only three entries remain, so index 3 is past the end; DeleteEntry leaves the archive as it
  // is.
  zip.DeleteEntry(3);  // out of range: nothing
  const int kept[] = {1, 2, 4};
  // The same check runs in the deleting session and after a reopen. The survivors are renumbered 0
  // to 2 in their original order, and each still extracts its own data.
  auto check = [&](CZipArchive& z) {
    ASSERT_EQ(z.GetEntryCount(), 3);
    for (std::uint16_t i = 0; i < 3; ++i) {
      const std::wstring name = L"e" + std::to_wstring(kept[i]);
      EXPECT_EQ(z.FindEntry(name.c_str()), i);
      EXPECT_EQ(Extract(z, i), Repeat("data of " + std::to_string(kept[i]) + " ", 50 + kept[i]));
    }
    EXPECT_EQ(z.FindEntry(L"e0"), -1);
    EXPECT_EQ(z.FindEntry(L"e5"), -1);
  };
  check(zip);
  zip.CloseArchive();
  // Closing after the deletions rewrote the file without the removed entries' bytes, so it is
  // smaller.
  EXPECT_LT(std::filesystem::file_size(FsPath("delete.zip")), fullSize);
  zip.OpenArchive(path.c_str(), CZipArchive::zipOpen);
  check(zip);
  // Deleting everything leaves a valid empty archive.
  for (int i = 0; i < 3; ++i) zip.DeleteEntry(0);
  zip.CloseArchive();
  // 22 bytes is the size of an end-of-central-directory record with no comment, so nothing else is
  // left in the file.
  EXPECT_EQ(std::filesystem::file_size(FsPath("delete.zip")), 22u);
}

TEST_F(EngineRoundTrip, AddAfterReopenAndUnchangedCloseKeepsTheFile) {
  const std::wstring path = Path("reopen.zip");
  CZipArchive zip;
  zip.OpenArchive(path.c_str(), CZipArchive::zipCreate);
  ASSERT_TRUE(Add(zip, L"one", "1111111111"));
  ASSERT_TRUE(Add(zip, L"two", "22222"));
  zip.CloseArchive();
  const std::string before = enginetest::ReadFile(FsPath("reopen.zip"));

  zip.OpenArchive(path.c_str(), CZipArchive::zipOpen);
  zip.CloseArchive();
  // Opening and closing without any change leaves the file byte for byte as it was.
  EXPECT_EQ(enginetest::ReadFile(FsPath("reopen.zip")), before);

  zip.OpenArchive(path.c_str(), CZipArchive::zipOpen);
  // An entry added after a reopen sits beside the two already there; all three extract after
  // another reopen.
  ASSERT_TRUE(Add(zip, L"three", "333"));
  zip.CloseArchive();
  zip.OpenArchive(path.c_str(), CZipArchive::zipOpen);
  ASSERT_EQ(zip.GetEntryCount(), 3);
  EXPECT_EQ(Extract(zip, 0), "1111111111");
  EXPECT_EQ(Extract(zip, 1), "22222");
  EXPECT_EQ(Extract(zip, 2), "333");
}

TEST_F(EngineRoundTrip, FlippedDataByteFailsTheCrcCheck) {
  const std::wstring path = Path("crc.zip");
  CZipArchive zip;
  zip.OpenArchive(path.c_str(), CZipArchive::zipCreate);
  // The stored method keeps the payload in clear in the file, so the raw bytes can be searched for
  // "payload" and altered.
  ASSERT_TRUE(Add(zip, L"bad", "stored payload", 0));
  ASSERT_TRUE(Add(zip, L"good", "fine"));
  zip.CloseArchive();
  std::string bytes = enginetest::ReadFile(FsPath("crc.zip"));
  const std::size_t at = bytes.find("payload");
  ASSERT_NE(at, std::string::npos);
  // Flipping the lowest bit of the first payload byte leaves the recorded CRC unchanged, so the
  // data no longer matches it.
  bytes[at] ^= 0x01;
  enginetest::WriteFile(FsPath("crc.zip"), bytes);

  zip.OpenArchive(path.c_str(), CZipArchive::zipOpen);
  CZipMemFile mem;
  EXPECT_EQ(CauseOf([&] { zip.ExtractEntryToMemory(0, mem); }), CZipException::badCrc);
  // The failed entry must be closed unchecked before the next entry can be extracted.
  zip.CloseEntry(nullptr, true);
  EXPECT_EQ(Extract(zip, 1), "fine");
  zip.CloseArchive();
}

TEST_F(EngineRoundTrip, NamesOutsideAsciiAreStoredAsFlaggedUtf8) {
  const std::wstring path = Path("names.zip");
  // The two escapes after the CJK pair form a UTF-16 surrogate pair. The byte search below expects
  // them written as one four-byte UTF-8 sequence.
  const std::wstring name = L"caf\u00E9/\u65E5\u672C\xD83D\xDE00.txt";
  CZipArchive zip;
  zip.OpenArchive(path.c_str(), CZipArchive::zipCreate);
  ASSERT_TRUE(Add(zip, name, "x"));
  EXPECT_EQ(NameAt(zip, 0), name);
  zip.CloseArchive();
  const std::string bytes = enginetest::ReadFile(FsPath("names.zip"));
  // The first local header's flags word sits at offsets 6 and 7, low byte first, so 0x08 in byte 7
  // is bit 11 (0x0800).
  EXPECT_EQ(static_cast<unsigned char>(bytes[7]) & 0x08, 0x08);  // bit 11 of the flags
  EXPECT_NE(bytes.find("caf\xC3\xA9/\xE6\x97\xA5\xE6\x9C\xAC\xF0\x9F\x98\x80.txt"),
            std::string::npos);
  zip.OpenArchive(path.c_str(), CZipArchive::zipOpen);
  // After a reopen the '/' is reported as '\', and every other character is unchanged.
  EXPECT_EQ(NameAt(zip, 0), L"caf\u00E9\\\u65E5\u672C\xD83D\xDE00.txt");
}

TEST_F(EngineRoundTrip, RefusesWhatTheArchiveCannotHold) {
  const std::wstring path = Path("limits.zip");
  CZipArchive zip;
  CZipMemFile mem;
  // Before any archive is opened, an add answers false instead of raising an exception.
  EXPECT_FALSE(zip.AddEntryFromMemory(mem, L"closed"));  // not open
  zip.OpenArchive(path.c_str(), CZipArchive::zipCreate);
  const std::wstring longName(65536, L'n');
  // 65,536 characters is one more than a 16-bit name length can hold; 65,535 fits, as the next
  // line shows.
  EXPECT_EQ(CauseOf([&] { Add(zip, longName, "x"); }), CZipException::tooLongFileName);
  EXPECT_TRUE(Add(zip, std::wstring(65535, L'n'), "x"));
  // A name of 65,535 characters beyond ASCII needs more bytes than that.
  EXPECT_EQ(CauseOf([&] { Add(zip, std::wstring(40000, L'\u00E9'), "x"); }),
            CZipException::tooLongFileName);
  zip.CloseArchive();
  zip.OpenArchive(path.c_str(), CZipArchive::zipOpen);
  // Only the 65,535-character name was added; the refused adds left nothing behind.
  EXPECT_EQ(zip.GetEntryCount(), 1);
}

TEST_F(EngineRoundTrip, HoldsAtMost65535Entries) {
  const std::wstring path = Path("many.zip");
  CZipArchive zip;
  zip.OpenArchive(path.c_str(), CZipArchive::zipCreate);
  CZipMemFile mem;
  // The same one-byte memory file is reused for every add, always at level 0.
  enginetest::Fill(mem, "z");
  for (int i = 0; i < 65535; ++i) {
    const std::wstring name = L"f" + std::to_wstring(i);
    // Checking before each add confirms that every generated name is new.
    ASSERT_EQ(zip.FindEntry(name.c_str()), -1);
    ASSERT_TRUE(zip.AddEntryFromMemory(mem, name.c_str(), 0));
  }
  // The 65,536th add is refused with false, not an exception, and the same holds after a reopen.
  EXPECT_FALSE(zip.AddEntryFromMemory(mem, L"one too many", 0));
  zip.CloseArchive();
  zip.OpenArchive(path.c_str(), CZipArchive::zipOpen);
  ASSERT_EQ(zip.GetEntryCount(), 65535);
  // The lookup ignores case, so "F65534" finds the last entry, f65534.
  EXPECT_EQ(zip.FindEntry(L"F65534"), 65534);
  EXPECT_EQ(Extract(zip, 65534), "z");
  EXPECT_FALSE(zip.AddEntryFromMemory(mem, L"one too many", 0));
  zip.DeleteEntry(0);
  EXPECT_TRUE(zip.AddEntryFromMemory(mem, L"room again", 0));
  // Deleting one entry frees a slot. The new entry takes the last index, 65534, after the 65,534
  // survivors at 0 to 65533.
  EXPECT_EQ(zip.FindEntry(L"room again"), 65534);
}

TEST_F(EngineRoundTrip, OpenAndCloseStates) {
  const std::wstring path = Path("state.zip");
  CZipArchive zip;
  zip.CloseArchive();  // closed: nothing
  EXPECT_EQ(zip.GetEntryCount(), 0);
  // Opening a missing file raises cause 2 and leaves the archive closed; an empty path raises the
  // same cause.
  EXPECT_EQ(CauseOf([&] { zip.OpenArchive(Path("missing.zip").c_str(), CZipArchive::zipOpen); }),
            2);
  EXPECT_TRUE(zip.IsClosed());
  EXPECT_EQ(CauseOf([&] { zip.OpenArchive(L"", CZipArchive::zipCreate); }), 2);

  zip.OpenArchive(path.c_str(), CZipArchive::zipCreate);
  zip.CloseArchive();  // a new archive is always written
  // The new archive with no entries is exactly one 22-byte end record.
  EXPECT_EQ(std::filesystem::file_size(FsPath("state.zip")), 22u);
  EXPECT_TRUE(ZipPathExists(path.c_str()));
  EXPECT_FALSE(ZipPathExists(Path("missing.zip").c_str()));

  {
    CZipArchive dropped;
    dropped.OpenArchive(path.c_str(), CZipArchive::zipOpen);
    ASSERT_TRUE(Add(dropped, L"lost", "never listed"));
  }  // the destructor writes nothing: entries but no directory
  // The dropped archive left entry data but no central directory, so opening raises cdirNotFound
  // and the archive stays closed.
  EXPECT_EQ(CauseOf([&] { zip.OpenArchive(path.c_str(), CZipArchive::zipOpen); }),
            CZipException::cdirNotFound);
  EXPECT_TRUE(zip.IsClosed());
}

TEST_F(EngineRoundTrip, PathsBeyondAsciiReachTheSameFile) {
  // Path("") yields the folder with a trailing separator. The non-ASCII file name is appended in
  // wide form because Path only widens byte by byte.
  const std::wstring path = Path("") + L"caf\u00E9 \u65E5\xD83D\xDE00.zip";
  CZipArchive zip;
  zip.OpenArchive(path.c_str(), CZipArchive::zipCreate);
  ASSERT_TRUE(Add(zip, L"a", "abc"));
  zip.CloseArchive();
  EXPECT_TRUE(ZipPathExists(path.c_str()));
  // The check builds the file name from UTF-8 with U+1F600, so the surrogate pair in the wide path
  // must have reached the filesystem as that one character.
  EXPECT_TRUE(std::filesystem::exists(dir_ / std::filesystem::path(u8"caf\u00E9 \u65E5\U0001F600.zip")));
  zip.OpenArchive(path.c_str(), CZipArchive::zipOpen);
  EXPECT_EQ(Extract(zip, 0), "abc");
}

}  // namespace
