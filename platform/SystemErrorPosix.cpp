// Stand-in: no host here keeps a Windows-style last error, so the code is
// always 0 and the C library's error number speaks instead.
#include "platform/SystemError.h"

namespace kiv::platform {

unsigned long LastSystemError() { return 0; }

void SetLastSystemError(unsigned long) {}

std::wstring SystemErrorText(unsigned long) { return {}; }

}  // namespace kiv::platform
