// Windows says which unload it is: a detach without the reserved pointer
// comes from FreeLibrary, one with it from the process ending.
#include "tests/InstallRdk/double/UnloadWatch.h"

#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_DETACH && reserved == nullptr) kiv::rdk::test::OnLibraryFreed();
  return TRUE;
}
