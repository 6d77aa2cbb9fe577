// Any bytes as an archive file: open it, list it, find every name, extract
// every entry without and with a password, close it. Damage must end in a
// CZipException; anything else (a crash, a sanitizer report, another
// exception, a name that cannot be found again) is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ZipEngine/ZipArchive.h"
#include "ZipEngine/ZipException.h"
#include "ZipEngine/ZipFileHeader.h"
#include "ZipEngine/ZipMemFile.h"
#include "core/Utf.h"
#include "tests/fuzz/FuzzScratch.h"

namespace {

// A broken expectation is a fault: say which, then crash for libFuzzer.
#define Check(condition) \
  ((condition) ? void() : (std::fprintf(stderr, "check failed: %s (line %d)\n", #condition, __LINE__), std::abort()))

void ExtractEntry(CZipArchive& zip, std::uint16_t index, const CZipFileHeader& header) {
  CZipMemFile mem;
  try {
    if (zip.ExtractEntryToMemory(index, mem)) {
      Check(mem.GetLength() == header.GetUncompressedSize());
      Check(mem.GetPosition() == 0);
    } else {
      Check(header.IsDirectory());
    }
  } catch (const CZipException&) {
    zip.CloseEntry(nullptr, true);
  }
}

void ReadAll(CZipArchive& zip) {
  const int count = zip.GetEntryCount();
  Check(count >= 0 && count <= 65535);
  for (int i = 0; i < count; ++i) {
    const auto index = static_cast<std::uint16_t>(i);
    CZipFileHeader header;
    Check(zip.GetEntryInfo(header, index));
    const std::wstring name = zip.GetEntryName(header);
    // A name holding U+0000 cannot be asked for through a C string.
    if (name.find(L'\0') == std::wstring::npos) Check(zip.FindEntry(name.c_str()) >= 0);
    ExtractEntry(zip, index, header);
  }
  CZipFileHeader past;
  Check(!zip.GetEntryInfo(past, static_cast<std::uint16_t>(count)) || count == 65535);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = kiv::fuzz::Scratch().Write("read.zip", data, size);
  const std::wstring widePath = kiv::Utf8ToWide(path.data(), kiv::ConvertibleCount(path.size()));
  CZipArchive zip;
  try {
    zip.OpenArchive(widePath.c_str(), CZipArchive::zipOpen);
  } catch (const CZipException&) {
    Check(zip.IsClosed());
    return 0;
  }
  ReadAll(zip);
  // The fixtures' password; a wrong one must fail as cleanly as none.
  Check(zip.SetArchivePassword(L"secret"));
  ReadAll(zip);
  try {
    zip.CloseArchive();
  } catch (const CZipException&) {
    zip.CloseArchive(1);
  }
  return 0;
}
