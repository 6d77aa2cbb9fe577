// Helpers shared by the engine's own tests: a scratch folder per test,
// memory files from text, and a builder for hand-made archives whose
// records say exactly what a test needs.
#ifndef KIV_TESTS_ZIPENGINE_ENGINETESTSUPPORT_H_
#define KIV_TESTS_ZIPENGINE_ENGINETESTSUPPORT_H_

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "ZipEngine/ZipArchive.h"

namespace enginetest {

// The cause of the CZipException that action raises, or -1 when it raises none.
inline int CauseOf(const std::function<void()>& action) {
  // Only CZipException is caught, and -1 means nothing was raised, so other exception types pass
  // through to the test.
  try {
    action();
  } catch (const CZipException& e) {
    return e.GetCause();
  }
  return -1;
}

class ScratchDir : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("kiv_engine_") + info->test_suite_name() + "_" + info->name() +
                       "_" + std::to_string(std::random_device{}());  // other builds run the same tests
    // A parameterised test's names hold '/': one folder, not a tree left behind.
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    dir_ = std::filesystem::temp_directory_path() / name;
    // Anything left under the same name is removed first, so every test starts with an empty
    // folder.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    // The error_code overload keeps a failed cleanup from throwing out of TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  // Wide path of a file in the folder (ASCII names only).
  std::wstring Path(const std::string& name) const {
    const std::string full = (dir_ / name).string();
    // Each byte of the native string becomes one wide character.
    return std::wstring(full.begin(), full.end());
  }
  std::filesystem::path FsPath(const std::string& name) const { return dir_ / name; }

  std::filesystem::path dir_;
};

inline void Fill(CZipMemFile& mem, const std::string& bytes) {
  // All of bytes is written at the memory file's current position; the size is narrowed to the
  // 32-bit count that Write takes.
  mem.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

// Level -1 asks for the engine's default, and 0 forces stored. The result is AddEntryFromMemory's
// answer, so exceptions such as tooLongFileName still propagate.
inline bool Add(CZipArchive& zip, const std::wstring& name, const std::string& bytes,
                int level = -1) {
  CZipMemFile mem;
  Fill(mem, bytes);
  return zip.AddEntryFromMemory(mem, name.c_str(), level);
}

inline std::string Extract(CZipArchive& zip, std::uint16_t index) {
  CZipMemFile mem;
  // EXPECT rather than ASSERT lets a helper that returns a value record the failure. Read starts
  // where the extraction left the position, which by default is the start of the bytes it added.
  EXPECT_TRUE(zip.ExtractEntryToMemory(index, mem));
  std::string out(static_cast<std::size_t>(mem.GetLength()), '\0');
  mem.Read(out.data(), static_cast<std::uint32_t>(out.size()));
  return out;
}

inline std::wstring NameAt(const CZipArchive& zip, std::uint16_t index) {
  CZipFileHeader header;
  EXPECT_TRUE(zip.GetEntryInfo(header, index));
  return zip.GetEntryName(header);
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // The whole file is read in binary; a file that cannot be opened gives an empty string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string Repeat(const std::string& piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// Builds archives record by record, for layouts the engine never writes.
class RawZip {
 public:
  // Every field is written exactly as given, letting a test put inconsistent values into one
  // record without affecting the others.
  struct Entry {
    std::string name;
    std::string data;             // stored as is
    std::uint16_t method = 0;
    std::uint16_t flags = 0;
    std::uint32_t crc = 0;        // 0: computed from data
    std::int64_t declaredSize = -1;  // -1: data's size
    std::string centralExtra;
    std::int64_t offsetOverride = -1;  // -1: where the local header lands
    std::string trailer;          // after the data (a data descriptor)
  };

  std::string prefix;  // bytes before the archive (a stub)
  std::vector<Entry> entries;
  std::string comment;

  // Local headers and data come first, then the central directory, then the end record. Every
  // recorded offset is measured from the end of prefix, not from the start of the output.
  std::string Build() const {
    std::string out = prefix;
    std::vector<std::uint32_t> offsets;
    for (const Entry& e : entries) {
      offsets.push_back(static_cast<std::uint32_t>(out.size() - prefix.size()));
      U32(out, 0x04034b50);
      // The local header has version 20, the entry's flags and method, time 0 and a fixed date
      // word; it carries no extra field.
      U16(out, 20); U16(out, e.flags); U16(out, e.method); U16(out, 0); U16(out, 0x21);
      // The compressed size is always the length of data as written, and the uncompressed size is
      // the declared one, so the two can be made to disagree.
      U32(out, CrcOf(e)); U32(out, Size32(e.data.size()));
      U32(out, Declared(e));
      U16(out, static_cast<std::uint16_t>(e.name.size())); U16(out, 0);
      out += e.name;
      out += e.data;
      out += e.trailer;
    }
    const std::size_t directoryAt = out.size();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const Entry& e = entries[i];
      U32(out, 0x02014b50);
      U16(out, 20); U16(out, 20); U16(out, e.flags); U16(out, e.method); U16(out, 0);
      U16(out, 0x21);
      U32(out, CrcOf(e)); U32(out, Size32(e.data.size())); U32(out, Declared(e));
      U16(out, static_cast<std::uint16_t>(e.name.size()));
      U16(out, static_cast<std::uint16_t>(e.centralExtra.size()));
      U16(out, 0); U16(out, 0); U16(out, 0); U32(out, 0);
      // offsetOverride lets a central record point somewhere other than its own local header.
      U32(out, e.offsetOverride >= 0 ? static_cast<std::uint32_t>(e.offsetOverride) : offsets[i]);
      out += e.name;
      out += e.centralExtra;
    }
    const std::size_t directorySize = out.size() - directoryAt;
    U32(out, 0x06054b50);
    U16(out, 0); U16(out, 0);
    // The same 16-bit count goes into both the this-disk and total fields, with disk numbers 0;
    // counts above 65,535 would wrap.
    U16(out, static_cast<std::uint16_t>(entries.size()));
    U16(out, static_cast<std::uint16_t>(entries.size()));
    U32(out, static_cast<std::uint32_t>(directorySize));
    U32(out, static_cast<std::uint32_t>(directoryAt - prefix.size()));
    U16(out, static_cast<std::uint16_t>(comment.size()));
    out += comment;
    return out;
  }

  // The same archive with a ZIP64 end record and locator before the end
  // record, whose fields then carry the "see ZIP64" marks. entries: the
  // count the ZIP64 record states (-1: the real one).
  std::string BuildZip64(std::int64_t entries = -1) const {
    std::string out = Build();
    // The classic end record is 22 fixed bytes plus the comment. It is cut off and kept so that
    // its directory size (offset 12) and offset (offset 16) can be reused.
    const std::size_t endAt = out.size() - 22 - comment.size();
    const std::string end = out.substr(endAt);
    out.resize(endAt);
    const auto Field32 = [&end](std::size_t at) {
      return static_cast<std::uint32_t>(static_cast<unsigned char>(end[at])) |
             static_cast<std::uint32_t>(static_cast<unsigned char>(end[at + 1])) << 8 |
             static_cast<std::uint32_t>(static_cast<unsigned char>(end[at + 2])) << 16 |
             static_cast<std::uint32_t>(static_cast<unsigned char>(end[at + 3])) << 24;
    };
    const std::uint64_t count = entries >= 0 ? static_cast<std::uint64_t>(entries) : this->entries.size();
    const std::uint32_t directorySize = Field32(12), directoryOffset = Field32(16);
    const std::size_t zip64At = out.size() - prefix.size();
    // ZIP64 end record: the size field 44 counts what follows it, the versions are 45 and the
    // disks 0. Then the locator gives disk 0, the record's offset relative to prefix, and one disk
    // in total.
    U32(out, 0x06064b50); U64(out, 44); U16(out, 45); U16(out, 45); U32(out, 0); U32(out, 0);
    U64(out, count); U64(out, count); U64(out, directorySize); U64(out, directoryOffset);
    U32(out, 0x07064b50); U32(out, 0); U64(out, zip64At); U32(out, 1);
    // The new classic end record keeps the real comment but marks its counts, size and offset as
    // all ones, sending a reader to the ZIP64 record.
    U32(out, 0x06054b50); U16(out, 0); U16(out, 0); U16(out, 0xFFFF); U16(out, 0xFFFF);
    U32(out, 0xFFFFFFFF); U32(out, 0xFFFFFFFF);
    U16(out, static_cast<std::uint16_t>(comment.size()));
    out += comment;
    return out;
  }

  // Every multi-byte field is little-endian: low 32 bits first, and within U32 low 16 bits first.
  static void U64(std::string& out, std::uint64_t v) {
    U32(out, static_cast<std::uint32_t>(v));
    U32(out, static_cast<std::uint32_t>(v >> 32));
  }
  static void U16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
  }
  static void U32(std::string& out, std::uint32_t v) {
    U16(out, v & 0xFFFF);
    U16(out, v >> 16);
  }
  static std::uint32_t Crc(const std::string& bytes) {
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
  }
  // Raw deflate of bytes at the best level.
  static std::string Deflate(const std::string& bytes) {
    z_stream z{};
    // Negative window bits (-15) make zlib write raw deflate with no zlib header or trailer, which
    // is what ZIP method 8 holds.
    deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound sizes the buffer so that the single Z_FINISH call can finish the whole stream;
    // total_out then trims it.
    std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
  }

 private:
  static std::uint32_t Size32(std::size_t n) { return static_cast<std::uint32_t>(n); }
  // A crc of 0 means "compute it from data", so an entry cannot declare a CRC of exactly 0.
  static std::uint32_t CrcOf(const Entry& e) { return e.crc != 0 ? e.crc : Crc(e.data); }
  static std::uint32_t Declared(const Entry& e) {
    return e.declaredSize >= 0 ? static_cast<std::uint32_t>(e.declaredSize) : Size32(e.data.size());
  }
};

}  // namespace enginetest

#endif  // KIV_TESTS_ZIPENGINE_ENGINETESTSUPPORT_H_
