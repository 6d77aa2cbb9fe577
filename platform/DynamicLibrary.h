// Loading a shared library at run time and finding its exports.
//
// The contract is that of the Windows loader (LoadLibraryA, GetProcAddress,
// FreeLibrary), which is what the Windows build calls; other hosts get a
// stand-in over their own loader with the same meaning:
//   - LoadDynamicLibrary takes a bare file name and lets the host's normal
//     library search find it (no path is added); it gives no handle (null)
//     when the library cannot be found or loaded.
//   - FindLibraryProcedure gives the address of the export with exactly that
//     name (case as written), or null when the library does not export it.
//     REQUIRES: library is a handle that LoadDynamicLibrary gave and that
//     has not been freed.
//   - FreeDynamicLibrary releases one load of the library; its outcome is
//     not reported. REQUIRES: as above.
// A procedure comes back as a generic function pointer; the caller turns it
// into the export's own type.
#ifndef KIV_PLATFORM_DYNAMICLIBRARY_H_
#define KIV_PLATFORM_DYNAMICLIBRARY_H_

namespace kiv::platform {

using LibraryHandle = void*;
using Procedure = void (*)();

LibraryHandle LoadDynamicLibrary(const char* fileName);
Procedure FindLibraryProcedure(LibraryHandle library, const char* name);
void FreeDynamicLibrary(LibraryHandle library);

}  // namespace kiv::platform

#endif  // KIV_PLATFORM_DYNAMICLIBRARY_H_
