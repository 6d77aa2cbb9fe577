// Archives the engine writes, for the real tools to check. Each case writes
// one archive into KIV_INTEROP_OUT_DIR and lists its entries in
// manifest.tsv there; check_written_archives.py then runs unzip -t and
// Python's zipfile over them (a CTest test that needs this one), so the
// Windows build's output is checked by the native tools as well.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "InteropSupport.h"

namespace {

using namespace interop;

struct Added {
  std::string storedName;  // UTF-8, with '/', as the tools list it
  std::string bytes;
};

// Writes through the engine and records what the tools must find.
class WrittenArchive {
 public:
  explicit WrittenArchive(const std::string& file, const wchar_t* password = nullptr)
      : path_(std::filesystem::path(KIV_INTEROP_OUT_DIR) / file), file_(file) {
    zip_.OpenArchive(path_.wstring().c_str(), CZipArchive::zipCreate);
    if (password) {
      EXPECT_TRUE(zip_.SetArchivePassword(password));
      password_ = std::string(password, password + std::char_traits<wchar_t>::length(password));
    }
  }

  // Re-opens an archive copied from a fixture, keeping what it holds.
  WrittenArchive(const std::string& file, const std::string& fixture, std::vector<Added> existing)
      : path_(std::filesystem::path(KIV_INTEROP_OUT_DIR) / file), file_(file), entries_(std::move(existing)) {
    WriteAll(path_, ReadAll(Fixture(fixture)));
    zip_.OpenArchive(path_.wstring().c_str(), CZipArchive::zipOpen);
  }

  void Add(const wchar_t* name, const std::string& stored, const std::string& bytes, int level = -1) {
    CZipMemFile mem;
    ASSERT_TRUE(zip_.AddEntryFromMemory(Holding(mem, bytes), name, level));
    entries_.push_back({stored, bytes});
  }

  void Delete(std::uint16_t index) {
    zip_.DeleteEntry(index);
    entries_.erase(entries_.begin() + index);
  }

  void Reopen() {
    zip_.CloseArchive();
    zip_.OpenArchive(path_.wstring().c_str(), CZipArchive::zipOpen);
  }

  // Closes and appends the expectations; `keptFrom` names the fixture whose
  // comment and untouched entries' records must survive unchanged.
  void Finish(const std::string& keptFrom = "") {
    zip_.CloseArchive();
    std::ofstream manifest(std::filesystem::path(KIV_INTEROP_OUT_DIR) / "manifest.tsv", std::ios::app);
    for (const auto& e : entries_) {
      uLong crc = crc32(0, reinterpret_cast<const Bytef*>(e.bytes.data()), static_cast<uInt>(e.bytes.size()));
      char hex[9];
      std::snprintf(hex, sizeof hex, "%08lx", crc);
      manifest << "E\t" << file_ << '\t' << password_ << '\t' << e.storedName << '\t' << e.bytes.size() << '\t'
               << hex << '\n';
    }
    if (!keptFrom.empty()) manifest << "K\t" << file_ << '\t' << keptFrom << '\n';
  }

  CZipArchive& Zip() { return zip_; }

 private:
  std::filesystem::path path_;
  std::string file_;
  std::string password_;
  std::vector<Added> entries_;
  CZipArchive zip_;
};

std::string Noise(std::size_t n) {
  std::string s(n, '\0');
  std::uint32_t x = 12345;
  for (auto& c : s) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  return s;
}

const std::string kLines = Lines();

class InteropWrite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::filesystem::remove_all(KIV_INTEROP_OUT_DIR);
    std::filesystem::create_directories(KIV_INTEROP_OUT_DIR);
  }
};

TEST_F(InteropWrite, StoredAndDeflatedAtEveryKindOfLevel) {
  WrittenArchive a("levels.zip");
  a.Add(L"stored.txt", "stored.txt", kLines, 0);
  a.Add(L"fast.txt", "fast.txt", kLines, 1);
  a.Add(L"default.txt", "default.txt", kLines, -1);
  a.Add(L"best.bin", "best.bin", Noise(100000), 9);
  a.Add(L"tiny.txt", "tiny.txt", "abcd", 9);  // under 5 bytes: stored
  a.Add(L"empty.txt", "empty.txt", "", 6);
  a.Finish();
}

TEST_F(InteropWrite, EncryptedEntries) {
  WrittenArchive a("encrypted.zip", L"pw-123");
  a.Add(L"stored.txt", "stored.txt", kHello, 0);
  a.Add(L"deflated.txt", "deflated.txt", kLines, 6);
  a.Add(L"noise.bin", "noise.bin", Noise(70000), 6);
  a.Add(L"empty.txt", "empty.txt", "");
  a.Finish();
}

// Entries past the writer's gathering buffer: their header patched after
// it left the buffer, stored bytes written straight through or encrypted
// piece by piece, and a small entry after them.
TEST_F(InteropWrite, EntriesLargerThanTheGatheringBuffer) {
  WrittenArchive plain("large.zip");
  plain.Add(L"small.txt", "small.txt", kHello, 6);
  plain.Add(L"noise.bin", "noise.bin", Noise(600000), 6);
  plain.Add(L"stored.bin", "stored.bin", Noise(300000), 0);
  plain.Add(L"after.txt", "after.txt", kLines, 6);
  plain.Finish();
  WrittenArchive encrypted("large_encrypted.zip", L"pw-123");
  encrypted.Add(L"noise.bin", "noise.bin", Noise(600000), 6);
  encrypted.Add(L"stored.bin", "stored.bin", Noise(600000), 0);
  encrypted.Add(L"after.txt", "after.txt", kLines, 6);
  encrypted.Finish();
}

TEST_F(InteropWrite, DirectoriesAndBackslashes) {
  WrittenArchive a("dirs.zip");
  a.Add(L"docs/", "docs/", "");
  a.Add(L"docs/readme.txt", "docs/readme.txt", kHello);
  a.Add(L"docs\\sub\\", "docs/sub/", "");
  a.Add(L"docs\\sub\\deep.txt", "docs/sub/deep.txt", kLines);
  a.Finish();
}

TEST_F(InteropWrite, NonAsciiNames) {
  WrittenArchive a("names.zip");
  a.Add(L"café.txt", "café.txt", kHello);
  a.Add(L"Ελληνικά\\Привет.txt", "Ελληνικά/Привет.txt", kLines);
  a.Add(L"日本/語.txt", "日本/語.txt", "x");
  a.Finish();
}

TEST_F(InteropWrite, AfterDeletionsAtStartMiddleAndEnd) {
  WrittenArchive a("deleted.zip");
  for (int i = 0; i < 7; ++i) {
    char name[16];  // not "e" + to_string(i): GCC 12 at -O3 warns falsely (-Wrestrict)
    std::snprintf(name, sizeof name, "e%d.txt", i);
    std::string n = name;
    a.Add(std::wstring(n.begin(), n.end()).c_str(), n, kLines.substr(0, 1000 * (i + 1)), i % 2 ? 0 : 6);
  }
  a.Delete(6);
  a.Delete(3);
  a.Delete(0);
  a.Reopen();
  a.Delete(1);
  a.Add(L"after.txt", "after.txt", kHello);
  a.Finish();
}

TEST_F(InteropWrite, ReopenedAndExtended) {
  WrittenArchive a("reopened.zip");
  a.Add(L"first.txt", "first.txt", kLines);
  a.Reopen();
  a.Add(L"second.txt", "second.txt", kHello);
  a.Reopen();
  a.Finish();
}

// Info-ZIP's own records (extra fields, attributes) and the comment survive.
TEST_F(InteropWrite, ToolArchiveExtended) {
  WrittenArchive a("tool_extended.zip", "comment.zip", {{"hello.txt", kHello}});
  a.Add(L"added.txt", "added.txt", kLines);
  a.Finish("comment.zip");
}

TEST_F(InteropWrite, ToolArchiveWithDescriptorsShrunk) {
  WrittenArchive a("tool_shrunk.zip", "streamed_python.zip", {{"hello.txt", kHello}, {"lines.txt", kLines}});
  a.Delete(0);
  a.Add(L"added.txt", "added.txt", kHello);
  a.Finish("streamed_python.zip");
}

TEST_F(InteropWrite, SelfExtractorStubKept) {
  WrittenArchive a("sfx_extended.zip", "sfx.zip", {{"hello.txt", kHello}, {"lines.txt", kLines}, {"empty.txt", ""}});
  a.Delete(1);
  a.Add(L"added.txt", "added.txt", kLines);
  a.Finish("sfx.zip");
}

// Records that other tools wrote in ZIP64 form (sizes, offsets and end
// record) though their values are small: changed archives stay readable.
TEST_F(InteropWrite, ToolZip64ArchiveExtended) {
  WrittenArchive a("zip64_extended.zip", "zip64.zip", {{"hello.txt", kHello}, {"lines.txt", kLines}});
  a.Add(L"added.txt", "added.txt", kHello);
  a.Finish("zip64.zip");
}

TEST_F(InteropWrite, ToolZip64ArchiveShrunk) {
  WrittenArchive a("zip64_shrunk.zip", "zip64.zip", {{"hello.txt", kHello}, {"lines.txt", kLines}});
  a.Delete(0);
  a.Add(L"added.txt", "added.txt", kLines);
  a.Finish();
}

}  // namespace
