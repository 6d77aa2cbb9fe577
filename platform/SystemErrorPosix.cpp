// Stand-in: no host here keeps a Windows-style last error, so the code is
// always 0 and the C library's error number speaks instead.
#include "platform/SystemError.h"

#include <cstring>

#include "platform/TextCodec.h"

namespace kiv::platform {
namespace {

// strerror_r comes in two forms: the GNU one returns the text (maybe not in
// the buffer), the POSIX one fills the buffer and returns 0 on success.
[[maybe_unused]] const char* ChosenText(const char* gnuText, const char*) { return gnuText; }
[[maybe_unused]] const char* ChosenText(int posixResult, const char* buffer) {
  return posixResult == 0 ? buffer : nullptr;
}

std::wstring FromUtf8(const char* text) {
  const int count = static_cast<int>(std::strlen(text));
  const int units = Utf8ToUtf16(text, count, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  if (units > 0) Utf8ToUtf16(text, count, wide.data(), units);
  return wide;
}

}  // namespace

unsigned long LastSystemError() { return 0; }

void SetLastSystemError(unsigned long) {}

std::wstring SystemErrorText(unsigned long) { return {}; }

std::wstring ErrorNumberText(int number) {
  char buffer[256] = {};
  const char* text = ChosenText(strerror_r(number, buffer, sizeof buffer), buffer);
  return text == nullptr ? std::wstring() : FromUtf8(text);
}

}  // namespace kiv::platform
