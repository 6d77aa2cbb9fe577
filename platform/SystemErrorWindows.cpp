/*
 * The last-error functions map straight onto GetLastError and SetLastError; messages come from
 * FormatMessageW and _wcserror_s.
 */
#include "platform/SystemError.h"

#include <windows.h>

#include <string.h>

namespace kiv::platform {

unsigned long LastSystemError() { return GetLastError(); }

void SetLastSystemError(unsigned long code) { SetLastError(code); }

std::wstring SystemErrorText(unsigned long code) {
  wchar_t* buffer = nullptr;
  const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS |
                      FORMAT_MESSAGE_ALLOCATE_BUFFER;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address in
  // buffer, hence the cast of &buffer.
  const DWORD length = FormatMessageW(flags, nullptr, code, 0x400,
                                      reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text;
  if (length != 0 && buffer != nullptr) text.assign(buffer, length);
  // A buffer the system allocated is released with LocalFree.
  if (buffer != nullptr) LocalFree(buffer);
  return text;
}

std::wstring ErrorNumberText(int number) {
  wchar_t buffer[256] = {};
  // The size is counted in wide characters, not bytes; a nonzero result gives no message.
  if (_wcserror_s(buffer, sizeof buffer / sizeof buffer[0], number) != 0) return {};
  return buffer;
}

}  // namespace kiv::platform
