/*
 * Converts entry names between stored bytes and UTF-16 wide text. Pure-ASCII input skips the
 * platform converter and is widened or narrowed unit by unit; other text goes through one
 * converter call into a worst-case buffer. Reading picks its decoding by the UTF-8 flag, then by a
 * strict UTF-8 check, then falls back to a table for bytes 0x80 and up. Writing picks ASCII or
 * UTF-8 and reports which, and both directions swap '/' and '\'.
 */
#include "ZipEngine/ZipText.h"

#include <climits>
#include <cstdint>

#include "ZipEngine/ZipException.h"
#include "platform/TextCodec.h"

namespace zipengine {
namespace {

constexpr char16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Names are at most 65,535 bytes, messages short: an int always holds them,
// and three bytes for each of their units.
int CheckedLength(std::size_t size) {
  // With a 32-bit int the limit is 715,827,882 units, so the tripled size still fits the
  // converter's int length.
  if (size > static_cast<std::size_t>(INT_MAX / 3)) throw CZipException(CZipException::memError);
  return static_cast<int>(size);
}

bool IsAsciiBytes(std::string_view bytes) {
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) > 0x7F) return false;
  }
  return true;
}

// ASCII reads the same in UTF-8 and code page 437.
std::wstring WidenAscii(std::string_view bytes) {
  return std::wstring(bytes.begin(), bytes.end());
}

// REQUIRES: IsAscii(wide).
std::string NarrowAscii(std::wstring_view wide) { return std::string(wide.begin(), wide.end()); }

}  // namespace

// One call to the converter, into room for the longest result it can give:
// no UTF-16 unit takes more than three bytes, and no UTF-8 byte gives more
// than one unit. Sizing first would decode every name twice.
std::string WideToUtf8(std::wstring_view wide) {
  if (IsAscii(wide)) return NarrowAscii(wide);
  const int count = CheckedLength(wide.size());
  std::string out(wide.size() * 3, '\0');
  const int written =
      kiv::platform::Utf16ToUtf8(wide.data(), count, out.data(), static_cast<int>(out.size()));
  // written is the converter's count of output units, so the unused worst-case tail is cut off.
  out.resize(static_cast<std::size_t>(written));
  return out;
}

std::wstring Utf8ToWide(std::string_view bytes) {
  if (IsAsciiBytes(bytes)) return WidenAscii(bytes);
  const int count = CheckedLength(bytes.size());
  std::wstring out(bytes.size(), L'\0');
  const int written = kiv::platform::Utf8ToUtf16(bytes.data(), count, out.data(), count);
  out.resize(static_cast<std::size_t>(written));
  return out;
}

bool IsValidUtf8(std::string_view bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char lead = s[i];
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t extra;
    // lo and hi bound only the first continuation byte; later ones take the full 0x80 to 0xBF
    // range.
    unsigned char lo = 0x80, hi = 0xBF;
    // 0xC0 and 0xC1 fall through to rejection, since any form they lead is overlong; leads above
    // 0xF4 would go past U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      // E0 needs A0 or more to rule out overlong three-byte forms, and ED stays at 9F or below to
      // keep out surrogates.
      if (lead == 0xE0) lo = 0xA0;
      if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      // F0 below 90 is an overlong four-byte form; F4 above 8F lies beyond U+10FFFF.
      if (lead == 0xF0) lo = 0x90;
      if (lead == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    // The lead and its continuations must fit in the input: for E2 82 AC at i = 0, n - i is 3 and
    // extra 2, so it passes, but E2 82 alone fails.
    if (n - i <= extra) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const unsigned char c = s[i + k];
      if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xBF)) return false;
    }
    i += extra + 1;
  }
  return true;
}

bool IsAscii(std::wstring_view wide) {
  for (wchar_t c : wide) {
    if (static_cast<std::uint32_t>(c) > 0x7F) return false;
  }
  return true;
}

std::wstring Cp437ToWide(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    // Bytes below 0x80 map to themselves; the rest index the table from 0.
    out.push_back(static_cast<wchar_t>(b < 0x80 ? b : kCp437High[b - 0x80]));
  }
  return out;
}

std::wstring DecodeStoredName(std::string_view bytes, bool utf8Flag) {
  // ASCII is tested first since it reads alike in all three forms; code page 437 comes last
  // because it accepts any byte.
  std::wstring name = IsAsciiBytes(bytes)                ? WidenAscii(bytes)
                      : utf8Flag || IsValidUtf8(bytes) ? Utf8ToWide(bytes)
                                                       : Cp437ToWide(bytes);
  for (wchar_t& c : name) {
    if (c == L'/') c = L'\\';
  }
  return name;
}

std::string EncodeNameForStorage(std::wstring_view name, bool& needsUtf8Flag) {
  // The flag is set only for non-ASCII names, whose bytes differ between encodings.
  needsUtf8Flag = !IsAscii(name);
  std::string bytes = needsUtf8Flag ? WideToUtf8(name) : NarrowAscii(name);
  for (char& c : bytes) {
    if (c == '\\') c = '/';
  }
  return bytes;
}

}  // namespace zipengine
