#include "Zip/LibraryState.h"

namespace kiv::zip {

// Defined in this order so that load builds them in it and unload destroys
// them in reverse: the registry last, deleting every archive still open
// without writing it.
kiv::PointerManager<CZipArchive> archiveRegistry;
kiv::String lastErrorText;
kiv::String fileListText;
kiv::String extractSizeText;
ExtractCache extractCache;

void SetLastErrorText(const char* text) {
  if (text != nullptr) lastErrorText = kiv::String(text);
}

}  // namespace kiv::zip
