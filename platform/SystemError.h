// The host's last system error and its message.
//
// Windows: the calling thread's GetLastError code and the system's message
// for a code (FormatMessageW, the user's default language). Other hosts have
// no such code: LastSystemError is always 0 there, so callers fall back to
// the C library's error number, and SystemErrorText gives the empty text.
// None of these calls another, so a caller's fallback from one to the next
// always ends.
#ifndef KIV_PLATFORM_SYSTEMERROR_H_
#define KIV_PLATFORM_SYSTEMERROR_H_

#include <string>

namespace kiv::platform {

unsigned long LastSystemError();
void SetLastSystemError(unsigned long code);

// The system's message for code as the system gives it (trailing line break
// included), or the empty text when it has none.
std::wstring SystemErrorText(unsigned long code);

// The C library's own message for an error number (strerror's text, from a
// thread-safe form of it), or the empty text when it gives none.
std::wstring ErrorNumberText(int number);

}  // namespace kiv::platform

#endif  // KIV_PLATFORM_SYSTEMERROR_H_
