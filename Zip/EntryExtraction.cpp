// Extracting entries through the shared one-entry cache: the first call
// decompresses, later calls with the same handle and index only copy,
// each continuing where the last stopped.
#include <cstdint>
#include <memory>

#include "Zip/Archives.h"
#include "Zip/LibraryState.h"
#include "ZipEngine/ZipArchive.h"
#include "core/Number.h"

namespace kiv::zip {
namespace {

bool InCache(std::uint64_t handle, std::int32_t index) {
  return extractCache.file != nullptr && extractCache.handle == handle &&
         extractCache.index == index;
}

// Memory held beyond an entry's size that the cache still reuses: a
// quarter of the size, so entries of about the same size refill without
// touching fresh memory, plus 1 MiB, so a run of small entries keeps one
// small block (fresh memory of that size costs little to touch, and holding
// it costs a host nothing).
constexpr std::uint64_t kKeptSlack = std::uint64_t{1} << 20;

bool WorthKeeping(const CZipMemFile& file, std::uint64_t entrySize) {
  const std::uint64_t capacity = file.GetCapacity();
  return capacity <= entrySize || capacity - entrySize <= entrySize / 4 + kKeptSlack;
}

std::uint64_t EntrySize(const CZipArchive& archive, std::uint16_t position) {
  CZipFileHeader header;
  return archive.GetEntryInfo(header, position) ? header.GetUncompressedSize() : 0;
}

void Refill(CZipArchive& archive, std::uint64_t handle, std::int32_t index,
            std::uint16_t position) {
  // The cached file keeps its memory for the next entry: fresh memory costs
  // a page fault per page on first touch, about a sixth of the time of a
  // large extraction. A file much larger than the new entry needs is given
  // back instead, so no entry holds its memory for the rest of the process;
  // it goes before the new file is made, so running out of memory here
  // leaves an empty cache rather than a stale one.
  if (extractCache.file && WorthKeeping(*extractCache.file, EntrySize(archive, position))) {
    extractCache.file->Empty();
  } else {
    extractCache.file.reset();
    extractCache.file = std::make_unique<CZipMemFile>(1024, true);
  }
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
