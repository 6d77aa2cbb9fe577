// The Windows converter itself.
#include "platform/TextCodec.h"

#include <windows.h>

namespace kiv::platform {

// Passes the call straight to the Windows converter with the UTF-8 code page and no flags, so its
// sizing and failure results come back unchanged.
int Utf8ToUtf16(const char* bytes, int count, wchar_t* out, int outSize) {
  return MultiByteToWideChar(CP_UTF8, 0, bytes, count, out, outSize);
}

// Same pass-through the other way; the two null arguments are the default-character options, which
// UTF-8 does not use.
int Utf16ToUtf8(const wchar_t* units, int count, char* out, int outSize) {
  return WideCharToMultiByte(CP_UTF8, 0, units, count, out, outSize, nullptr, nullptr);
}

}  // namespace kiv::platform
