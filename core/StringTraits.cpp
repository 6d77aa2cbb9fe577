/*
 * Same-width text is returned as is, its storage moving out of the parameter; other-width text
 * goes through the core UTF converters.
 */
#include "core/StringTraits.h"


#include "core/Utf.h"

namespace kiv {

std::string StringTraits::Convert(std::string text) { return text; }

std::string StringTraits::Convert(std::wstring text) {
  // ConvertibleCount throws before converting when the size exceeds a signed 32-bit count.
  return WideToUtf8(text.data(), ConvertibleCount(text.size()));
}

std::wstring WStringTraits::Convert(std::string text) {
  return Utf8ToWide(text.data(), ConvertibleCount(text.size()));
}

std::wstring WStringTraits::Convert(std::wstring text) { return text; }

}  // namespace kiv
