// Bytes from the host's cryptographic random source.
#ifndef KIV_PLATFORM_RANDOM_H_
#define KIV_PLATFORM_RANDOM_H_

#include <cstddef>

namespace kiv::platform {

// Fills count bytes at out. Returns false when the host's source failed;
// the bytes are then not to be used.
bool FillRandom(void* out, std::size_t count);

}  // namespace kiv::platform

#endif  // KIV_PLATFORM_RANDOM_H_
