// Loading and unloading the library as a host does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/Zip/HostProbe.h"
#include "tests/Zip/KivZipFixture.h"
#include "tests/Zip/KivZipLibrary.h"

namespace kiv::test {
namespace {

namespace fs = std::filesystem;

// An archive still open at unload is deleted with the library's state: its
// file is closed and nothing more is written to it.
TEST(LoadUnload, UnloadClosesOpenArchivesWithoutWritingThem) {
  const fs::path folder = ProcessFolder() / "LoadUnload";
  fs::create_directories(folder);
  const fs::path path = folder / "open.zip";
  const std::u8string u8 = path.u8string();
  const std::string utf8(u8.begin(), u8.end());

  KivZipLibrary zip;
  ASSERT_TRUE(zip.Load());
  const KivZipHandle h = zip.Create(utf8.c_str(), nullptr);
  ASSERT_NE(0u, h);
  const std::string data = "written at once, listed only at close";
  ASSERT_EQ(1, zip.AddFile(h, "entry", reinterpret_cast<std::uintptr_t>(data.data()),
                           std::to_string(data.size()).c_str(), 0));
  const std::string before = ReadFileBytes(path);
  EXPECT_NE(std::string::npos, before.find(data));
  EXPECT_TRUE(IsFileOpenInProcess(path));

  zip.Unload();
  EXPECT_FALSE(IsLibraryLoaded(KivZipLibraryName())) << "unloading must really unload";
  EXPECT_FALSE(IsFileOpenInProcess(path)) << "the registry's destructor did not run";
  EXPECT_EQ(before, ReadFileBytes(path));

  // A new load starts with fresh state.
  ASSERT_TRUE(zip.Load());
  EXPECT_STREQ("", zip.GetLastError());
  EXPECT_STREQ("", zip.GetFileList(h));
  EXPECT_EQ(0u, zip.Open(utf8.c_str(), nullptr));  // entries, but no central directory
  zip.Unload();
  fs::remove_all(folder);
}

}  // namespace
}  // namespace kiv::test
