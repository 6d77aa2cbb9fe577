// Helpers shared by the interop and damaged-archive tests: fixture paths,
// whole-file I/O, and reading entries back through the engine.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ZipEngine/ZipArchive.h"
#include "ZipEngine/ZipMemFile.h"

namespace interop {

using Bytes = std::vector<unsigned char>;

// KIV_FIXTURE_DIR is the committed fixtures' folder, as the host names it.
inline std::filesystem::path Fixture(const std::string& name) {
  return std::filesystem::path(KIV_FIXTURE_DIR) / name;
}

inline Bytes ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The engine opens read-write, so tests work on a scratch copy (in the
// test's scratch folder), never on the committed file.
inline std::wstring ScratchCopy(const std::string& fixture, const std::filesystem::path& scratch) {
  // Not filesystem::copy_file: mingw's refuses to overwrite under Wine.
  WriteAll(scratch, ReadAll(Fixture(fixture)));
  return scratch.wstring();
}

inline std::string Text(const CZipMemFile& mem) {
  const char* data = reinterpret_cast<const char*>(mem.Data());
  return data ? std::string(data, data + mem.GetLength()) : std::string();
}

inline CZipMemFile& Holding(CZipMemFile& mem, const std::string& bytes) {
  mem.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  mem.SeekToBegin();
  return mem;
}

// Contents the fixture script writes.
inline const std::string kHello = "Hello, world!\n";
inline std::string Lines() {
  std::string s;
  for (int i = 0; i < 1000; ++i) s += "line " + std::to_string(i) + "\n";
  return s;
}

}  // namespace interop
