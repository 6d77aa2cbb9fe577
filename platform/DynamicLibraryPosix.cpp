// Stand-in for the Windows loader over the POSIX one. A bare file name goes
// through the dynamic loader's own search (LD_LIBRARY_PATH, the cache, the
// system folders), which is this host's counterpart of the Windows search.
#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

namespace kiv::platform {

LibraryHandle LoadDynamicLibrary(const char* fileName) {
  return dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
}

Procedure FindLibraryProcedure(LibraryHandle library, const char* name) {
  return reinterpret_cast<Procedure>(dlsym(library, name));
}

void FreeDynamicLibrary(LibraryHandle library) {
  dlclose(library);
}

}  // namespace kiv::platform
