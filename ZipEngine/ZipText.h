// Text conversions of entry names and messages. Wide text is UTF-16 in
// wchar_t units on every host.
#ifndef KIV_ZIPENGINE_ZIPTEXT_H_
#define KIV_ZIPENGINE_ZIPTEXT_H_

#include <string>
#include <string_view>

namespace zipengine {

std::string WideToUtf8(std::wstring_view wide);
std::wstring Utf8ToWide(std::string_view bytes);

// True when bytes are well-formed UTF-8 (no overlongs, surrogates or
// code points beyond U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

bool IsAscii(std::wstring_view wide);

// Bytes in the IBM PC code page 437, the names' code page when neither the
// UTF-8 flag nor a well-formed UTF-8 form says otherwise.
std::wstring Cp437ToWide(std::string_view bytes);

// The name as the archive reports it: the stored bytes decoded (flagged
// UTF-8, else valid UTF-8, else code page 437) with each '/' as '\'.
std::wstring DecodeStoredName(std::string_view bytes, bool utf8Flag);

// The bytes to store for a name added now: ASCII as it is, anything else as
// UTF-8 (needsUtf8Flag set); each '\' written as '/'.
std::string EncodeNameForStorage(std::wstring_view name, bool& needsUtf8Flag);

}  // namespace zipengine

#endif  // KIV_ZIPENGINE_ZIPTEXT_H_
