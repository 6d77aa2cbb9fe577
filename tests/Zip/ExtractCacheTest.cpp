// The memory that extracting keeps between calls, and that adding must not,
// which no export shows: this test runs their own code in process, over
// archives the engine writes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "Zip/Archives.h"
#include "Zip/LibraryState.h"
#include "ZipEngine/ZipArchive.h"
#include "ZipEngine/ZipException.h"
#include "ZipEngine/ZipMemFile.h"

namespace kiv::zip {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t x = 12345;
  for (char& c : bytes) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  return bytes;
}

class KeptMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("kivzip-cache-tests-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder_);
    const std::wstring path = (folder_ / "a.zip").wstring();
    zip_.OpenArchive(path.c_str(), CZipArchive::zipCreate);
  }
  void TearDown() override {
    extractCache.file.reset();
    zip_.CloseArchive(1);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  void Add(const wchar_t* name, const std::string& bytes) {
    CZipMemFile mem;
    mem.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    ASSERT_TRUE(zip_.AddEntryFromMemory(mem, name, 1));
  }

  // Extracts through the cache; the capacity it then holds.
  std::uint64_t CapacityAfter(std::int32_t index, const std::string& expected) {
    EXPECT_TRUE(ExtractFile(zip_, 1, index, 0, nullptr));
    EXPECT_EQ(std::to_string(expected.size()), extractSizeText.CStr());
    if (extractCache.file == nullptr) return 0;
    EXPECT_EQ(0, std::memcmp(extractCache.file->Data(), expected.data(), expected.size()));
    return extractCache.file->GetCapacity();
  }

  fs::path folder_;
  CZipArchive zip_;
};

// An entry of about the same size reuses the cache's memory; a much smaller
// one makes it give the memory back, so no entry holds it for the rest of
// the process.
TEST_F(KeptMemory, CapacityFollowsTheEntryInTheCache) {
  const std::string large = Pattern(8 * kMiB), similar = Pattern(7 * kMiB),
                    small = Pattern(100);
  Add(L"large", large);
  Add(L"similar", similar);
  Add(L"small", small);

  const std::uint64_t afterLarge = CapacityAfter(1, large);
  EXPECT_GE(afterLarge, large.size());
  EXPECT_EQ(afterLarge, CapacityAfter(2, similar));
  EXPECT_LT(CapacityAfter(3, small), 64 * 1024u);
  EXPECT_GE(CapacityAfter(1, large), large.size());
}

// The copy of the caller's bytes is the add's own: whether the add writes
// the entry or fails, no memory of the entry's size is held once it returns.
TEST_F(KeptMemory, AddHoldsNoMemoryAfterItReturns) {
  const std::string large = Pattern(8 * kMiB), small = Pattern(100);
  const std::string tooLongName(70000, 'n');  // more than the format can store
  const struct {
    const char* what;
    const char* name;
    const std::string& bytes;
    bool written;
  } cases[] = {
      {"large entry", "large", large, true},
      {"small entry", "small", small, true},
      {"name the engine refuses", tooLongName.c_str(), large, false},
  };
  for (const auto& c : cases) {
    const std::string count = std::to_string(c.bytes.size());
    const std::uint64_t before = CZipMemFile::HeldByAll();
    bool written = false;
    try {
      written = AddFile(zip_, c.name, reinterpret_cast<std::uintptr_t>(c.bytes.data()),
                        count.c_str(), 6) == 1;
    } catch (const CZipException&) {
    }
    EXPECT_EQ(c.written, written) << c.what;
    EXPECT_EQ(before, CZipMemFile::HeldByAll()) << c.what;
  }

  // Each entry reads back exactly as it was given.
  CapacityAfter(1, large);
  CapacityAfter(2, small);
}

}  // namespace
}  // namespace kiv::zip
