/*
 * On glibc, turns off mmap-backed allocations and heap trimming; elsewhere does nothing.
 */
#include "BenchMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace bench {

void KeepFreedMemory() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, -1);
#endif
}

}  // namespace bench
