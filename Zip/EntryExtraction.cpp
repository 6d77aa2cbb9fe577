// Extracting entries through the shared one-entry cache: the first call
// decompresses, later calls with the same handle and index only copy,
// each continuing where the last stopped.
#include <cstdint>
#include <memory>

#include "Zip/Archives.h"
#include "Zip/LibraryState.h"
#include "Zip/ReusedMemory.h"
#include "ZipEngine/ZipArchive.h"
#include "core/Number.h"

namespace kiv::zip {
namespace {

bool InCache(std::uint64_t handle, std::int32_t index) {
  return extractCache.file != nullptr && extractCache.handle == handle &&
         extractCache.index == index;
}

std::uint64_t EntrySize(const CZipArchive& archive, std::uint16_t position) {
  CZipFileHeader header;
  return archive.GetEntryInfo(header, position) ? header.GetUncompressedSize() : 0;
}

void Refill(CZipArchive& archive, std::uint64_t handle, std::int32_t index,
            std::uint16_t position) {
  // The cached file serves the next entry too, unless it is much larger
  // than that entry needs.
  PrepareForReuse(extractCache.file, EntrySize(archive, position));
  if (!archive.ExtractEntryToMemory(position, *extractCache.file, true, 65536)) {
    extractCache.file.reset();
  }
  archive.CloseEntry(nullptr, false);
  extractCache.handle = handle;
  extractCache.index = index;
}

void* Address(std::uint64_t address) {
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(address));
}

}  // namespace

bool ExtractFile(CZipArchive& archive, std::uint64_t handle, std::int32_t index,
                 std::uint64_t dest, const char* byteCountText) {
  const std::int64_t position = static_cast<std::int64_t>(index) - 1;
  if (position < 0 || position >= archive.GetEntryCount()) return false;
  if (!InCache(handle, index)) {
    Refill(archive, handle, index, static_cast<std::uint16_t>(position));
  }
  if (extractCache.file != nullptr) {
    extractSizeText = kiv::Number(extractCache.file->GetLength()).ToString();
  }
  const std::uint32_t count = kiv::Number(kiv::String(byteCountText)).ToUInt();
  if (dest != 0 && count != 0 && extractCache.file != nullptr) {
    extractCache.file->Read(Address(dest), count);
  }
  return true;
}

void AbandonExtraction(CZipArchive& archive) {
  extractCache.file.reset();
  archive.CloseEntry(nullptr, true);
}

}  // namespace kiv::zip
