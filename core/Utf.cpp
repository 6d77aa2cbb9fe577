#include "core/Utf.h"

#include <limits>
#include <stdexcept>

#include "platform/TextCodec.h"

namespace kiv {

// Both directions: one call sizes the result, the second writes into it.
// A second call that writes fewer units than promised (it never should)
// leaves only what it wrote.
std::wstring Utf8ToWide(const char* bytes, std::int32_t count) {
  if (bytes == nullptr || count <= 0) return {};
  const int size = platform::Utf8ToUtf16(bytes, count, nullptr, 0);
  if (size <= 0) return {};
  std::wstring result(static_cast<std::size_t>(size), L'\0');
  const int written = platform::Utf8ToUtf16(bytes, count, result.data(), size);
  result.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
  return result;
}

std::string WideToUtf8(const wchar_t* units, std::int32_t count) {
  if (units == nullptr || count <= 0) return {};
  const int size = platform::Utf16ToUtf8(units, count, nullptr, 0);
  if (size <= 0) return {};
  std::string result(static_cast<std::size_t>(size), '\0');
  const int written = platform::Utf16ToUtf8(units, count, result.data(), size);
  result.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
  return result;
}

std::int32_t ConvertibleCount(std::size_t units) {
  if (units > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw std::length_error("text too long to convert");
  }
  return static_cast<std::int32_t>(units);
}

}  // namespace kiv
