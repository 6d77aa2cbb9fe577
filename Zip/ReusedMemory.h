// The memory file that the extraction cache keeps from one call to the next.
//
// Fresh memory costs a page fault per page on its first touch, a sizeable
// share of extracting a large entry, so the file that served one entry
// serves the next. What it holds beyond the next call's need stays
// bounded: no single large entry keeps its memory for the rest of the
// process.
#ifndef KIV_ZIP_REUSEDMEMORY_H_
#define KIV_ZIP_REUSEDMEMORY_H_

#include <cstdint>
#include <memory>

#include "ZipEngine/ZipMemFile.h"

namespace kiv::zip {

// Leaves `file` empty and ready to take `need` bytes: the same file while
// its capacity exceeds `need` by at most a quarter of `need` plus 1 MiB,
// otherwise a new one. The old file is freed before the new one is made,
// so running out of memory here leaves `file` null rather than stale.
void PrepareForReuse(std::unique_ptr<CZipMemFile>& file, std::uint64_t need);

}  // namespace kiv::zip

#endif  // KIV_ZIP_REUSEDMEMORY_H_
