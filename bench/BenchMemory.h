// How the benchmarks use the heap.
#pragma once

namespace bench {

// Freed memory stays in the heap, already touched, so a repetition's output
// buffers are as warm as the zlib limit's: the figures then compare the work
// done, not the kernel's first touch of fresh pages.
void KeepFreedMemory();

}  // namespace bench
