// Adding and removing entries. Both change the file at once; the central
// directory follows at close. Both reset the extraction cache's key first,
// so no later extraction copies bytes cached under an index that now names
// another entry.
#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "Zip/Archives.h"
#include "Zip/LibraryState.h"
#include "ZipEngine/ZipException.h"
#include "core/Number.h"

namespace kiv::zip {
namespace {

const void* Address(std::uint64_t address) {
  return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(address));
}

// Every reader, the engine included, takes such a name for a directory, so
// bytes stored under it could never be extracted again.
bool NamesADirectory(const kiv::WString& name) {
  if (name.Length() == 0) return false;
  const wchar_t last = name.CStr()[name.Length() - 1];
  return last == L'/' || last == L'\\';
}

}  // namespace

std::int32_t AddFile(CZipArchive& archive, const char* name, std::uint64_t data,
                     const char* byteCountText, std::int32_t level) {
  const kiv::WString wideName(name);
  const std::uint32_t count = kiv::Number(kiv::String(byteCountText)).ToUInt();
  // Bytes promised at address 0 are a caller's mistake, not something to
  // read; bytes under a directory's name would be lost. Both are refused
  // before the archive is touched.
  if (count != 0 && (data == 0 || NamesADirectory(wideName))) throw CZipException(EINVAL);
  // The copy is the call's own and is released as the call ends, on every
  // road: no memory of the entry's size outlives the add.
  CZipMemFile content(1024, true);
  content.Reserve(count);  // one allocation, however large the entry
  content.Write(Address(data), count);
  level = std::clamp(level, -1, 9);

  extractCache.ResetKey();
  const int existing = archive.FindEntry(wideName.CStr(), 0, false);
  if (existing >= 0) archive.DeleteEntry(static_cast<std::uint16_t>(existing));
  return archive.AddEntryFromMemory(content, wideName.CStr(), level, 7, 65536) ? 1 : 0;
}

std::int32_t RemoveFile(CZipArchive& archive, std::int32_t index) {
  const std::int64_t position = static_cast<std::int64_t>(index) - 1;
  if (position < 0 || position >= archive.GetEntryCount()) return 0;
  extractCache.ResetKey();
  archive.DeleteEntry(static_cast<std::uint16_t>(position));
  return 1;
}

}  // namespace kiv::zip
