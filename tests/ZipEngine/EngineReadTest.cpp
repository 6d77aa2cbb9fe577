// Archives laid out by hand: what other tools write, and what damaged or
// hostile files hold. Each table row is one archive and what opening and
// extracting it must give.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "EngineTestSupport.h"
#include "ZipEngine/ZipArchive.h"

namespace {

using enginetest::CauseOf;
using enginetest::Extract;
using enginetest::NameAt;
using enginetest::RawZip;

// Each helper writes its bytes to the same raw.zip in the scratch directory, so a later Open
// overwrites the archive of an earlier one; tests that reopen after a change read that same file
// back.
class EngineRead : public enginetest::ScratchDir {
 protected:
  // The file is written before the open; any exception from OpenArchive goes straight to the
  // caller, which is why the Cause helpers wrap it.
  void Open(CZipArchive& zip, const std::string& bytes) {
    enginetest::WriteFile(FsPath("raw.zip"), bytes);
    zip.OpenArchive(Path("raw.zip").c_str(), CZipArchive::zipOpen);
  }
  // Gives the cause of the exception the open throws, and also checks that a failed open leaves
  // the archive closed. The read-only test takes a result of -1 to mean the open went through.
  int OpenCause(const std::string& bytes) {
    CZipArchive zip;
    const int cause = CauseOf([&] { Open(zip, bytes); });
    EXPECT_TRUE(zip.IsClosed());
    return cause;
  }
  // The open stays outside CauseOf, so a failure to open escapes and fails the test instead of
  // being taken for an extraction cause. Index 0 is the first entry, the damaged one in the
  // extraction table.
  int ExtractCause(const std::string& bytes, std::uint16_t index = 0) {
    CZipArchive zip;
    Open(zip, bytes);
    CZipMemFile mem;
    return CauseOf([&] { zip.ExtractEntryToMemory(index, mem); });
  }
};

// Sets only name and data and leaves every other field at the Entry's defaults; tests then
// overwrite method, flags or declaredSize to make a stored entry disagree with its data.
RawZip::Entry Stored(std::string name, std::string data) {
  RawZip::Entry e;
  e.name = std::move(name);
  e.data = std::move(data);
  return e;
}

// The data is the compressed form, but crc and declaredSize come from the plain text. A test can
// therefore overwrite declaredSize alone to make the claimed size lie about an otherwise valid
// stream. Method 8 is deflate.
RawZip::Entry Deflated(std::string name, const std::string& plain) {
  RawZip::Entry e;
  e.name = std::move(name);
  e.data = RawZip::Deflate(plain);
  e.method = 8;
  e.crc = RawZip::Crc(plain);
  e.declaredSize = static_cast<std::int64_t>(plain.size());
  return e;
}

// An Info-ZIP Unicode Path block naming storedName's entry utf8Name.
std::string UnicodePath(const std::string& storedName, const std::string& utf8Name,
                        bool crcMatches = true) {
  std::string block;
  RawZip::U16(block, 0x7075);
  // The data size is 1 version byte plus the 4-byte CRC plus the name: for the 5-byte name of
  // alpha, slash, beta that is 10.
  RawZip::U16(block, static_cast<std::uint32_t>(5 + utf8Name.size()));
  block.push_back(1);
  // Flipping the lowest CRC bit when crcMatches is false makes the block stale, so a reader must
  // fall back to the stored name.
  RawZip::U32(block, RawZip::Crc(storedName) ^ (crcMatches ? 0u : 1u));
  return block + utf8Name;
}

TEST_F(EngineRead, NamesDecodeByFlagUtf8FormOrCodePage437) {
  RawZip raw;
  raw.entries.push_back(Stored("caf\x82.txt", "cp437"));                 // 0x82 is e-acute in 437
  raw.entries.push_back(Stored("na\xC3\xAFve/x", "utf8 without flag"));  // valid UTF-8
  RawZip::Entry flagged = Stored("\xE2\x82\xAC", "flagged");
  // Bit 11 declares the stored name UTF-8, so the euro sign's three bytes are taken as one
  // character.
  flagged.flags = 0x0800;
  raw.entries.push_back(flagged);
  RawZip::Entry unicode = Stored("old-name", "unicode path");
  unicode.centralExtra = UnicodePath("old-name", "\xCE\xB1/\xCE\xB2");
  raw.entries.push_back(unicode);
  RawZip::Entry stale = Stored("kept-name", "stale unicode path");
  stale.centralExtra = UnicodePath("kept-name", "ignored", false);
  raw.entries.push_back(stale);
  raw.entries.push_back(Stored("box\xB3\xE1", "cp437 graphics"));

  CZipArchive zip;
  Open(zip, raw.Build());
  // Slashes come back as backslashes, and the last name shows bytes 0xB3 and 0xE1 read through
  // code page 437.
  const wchar_t* names[] = {L"caf\u00E9.txt", L"na\u00EFve\\x",  L"\u20AC",
                            L"\u03B1\\\u03B2", L"kept-name", L"box\u2502\u00DF"};
  for (std::uint16_t i = 0; i < 6; ++i) EXPECT_EQ(NameAt(zip, i), names[i]) << i;
  // Lookups ignore case beyond ASCII too: the upper-case E-acute still finds entry 0.
  EXPECT_EQ(zip.FindEntry(L"CAF\u00C9.TXT"), 0);
  // The entry renamed by its Unicode Path block still reaches its own data.
  EXPECT_EQ(Extract(zip, 3), "unicode path");
}

TEST_F(EngineRead, EntriesFollowTheOrderOfTheirData) {
  RawZip raw;
  raw.entries.push_back(Stored("first-in-file", "1"));
  raw.entries.push_back(Stored("second-in-file", "2"));
  std::string bytes = raw.Build();
  // Swap the two central records (equal sizes apart from the names).
  const std::size_t a = bytes.find("PK\x01\x02");
  const std::size_t b = bytes.find("PK\x01\x02", a + 1);
  const std::size_t end = bytes.find("PK\x05\x06");
  // Splices the file as: everything before the first central record, the second record up to the
  // end record, the first record, then the end record onward.
  bytes = bytes.substr(0, a) + bytes.substr(b, end - b) + bytes.substr(a, b - a) + bytes.substr(end);
  CZipArchive zip;
  Open(zip, bytes);
  // Index 0 is first-in-file although its central record now comes second, so entries are ordered
  // by where their data lies.
  EXPECT_EQ(NameAt(zip, 0), L"first-in-file");
  EXPECT_EQ(Extract(zip, 1), "2");
}

TEST_F(EngineRead, DataBeforeTheArchiveAndACommentAreAccepted) {
  RawZip raw;
  raw.prefix = "MZ" + std::string(1000, '\x90');  // a self-extractor stub
  // 65535 is the most a 16-bit comment length can hold.
  raw.comment = std::string(65535, 'c');
  raw.entries.push_back(Deflated("a.txt", enginetest::Repeat("alpha ", 100)));
  raw.entries.push_back(Stored("b.txt", "beta"));
  CZipArchive zip;
  Open(zip, raw.Build());
  ASSERT_EQ(zip.GetEntryCount(), 2);
  EXPECT_EQ(Extract(zip, 0), enginetest::Repeat("alpha ", 100));
  EXPECT_EQ(Extract(zip, 1), "beta");
  // A change keeps the stub, the comment and the entries.
  zip.DeleteEntry(0);
  ASSERT_TRUE(enginetest::Add(zip, L"c.txt", "gamma"));
  zip.CloseArchive();
  // After a delete and an add, the stub must still open the file and the comment must still close
  // it.
  const std::string bytes = enginetest::ReadFile(FsPath("raw.zip"));
  EXPECT_EQ(bytes.substr(0, raw.prefix.size()), raw.prefix);
  EXPECT_EQ(bytes.substr(bytes.size() - raw.comment.size()), raw.comment);
  zip.OpenArchive(Path("raw.zip").c_str(), CZipArchive::zipOpen);
  ASSERT_EQ(zip.GetEntryCount(), 2);
  EXPECT_EQ(Extract(zip, 0), "beta");
  EXPECT_EQ(Extract(zip, 1), "gamma");
}

TEST_F(EngineRead, UntouchedRecordsKeepTheirFieldsThroughChanges) {
  RawZip raw;
  raw.entries.push_back(Stored("gone", "to be deleted"));
  RawZip::Entry kept = Stored("kept", "kept data");
  // An extra block of four data bytes that the engine does not produce; finding it byte for byte
  // after the rewrite shows the record was copied, not rebuilt.
  kept.centralExtra = std::string("\xFE\xCA\x04\x00keep", 8);
  raw.entries.push_back(kept);
  CZipArchive zip;
  Open(zip, raw.Build());
  zip.DeleteEntry(0);
  ASSERT_TRUE(enginetest::Add(zip, L"new", "new data"));
  zip.CloseArchive();
  const std::string bytes = enginetest::ReadFile(FsPath("raw.zip"));
  EXPECT_NE(bytes.find(kept.centralExtra), std::string::npos);
  zip.OpenArchive(Path("raw.zip").c_str(), CZipArchive::zipOpen);
  CZipFileHeader header;
  ASSERT_TRUE(zip.GetEntryInfo(header, 0));
  EXPECT_EQ(zip.GetEntryName(header), L"kept");
  EXPECT_EQ(header.GetModDate(), 0x21);  // the builder's date, not the time of the change
  EXPECT_EQ(Extract(zip, 0), "kept data");
  EXPECT_EQ(Extract(zip, 1), "new data");
}

TEST_F(EngineRead, DataDescriptorsWithAndWithoutSignature) {
  RawZip raw;
  for (bool signature : {true, false}) {
    RawZip::Entry e = Deflated(signature ? "signed" : "unsigned", "described data, described");
    // Bit 3 moves crc and sizes into a descriptor after the data; the leading signature is
    // optional, so both forms are tried.
    e.flags = 0x0008;
    if (signature) RawZip::U32(e.trailer, 0x08074b50);
    RawZip::U32(e.trailer, e.crc);
    RawZip::U32(e.trailer, static_cast<std::uint32_t>(e.data.size()));
    RawZip::U32(e.trailer, static_cast<std::uint32_t>(e.declaredSize));
    raw.entries.push_back(e);
  }
  raw.entries.push_back(Stored("after", "after"));
  CZipArchive zip;
  Open(zip, raw.Build());
  EXPECT_EQ(Extract(zip, 0), "described data, described");
  EXPECT_EQ(Extract(zip, 1), "described data, described");
  // Deleting keeps each descriptor with its entry.
  zip.DeleteEntry(0);
  zip.CloseArchive();
  zip.OpenArchive(Path("raw.zip").c_str(), CZipArchive::zipOpen);
  EXPECT_EQ(Extract(zip, 0), "described data, described");
  EXPECT_EQ(Extract(zip, 1), "after");
}

TEST_F(EngineRead, Zip64EndRecordIsFollowed) {
  RawZip raw;
  // A prefix shifts every offset, so the ZIP64 end locator has to be followed relative to where
  // the archive really starts.
  raw.prefix = "stub";
  raw.entries.push_back(Stored("z64.txt", "sixty-four"));
  CZipArchive zip;
  Open(zip, raw.BuildZip64());
  ASSERT_EQ(zip.GetEntryCount(), 1);
  EXPECT_EQ(Extract(zip, 0), "sixty-four");
}

TEST_F(EngineRead, DamagedOrHostileArchivesFailToOpen) {
  RawZip twoEntries;
  twoEntries.entries.push_back(Stored("a", "aaaa"));
  twoEntries.entries.push_back(Stored("b", "bbbb"));
  const std::string good = twoEntries.Build();

  RawZip overlap = twoEntries;  // both records point at the same bytes
  // Offset 0 makes the second record claim the first entry's bytes.
  overlap.entries[1].offsetOverride = 0;
  RawZip beyond = twoEntries;
  beyond.entries[1].offsetOverride = 100000;
  RawZip tooMany;
  tooMany.entries.push_back(Stored("a", "a"));

  const struct {
    const char* what;
    std::string bytes;
    int cause;
  } cases[] = {
      {"empty file", "", CZipException::cdirNotFound},
      {"not a zip", std::string(5000, 'x'), CZipException::cdirNotFound},
      {"overlapping entries", overlap.Build(), CZipException::badZipFile},
      {"offset beyond the file", beyond.Build(), CZipException::badZipFile},
      {"directory cut short", good.substr(0, good.find("PK\x01\x02") + 30) +
                                  good.substr(good.find("PK\x05\x06")),
       CZipException::badZipFile},
      {"more than 65,535 entries", tooMany.BuildZip64(70000), CZipException::badZipFile},
  };
  for (const auto& c : cases) EXPECT_EQ(OpenCause(c.bytes), c.cause) << c.what;
}

TEST_F(EngineRead, DamagedEntriesFailToExtract) {
  const std::string plain = enginetest::Repeat("0123456789", 100);
  RawZip::Entry bigClaim = Deflated("bomb", plain);
  // One below 0xFFFFFFFF, so it is read as a genuine 32-bit size and not as the ZIP64 marker.
  bigClaim.declaredSize = 0xFFFFFFFF - 1;  // 4 GiB claimed over a few bytes
  // 6 MiB of deflate data could inflate to 5 GiB: a claim that might be
  // true, but more than one entry may hold.
  RawZip::Entry zip64Claim = Stored("zip64 bomb", std::string(6u << 20, '\0'));
  zip64Claim.method = 8;
  zip64Claim.declaredSize = 0xFFFFFFFF;  // the real size is in the ZIP64 block: 5 GiB
  // Header ID 1 with 8 data bytes holds one 64-bit field, the uncompressed size of 5 GiB, which
  // the 0xFFFFFFFF above defers to.
  zip64Claim.centralExtra = std::string("\x01\x00\x08\x00", 4);
  RawZip::U64(zip64Claim.centralExtra, std::uint64_t{5} << 30);
  // Same 5 GiB claim, but over roughly a kilobyte of deflate data that cannot reach it, so it
  // fails as a bad file, not as lack of memory.
  RawZip::Entry zip64Impossible = Deflated("impossible", plain);
  zip64Impossible.declaredSize = 0xFFFFFFFF;
  zip64Impossible.centralExtra = zip64Claim.centralExtra;
  RawZip::Entry shortClaim = Deflated("short", plain);
  // plain is 1000 bytes, so 999 and 1001 are each off by one.
  shortClaim.declaredSize = 999;
  RawZip::Entry longClaim = Deflated("long", plain);
  longClaim.declaredSize = 1001;
  RawZip::Entry bzip2 = Stored("bzip2", "BZh9 not really");
  bzip2.method = 12;
  RawZip::Entry garbage = Stored("garbage", std::string(64, '\xFF'));
  garbage.method = 8;
  garbage.declaredSize = 100;
  RawZip::Entry cut = Deflated("cut", plain);
  // Halving the stream cuts deflate data off before its final block.
  cut.data.resize(cut.data.size() / 2);
  RawZip::Entry storedMismatch = Stored("stored", "abc");
  storedMismatch.declaredSize = 4;

  const struct {
    const char* what;
    RawZip::Entry entry;
    int cause;
  } cases[] = {
      {"declared 4 GiB", bigClaim, CZipException::badZipFile},
      {"declared beyond what memory may hold", zip64Claim, CZipException::memError},
      {"declared beyond what its data can inflate to", zip64Impossible, CZipException::badZipFile},
      {"more data than declared", shortClaim, CZipException::badZipFile},
      {"less data than declared", longClaim, CZipException::badZipFile},
      {"unsupported method", bzip2, CZipException::badZipFile},
      {"not deflate data", garbage, CZipException::dataError},
      {"truncated deflate data", cut, CZipException::badZipFile},
      {"stored sizes differ", storedMismatch, CZipException::badZipFile},
  };
  for (const auto& c : cases) {
    RawZip raw;
    raw.entries.push_back(c.entry);
    // A second entry follows each damaged one, so the damaged data is bounded by another local
    // record.
    raw.entries.push_back(Stored("next", "next"));
    EXPECT_EQ(ExtractCause(raw.Build()), c.cause) << c.what;
  }
}

TEST_F(EngineRead, ReadOnlyArchiveIsDenied) {
  RawZip raw;
  raw.entries.push_back(Stored("a", "a"));
  enginetest::WriteFile(FsPath("ro.zip"), raw.Build());
  std::filesystem::permissions(FsPath("ro.zip"), std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::group_read);
  CZipArchive zip;
  const int cause = CauseOf([&] { zip.OpenArchive(Path("ro.zip").c_str(), CZipArchive::zipOpen); });
  // Rights are restored before any check, so the scratch file can be removed even when the
  // expectation fails.
  std::filesystem::permissions(FsPath("ro.zip"), std::filesystem::perms::owner_all);
  if (cause == -1) GTEST_SKIP() << "running with rights that ignore file permissions";
  // 13 is the cause whose text is "Permission denied".
  EXPECT_EQ(cause, 13);
}

}  // namespace
