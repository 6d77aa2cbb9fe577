/*
 * Gives each test a freshly loaded library and an empty folder named after its suite and test,
 * under one folder per process. SetUp must run before the helpers, because they use that folder
 * and the bound exports. The helpers pass buffers to the library as integer addresses, sizes as
 * decimal text and paths as UTF-8 strings. Extraction takes two calls: the first, with no buffer,
 * returns the size; the second copies that many bytes.
 */
#include "tests/Zip/KivZipFixture.h"

#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <system_error>

namespace kiv::test {

namespace fs = std::filesystem;

// One folder per test process, so concurrent runs of the suite (several
// build trees on one machine) never share files; removed when the process
// ends.
fs::path ProcessFolder() {
  // A function-local static is built on first use and destroyed at process exit, so its destructor
  // removes the whole tree once, after every test; the random number keeps concurrent processes
  // apart.
  struct Folder {
    ~Folder() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
    fs::path path =
        fs::temp_directory_path() / ("kivzip-tests-" + std::to_string(std::random_device{}()));
  };
  static const Folder folder;
  return folder.path;
}

void KivZipFixture::SetUp() {
  ASSERT_TRUE(zip.Load()) << "cannot load " << KivZipLibraryName();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  folder = ProcessFolder() / (std::string(info->test_suite_name()) + "." + info->name());
  // Clears anything left under the same test name earlier in this process before creating the
  // folder.
  fs::remove_all(folder);
  fs::create_directories(folder);
}

void KivZipFixture::TearDown() {
  zip.Unload();
  // Removal errors are ignored so that cleanup cannot fail the test.
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

fs::path KivZipFixture::FilePath(const std::string& name) const {
  // The name's bytes are taken as UTF-8 through u8string, so non-ASCII names map to the same file
  // on every platform.
  return folder / fs::path(std::u8string(name.begin(), name.end()));
}

std::string KivZipFixture::PathOf(const std::string& name) const {
  const std::u8string utf8 = FilePath(name).u8string();
  return std::string(utf8.begin(), utf8.end());
}

std::int32_t KivZipFixture::Add(KivZipHandle h, const std::string& name,
                                const std::string& data, std::int32_t level) {
  return zip.AddFile(h, name.c_str(), Address(data.data()), std::to_string(data.size()).c_str(),
                     level);
}

std::string KivZipFixture::Extract(KivZipHandle h, std::int32_t index) {
  const std::string size = zip.ExtractFile(h, index, 0, nullptr);
  // A failed size call returns the error text in angle brackets, which no test expects as entry
  // content.
  if (!std::string(zip.GetLastError()).empty()) return "<" + std::string(zip.GetLastError()) + ">";
  // An empty size text is treated as 0, because stoull throws on an empty string.
  std::string bytes(std::stoull(size.empty() ? "0" : size), '\0');
  zip.ExtractFile(h, index, Address(bytes.data()), size.c_str());
  return bytes;
}

std::vector<std::string> KivZipFixture::List(KivZipHandle h) {
  std::vector<std::string> names;
  const std::string text = zip.GetFileList(h);
  if (text.empty()) return names;
  std::string::size_type start = 0;
  for (;;) {
    // Names are separated by byte 0xFE with none after the last one, so the final find returns
    // npos and substr takes the rest; "a\xFEb" gives "a" and "b".
    const auto end = text.find('\xFE', start);
    names.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return names;
}

void KivZipFixture::MakeArchive(const std::string& name,
                                const std::vector<std::pair<std::string, std::string>>& entries,
                                const char* password) {
  const KivZipHandle h = zip.Create(PathOf(name).c_str(), password);
  ASSERT_NE(0u, h) << zip.GetLastError();
  for (const auto& [entry, data] : entries) ASSERT_EQ(1, Add(h, entry, data)) << entry;
  zip.Close(h);
  ASSERT_STREQ("", zip.GetLastError());
}

std::string ReadFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace kiv::test
