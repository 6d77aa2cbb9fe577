// The library's process-wide state: one of each per loaded library, made
// at load and destroyed at unload. Exports run one at a time, so nothing
// here is locked.
#ifndef KIV_ZIP_LIBRARYSTATE_H_
#define KIV_ZIP_LIBRARYSTATE_H_

#include <cstdint>
#include <memory>

#include "ZipEngine/ZipArchive.h"
#include "ZipEngine/ZipMemFile.h"
#include "core/PointerManager.h"
#include "core/StringBase.h"

namespace kiv::zip {

// The one-entry extraction cache that all handles share. The key (handle,
// index) of the last refill that no failure ended; a reset key (0, -1)
// matches no call.
struct ExtractCache {
  std::unique_ptr<CZipMemFile> file;
  std::uint64_t handle = 0;
  std::int32_t index = -1;

  void ResetKey() {
    handle = 0;
    index = -1;
  }
};

extern kiv::PointerManager<CZipArchive> archiveRegistry;
extern kiv::String lastErrorText;
extern kiv::String fileListText;
extern kiv::String extractSizeText;
extern ExtractCache extractCache;

// A null text leaves the last-error text as it is.
void SetLastErrorText(const char* text);

}  // namespace kiv::zip

#endif  // KIV_ZIP_LIBRARYSTATE_H_
