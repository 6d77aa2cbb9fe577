// The POSIX loader runs a library's destructors both on dlclose and at exit.
// To tell them apart, an exit handler registered at load marks the
// environment: exit runs it before any library destructor, dlclose does not
// run it. The handler is libc's own putenv (registered for the process, not
// for this library) with a string that is never freed, so both stay valid
// after this library is gone.
#include "tests/InstallRdk/double/UnloadWatch.h"

#include <cxxabi.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr char kExiting[] = "KIV_TEST_REVCAPI_EXITING";

__attribute__((constructor)) void WatchForExit() {
  char* mark = strdup("KIV_TEST_REVCAPI_EXITING=1");
  using Handler = void (*)(void*);
  const auto handler = reinterpret_cast<Handler>(reinterpret_cast<void (*)()>(&putenv));
  abi::__cxa_atexit(handler, mark, nullptr);
}

__attribute__((destructor)) void NoticeUnload() {
  if (std::getenv(kExiting) == nullptr) kiv::rdk::test::OnLibraryFreed();
}

}  // namespace
