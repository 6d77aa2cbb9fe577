// Damaged and hostile archives fail with the right cause and nothing worse:
// no crash, hang, leak or huge allocation. Most cases patch bytes of a small
// valid fixture; each runs open, then extraction of every entry, and
// reports the first failure's cause.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "InteropSupport.h"
#include "ZipEngine/ZipException.h"

namespace {

using namespace interop;

// Offsets of the records of an intact archive, found once before patching.
struct Layout {
  explicit Layout(const Bytes& b) : bytes(b) {
    for (std::size_t i = b.size() - 22;; --i) {
      if (U32(i) == 0x06054B50) {
        eocd = i;
        break;
      }
    }
    std::size_t at = U32(eocd + 16);
    if (at == 0xFFFFFFFF) at = U32(U32(eocd - 20 + 8) + 48);  // in the ZIP64 end record
    for (unsigned k = 0; k < U16(eocd + 10); ++k) {
      central.push_back(at);
      at += 46 + U16(at + 28) + U16(at + 30) + U16(at + 32);
    }
  }
  std::uint32_t U16(std::size_t at) const { return bytes.at(at) | bytes.at(at + 1) << 8; }
  std::uint32_t U32(std::size_t at) const { return U16(at) | U16(at + 2) << 16; }
  std::size_t Local(int k) const { return U32(central.at(k) + 42); }
  std::size_t Data(int k) const { return Local(k) + 30 + U16(Local(k) + 26) + U16(Local(k) + 28); }

  const Bytes& bytes;
  std::size_t eocd = 0;
  std::vector<std::size_t> central;  // each entry's central record, in directory order
};

void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
  b.at(at) = static_cast<unsigned char>(v);
  b.at(at + 1) = static_cast<unsigned char>(v >> 8);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}

// deflated.zip: 0 hello.txt stored (14 bytes), 1 lines.txt deflated, 2 empty.txt.
// Central record: +10 method, +16 CRC, +20 packed size, +24 size, +28 name
// length, +30 extra length, +42 local offset. Local header: +8 method,
// +14 CRC, +18 packed size, +22 size, +26 name length, +28 extra length.
using Patch = std::function<void(Bytes&, const Layout&)>;

void BothHeaders(Bytes& b, const Layout& l, int k, std::size_t centralAt, std::size_t localAt, std::uint32_t v,
                 bool wide = true) {
  auto put = wide ? Put32 : Put16;
  put(b, l.central.at(k) + centralAt, v);
  put(b, l.Local(k) + localAt, v);
}

struct DamageCase {
  const char* label;
  const char* fixture;
  const wchar_t* password;
  Patch patch;
  std::set<int> causes;  // acceptable causes; more than one where the order of checks is the engine's choice
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.label; }

std::vector<DamageCase> Cases() {
  return {
      {"EmptyFile", "deflated.zip", nullptr, [](Bytes& b, const Layout&) { b.clear(); }, {116}},
      {"NotAZip", "deflated.zip", nullptr,
       [](Bytes& b, const Layout&) { b.assign(5000, 'x'); }, {116}},
      {"CutInsideEndRecord", "deflated.zip", nullptr, [](Bytes& b, const Layout&) { b.resize(b.size() - 5); }, {116}},
      {"CutInsideCentralDirectory", "deflated.zip", nullptr,
       [](Bytes& b, const Layout& l) { b.resize(l.central[1] + 10); }, {116}},
      {"CutInsideData", "deflated.zip", nullptr, [](Bytes& b, const Layout& l) { b.resize(l.Data(1) + 100); }, {116}},
      {"CrcWrongInBothHeaders", "deflated.zip", nullptr,
       [](Bytes& b, const Layout& l) { BothHeaders(b, l, 1, 16, 14, 0x12345678); }, {102}},
      {"StoredDataFlipped", "deflated.zip", nullptr, [](Bytes& b, const Layout& l) { b.at(l.Data(0) + 3) ^= 0x20; },
       {102}},
      // First block header: final block of the reserved type 3.
      {"DeflateInvalidBlockType", "deflated.zip", nullptr, [](Bytes& b, const Layout& l) { b.at(l.Data(1)) = 0xFF; },
       {504}},
      {"DeflateStreamCutShort", "deflated.zip", nullptr,
       [](Bytes& b, const Layout& l) { BothHeaders(b, l, 1, 20, 18, l.U32(l.central[1] + 20) / 2); },
       {101, 504, 506}},
      {"PackedSizeBeyondFile", "deflated.zip", nullptr,
       [](Bytes& b, const Layout& l) { BothHeaders(b, l, 1, 20, 18, 0x7FFFFFF0); }, {101}},
      {"LocalOffsetBeyondFile", "deflated.zip", nullptr,
       [](Bytes& b, const Layout& l) { Put32(b, l.central[2] + 42, 0x7FFFFFF0); }, {101}},
      {"LocalOffsetIntoOtherData", "deflated.zip", nullptr,
       [](Bytes& b, const Layout& l) { Put32(b, l.central[2] + 42, static_cast<std::uint32_t>(l.Data(1) + 10)); },
       {101}},
      {"LocalSignatureBroken", "deflated.zip", nullptr, [](Bytes& b, const Layout& l) { b.at(l.Local(1)) = 'X'; },
       {101}},
      {"LocalExtraPastFile", "deflated.zip", nullptr,
       [](Bytes& b, const Layout& l) { Put16(b, l.Local(2) + 28, 0xFFFF); }, {101}},
      // Zip-bomb style: two directory records share one entry's data.
      {"TwoEntriesShareData", "deflated.zip", nullptr,
       [](Bytes& b, const Layout& l) { Put32(b, l.central[2] + 42, static_cast<std::uint32_t>(l.Local(1))); },
       {101}},
      {"UnknownMethod", "deflated.zip", nullptr,
       [](Bytes& b, const Layout& l) { BothHeaders(b, l, 1, 10, 8, 99, false); }, {101}},
      {"Bzip2Method", "deflated.zip", nullptr,
       [](Bytes& b, const Layout& l) { BothHeaders(b, l, 1, 10, 8, 12, false); }, {101}},
      {"DirectoryOffsetBeyondFile", "deflated.zip", nullptr,
       [](Bytes& b, const Layout& l) { Put32(b, l.eocd + 16, static_cast<std::uint32_t>(b.size() + 1000)); },
       {101, 116}},
      {"DirectorySizeBeyondFile", "deflated.zip", nullptr,
       [](Bytes& b, const Layout& l) { Put32(b, l.eocd + 12, 0x00FFFFFF); }, {101, 116}},
      {"EntryCountTooHigh", "deflated.zip", nullptr,
       [](Bytes& b, const Layout& l) {
         Put16(b, l.eocd + 8, 5);
         Put16(b, l.eocd + 10, 5);
       },
       {101}},
      {"NameLengthPastDirectory", "deflated.zip", nullptr,
       [](Bytes& b, const Layout& l) { Put16(b, l.central[2] + 28, 0xFFFF); }, {101}},
      {"ExtraLengthPastDirectory", "deflated.zip", nullptr,
       [](Bytes& b, const Layout& l) { Put16(b, l.central[1] + 30, 0x8000); }, {101}},
      // A claim of 4 GiB over 2 KiB of data must not reserve 4 GiB.
      {"HugeClaimedSize", "deflated.zip", nullptr,
       [](Bytes& b, const Layout& l) { BothHeaders(b, l, 1, 24, 22, 0xFFFFFFF0); }, {101, 102}},
      {"DataLongerThanDeclared", "deflated.zip", nullptr,
       [](Bytes& b, const Layout& l) { BothHeaders(b, l, 1, 24, 22, 100); }, {101}},
      {"StoredSizesDisagree", "deflated.zip", nullptr,
       [](Bytes& b, const Layout& l) { BothHeaders(b, l, 0, 24, 22, 20); }, {101}},
      {"NoPassword", "encrypted.zip", nullptr, [](Bytes&, const Layout&) {}, {110}},
      {"WrongPassword", "encrypted.zip", L"Secret", [](Bytes&, const Layout&) {}, {110}},
      {"OtherWrongPassword", "encrypted.zip", L"secret1", [](Bytes&, const Layout&) {}, {110}},
      {"EncryptedDataFlipped", "encrypted.zip", L"secret",
       [](Bytes& b, const Layout& l) { b.at(l.Data(1) + 40) ^= 0x01; }, {101, 102, 504}},
      // zip64.zip: the classic end record defers to the ZIP64 end record.
      // A locator pointing astray is forgiven (the record lies right before
      // it), but not a ZIP64 end record that is not one.
      {"Zip64EndRecordSignatureBroken", "zip64.zip", nullptr,
       [](Bytes& b, const Layout& l) { b.at(l.U32(l.eocd - 20 + 8)) = 'X'; }, {101, 116}},
      // hello.txt, stored: its ZIP64 extra field claims 1 TiB over 14 bytes.
      // The sizes of a stored entry disagree: damage, not a memory shortage.
      {"Zip64StoredSizeClaim", "zip64.zip", nullptr,
       [](Bytes& b, const Layout& l) {
         std::size_t extra = l.central[0] + 46 + l.U16(l.central[0] + 28);
         Put32(b, extra + 4 + 4, 0xFF);  // high half of the 64-bit size
       },
       {101}},
      {"Zip64CountOverLimit", "zip64.zip", nullptr,
       [](Bytes& b, const Layout& l) {
         std::size_t z64 = l.U32(l.eocd - 20 + 8);
         Put32(b, z64 + 24, 70000);
         Put32(b, z64 + 32, 70000);
       },
       {101}},
  };
}

// The first cause raised by opening, then extracting every entry; 0 if none.
int FirstCause(const std::wstring& path, const wchar_t* password) {
  CZipArchive zip;
  try {
    zip.OpenArchive(path.c_str(), CZipArchive::zipOpen);
  } catch (const CZipException& e) {
    EXPECT_TRUE(zip.IsClosed());
    return e.GetCause();
  }
  if (password) {
    EXPECT_TRUE(zip.SetArchivePassword(password));
  }
  for (int i = 0; i < zip.GetEntryCount(); ++i) {
    CZipMemFile mem;
    try {
      zip.ExtractEntryToMemory(static_cast<std::uint16_t>(i), mem);
      zip.CloseEntry();
    } catch (const CZipException& e) {
      zip.CloseEntry(nullptr, true);
      return e.GetCause();
    }
  }
  return 0;
}

class Damaged : public enginetest::ScratchDir, public ::testing::WithParamInterface<DamageCase> {};
class DamagedRecovery : public enginetest::ScratchDir {};
class DamagedSweep : public enginetest::ScratchDir {};

TEST_P(Damaged, FailsWithItsCause) {
  const DamageCase& c = GetParam();
  Bytes bytes = ReadAll(Fixture(c.fixture));
  ASSERT_FALSE(bytes.empty());
  Layout layout(bytes);
  Bytes damaged = bytes;
  c.patch(damaged, layout);
  const std::filesystem::path scratch = FsPath("damaged.zip");
  WriteAll(scratch, damaged);
  int cause = FirstCause(scratch.wstring(), c.password);
  EXPECT_TRUE(c.causes.count(cause)) << "cause " << cause;
  // Opening read-write and failing must leave the file as it was.
  EXPECT_TRUE(ReadAll(scratch) == damaged);
}

INSTANTIATE_TEST_SUITE_P(Cases, Damaged, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.label; });

// After a failed entry the archive stays usable: the exports close the
// entry unchecked and carry on.
TEST_F(DamagedRecovery, OtherEntriesStillExtractAfterACrcFailure) {
  Bytes bytes = ReadAll(Fixture("deflated.zip"));
  Layout layout(bytes);
  BothHeaders(bytes, layout, 1, 16, 14, 0x12345678);
  WriteAll(FsPath("damaged.zip"), bytes);
  CZipArchive zip;
  zip.OpenArchive(Path("damaged.zip").c_str(), CZipArchive::zipOpen);
  CZipMemFile bad;
  EXPECT_THROW(zip.ExtractEntryToMemory(1, bad), CZipException);
  EXPECT_FALSE(zip.ExtractEntryToMemory(0, bad)) << "refused while the failed entry is open";
  zip.CloseEntry(nullptr, true);
  CZipMemFile good;
  ASSERT_TRUE(zip.ExtractEntryToMemory(0, good));
  zip.CloseEntry();
  EXPECT_EQ(Text(good), kHello);
  EXPECT_NO_THROW(zip.CloseArchive());
}

// Every cut of the file loses (part of) the end record.
TEST_F(DamagedSweep, EveryTruncationGivesNoEndRecord) {
  const Bytes bytes = ReadAll(Fixture("deflated.zip"));
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    WriteAll(FsPath("damaged.zip"), Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)));
    ASSERT_EQ(FirstCause(Path("damaged.zip"), nullptr), 116) << "cut at " << size;
  }
}

// Any single damaged byte: a known cause or, where the byte does not
// matter (a time, an attribute), success; never a crash or another cause.
// One fixture per reading path: plain, encrypted, descriptors, ZIP64
// records, Unicode Path fields, a stub in front.
TEST_F(DamagedSweep, EveryFlippedByteFailsCleanly) {
  // 505: a ZIP64 size beyond what memory may hold is refused before allocating.
  const std::set<int> known = {0, 101, 102, 110, 116, 500, 504, 505, 506};
  const std::pair<const char*, const wchar_t*> fixtures[] = {
      {"deflated.zip", nullptr},         {"encrypted.zip", L"secret"},   {"descriptor_nosig.zip", nullptr},
      {"streamed_pipe.zip", nullptr},    {"zip64.zip", nullptr},         {"unicode_extra.zip", nullptr},
      {"sfx_unadjusted.zip", nullptr}};
  for (const auto& [fixture, password] : fixtures) {
    const Bytes bytes = ReadAll(Fixture(fixture));
    for (std::size_t at = 0; at < bytes.size(); ++at) {
      Bytes damaged = bytes;
      damaged[at] ^= 0xFF;
      WriteAll(FsPath("damaged.zip"), damaged);
      int cause = FirstCause(Path("damaged.zip"), password);
      ASSERT_TRUE(known.count(cause)) << fixture << " byte " << at << ": cause " << cause;
    }
  }
}

// A header claiming 4 GiB over 2 KiB of deflate data: the reservation is
// bounded by what the data can inflate to, not taken from the claim.
TEST_F(DamagedRecovery, HugeClaimedSizeReservesLittle) {
  Bytes bytes = ReadAll(Fixture("deflated.zip"));
  Layout layout(bytes);
  BothHeaders(bytes, layout, 1, 24, 22, 0xFFFFFFF0);
  WriteAll(FsPath("damaged.zip"), bytes);
  CZipArchive zip;
  zip.OpenArchive(Path("damaged.zip").c_str(), CZipArchive::zipOpen);
  CZipMemFile mem;
  EXPECT_THROW(zip.ExtractEntryToMemory(1, mem), CZipException);
  zip.CloseEntry(nullptr, true);
  EXPECT_LT(mem.GetCapacity(), 16u << 20);
}

}  // namespace
