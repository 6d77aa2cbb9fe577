/*
 * Loads the library from the path fixed at build time and binds its exports by name into the
 * struct's function pointers. Binding stops at the first missing export, because &&
 * short-circuits, and Load returns false with the library still held, so Unload must still run.
 * Unload frees the library and clears only its handle; the function pointers keep their old values
 * until the next Load.
 */
#include "tests/Zip/KivZipLibrary.h"

namespace kiv::test {
namespace {

template <typename Function>
bool Bind(kiv::platform::LibraryHandle library, const char* name, Function& slot) {
  slot = reinterpret_cast<Function>(kiv::platform::FindLibraryProcedure(library, name));
  return slot != nullptr;
}

}  // namespace

const char* KivZipLibraryName() { return KIVZIP_LIBRARY_PATH; }

bool KivZipLibrary::Load() {
  library = kiv::platform::LoadDynamicLibrary(KivZipLibraryName());
  if (library == nullptr) return false;
  return Bind(library, "KivZipCreate", Create) && Bind(library, "KivZipOpen", Open) &&
         Bind(library, "KivZipClose", Close) &&
         Bind(library, "KivZipGetFileList", GetFileList) &&
         Bind(library, "KivZipFindFile", FindFile) &&
         Bind(library, "KivZipExtractFile", ExtractFile) &&
         Bind(library, "KivZipAddFile", AddFile) &&
         Bind(library, "KivZipRemoveFile", RemoveFile) &&
         Bind(library, "KivZipGetLastError", GetLastError);
}

void KivZipLibrary::Unload() {
  if (library != nullptr) kiv::platform::FreeDynamicLibrary(library);
  library = nullptr;
}

}  // namespace kiv::test
