/*
 * Fills the buffer from the system's preferred generator in chunks that fit BCryptGenRandom's
 * ULONG length.
 */
#include "platform/Random.h"

#include <windows.h>
#include <bcrypt.h>

#include <climits>

namespace kiv::platform {

bool FillRandom(void* out, std::size_t count) {
  auto* p = static_cast<unsigned char*>(out);
  while (count > 0) {
    // Where size_t is wider than ULONG, a larger request takes several calls.
    const ULONG chunk = count > ULONG_MAX ? ULONG_MAX : static_cast<ULONG>(count);
    if (BCryptGenRandom(nullptr, p, chunk, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0) return false;
    p += chunk;
    count -= chunk;
  }
  return true;
}

}  // namespace kiv::platform
