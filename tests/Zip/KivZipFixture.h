// A fresh load of the library and a fresh folder for each test, with short
// forms of the calls the tests make over and over.
#ifndef KIV_TESTS_ZIP_KIVZIPFIXTURE_H_
#define KIV_TESTS_ZIP_KIVZIPFIXTURE_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/Zip/KivZipLibrary.h"

namespace kiv::test {

class KivZipFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // UTF-8 path of a file in this test's folder.
  std::string PathOf(const std::string& name) const;
  // The same file as a path object.
  std::filesystem::path FilePath(const std::string& name) const;
  static std::uint64_t Address(const void* p) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
  }

  // Adds data under name (count text: its size) at level; the export's result.
  std::int32_t Add(KivZipHandle h, const std::string& name, const std::string& data,
                   std::int32_t level = 6);
  // Two-call extraction: the bytes of entry index, or what the size call failed with.
  std::string Extract(KivZipHandle h, std::int32_t index);
  std::vector<std::string> List(KivZipHandle h);
  std::string LastError() const { return zip.GetLastError(); }
  // A new archive at name holding the given entries, closed again.
  void MakeArchive(const std::string& name,
                   const std::vector<std::pair<std::string, std::string>>& entries,
                   const char* password = nullptr);

  KivZipLibrary zip;
  std::filesystem::path folder;
};

// A folder of this test process's own under the temporary folder.
std::filesystem::path ProcessFolder();

std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace kiv::test

#endif  // KIV_TESTS_ZIP_KIVZIPFIXTURE_H_
