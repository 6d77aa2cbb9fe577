// Whole-text conversion between UTF-8 and UTF-16 through the host's
// converter (platform/TextCodec.h).
//
// Each call converts exactly `count` units, NULs included, and adds no
// terminator. Invalid input never fails: each invalid sequence becomes
// U+FFFD. A count of 0 or below, or a failure of the host converter, gives
// the empty text. The result's wchar_t elements hold UTF-16 code units on
// every host.
#ifndef KIV_CORE_UTF_H_
#define KIV_CORE_UTF_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace kiv {

std::wstring Utf8ToWide(const char* bytes, std::int32_t count);
std::string WideToUtf8(const wchar_t* units, std::int32_t count);

// The count to hand the converters for a text of `units` code units.
// Throws std::length_error for a text beyond what their signed 32-bit count
// can name, rather than converting only part of it.
std::int32_t ConvertibleCount(std::size_t units);

}  // namespace kiv

#endif  // KIV_CORE_UTF_H_
