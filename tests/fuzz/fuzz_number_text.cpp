// Any bytes as a decimal text and as text to convert between UTF-8 and
// UTF-16. The number's results must agree with each other; conversion of
// valid text must round-trip, and any input must give valid output.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/Number.h"
#include "core/Utf.h"

namespace {

// A broken expectation is a fault: say which, then crash for libFuzzer.
#define Check(condition) \
  ((condition) ? void() : (std::fprintf(stderr, "check failed: %s (line %d)\n", #condition, __LINE__), std::abort()))

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Bytes the fixed-point text of the number would take, from the text alone:
// its length plus the exponent's magnitude (saturating). ToString prints
// every digit down to the exponent, so 1e999999999 would need a gigabyte;
// only texts that print in a bounded size are printed here.
std::uint64_t PrintedSizeBound(const std::string& text) {
  const std::size_t e = text.find_first_of("eE");
  std::uint64_t exponent = 0;
  if (e != std::string::npos) {
    std::size_t at = e + 1;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
      exponent = exponent * 10 + static_cast<unsigned>(text[at] - '0');
      if (exponent > (1u << 30)) return UINT64_MAX;
    }
  }
  return text.size() + exponent;
}

// Plain fixed point: optional '-', digits without a leading zero unless it
// is the only one, optionally '.' and digits not ending in '0'; never "-0".
bool IsPlainDecimal(const std::string& s) {
  std::size_t at = s.empty() || s[0] != '-' ? 0 : 1;
  const std::size_t intStart = at;
  while (at < s.size() && IsDigit(s[at])) ++at;
  const std::size_t intDigits = at - intStart;
  if (intDigits == 0 || (intDigits > 1 && s[intStart] == '0')) return false;
  if (at < s.size()) {
    if (s[at] != '.' || at + 1 == s.size() || s.back() == '0') return false;
    for (++at; at < s.size(); ++at) {
      if (!IsDigit(s[at])) return false;
    }
  }
  return s != "-0";
}

void CheckNumber(const std::string& text) {
  const kiv::Number n{kiv::String(text)};
  const kiv::Number floor = n.Floor();
  const kiv::Number ceil = n.Ceil();
  const kiv::Number trunc = n.Truncate();
  Check(kiv::Number::Compare(floor, n) <= 0 && kiv::Number::Compare(n, ceil) <= 0);
  Check(kiv::Number::Compare(floor.Truncate(), floor) == 0);
  Check(kiv::Number::Compare(ceil.Truncate(), ceil) == 0);
  Check(kiv::Number::Compare(trunc, floor) == 0 || kiv::Number::Compare(trunc, ceil) == 0);

  const std::uint32_t count = n.ToUInt();
  if (kiv::Number::Compare(trunc, kiv::Number::Zero) <= 0) {
    Check(count == 0);
  } else if (kiv::Number::Compare(trunc, kiv::Number::UIntMax) >= 0) {
    Check(count == UINT32_MAX);
  } else {
    Check(kiv::Number::Compare(kiv::Number(std::uint64_t{count}), trunc) == 0);
  }

  if (PrintedSizeBound(text) > 100000) return;
  const std::string printed = n.ToString().ToStdString();
  Check(IsPlainDecimal(printed));
  Check(kiv::Number::Compare(kiv::Number(kiv::String(printed)), n) == 0);
}

// Strict UTF-8: shortest forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    std::uint32_t cp = 0;
    if (b < 0x80) { ++i; continue; }
    if (b >= 0xC2 && b <= 0xDF) { n = 1; cp = b & 0x1F; }
    else if (b >= 0xE0 && b <= 0xEF) { n = 2; cp = b & 0x0F; }
    else if (b >= 0xF0 && b <= 0xF4) { n = 3; cp = b & 0x07; }
    else return false;
    if (i + n >= s.size()) return false;
    for (std::size_t k = 1; k <= n; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = cp << 6 | (c & 0x3F);
    }
    if ((n == 2 && cp < 0x800) || (n == 3 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    i += n + 1;
  }
  return true;
}

// Every surrogate in a pair, in order.
bool IsValidUtf16(const std::wstring& s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto u = static_cast<std::uint32_t>(s[i]);
    Check(u <= 0xFFFF);
    if (u >= 0xDC00 && u <= 0xDFFF) return false;
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 1 == s.size()) return false;
      const auto next = static_cast<std::uint32_t>(s[++i]);
      if (next < 0xDC00 || next > 0xDFFF) return false;
    }
  }
  return true;
}

void CheckUtf(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::wstring wide = kiv::Utf8ToWide(bytes.data(), kiv::ConvertibleCount(bytes.size()));
  Check(IsValidUtf16(wide));
  const std::string back = kiv::WideToUtf8(wide.data(), kiv::ConvertibleCount(wide.size()));
  Check(IsValidUtf8(back));
  if (IsValidUtf8(bytes)) Check(back == bytes);

  // The same bytes as UTF-16 code units, little-endian.
  std::wstring units;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    units.push_back(static_cast<wchar_t>(data[i] | data[i + 1] << 8));
  }
  const std::string encoded = kiv::WideToUtf8(units.data(), kiv::ConvertibleCount(units.size()));
  Check(IsValidUtf8(encoded));
  const std::wstring decoded = kiv::Utf8ToWide(encoded.data(), kiv::ConvertibleCount(encoded.size()));
  if (IsValidUtf16(units)) Check(decoded == units);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckNumber(std::string(reinterpret_cast<const char*>(data), size));
  CheckUtf(data, size);
  return 0;
}
