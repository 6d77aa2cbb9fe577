/*
 * Fills the buffer through getrandom, calling again until every byte has come.
 */
#include "platform/Random.h"

#include <sys/random.h>

#include <cerrno>

namespace kiv::platform {

bool FillRandom(void* out, std::size_t count) {
  auto* p = static_cast<unsigned char*>(out);
  while (count > 0) {
    // A call may return fewer bytes than asked, and EINTR means a signal cut it short, so the call
    // is retried.
    const ssize_t got = getrandom(p, count, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += got;
    count -= static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace kiv::platform
