// The Windows loader itself.
#include "platform/DynamicLibrary.h"

#include <windows.h>

namespace kiv::platform {

LibraryHandle LoadDynamicLibrary(const char* fileName) {
  // LoadLibraryA returns null on failure, and an HMODULE fits LibraryHandle as it is.
  return LoadLibraryA(fileName);
}

Procedure FindLibraryProcedure(LibraryHandle library, const char* name) {
  // GetProcAddress gives a FARPROC; the cast keeps only its address.
  return reinterpret_cast<Procedure>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void FreeDynamicLibrary(LibraryHandle library) {
  FreeLibrary(static_cast<HMODULE>(library));
}

}  // namespace kiv::platform
