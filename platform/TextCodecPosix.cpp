// Stand-in for the Windows converter on other hosts.
//
// Invalid UTF-8 is replaced by the "maximal subpart" rule of the Unicode
// standard (one U+FFFD per maximal prefix of a valid sequence, or per
// stray byte), which is what the Windows converter does too.
#include "platform/TextCodec.h"

#include <cstdint>

namespace kiv::platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at bytes[i..count), advancing i past what it used.
char32_t DecodeUtf8(const unsigned char* s, int count, int& i) {
  const unsigned char lead = s[i++];
  if (lead < 0x80) return lead;
  int needed;
  char32_t cp;
  unsigned char lo = 0x80, hi = 0xBF;  // bounds of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1; cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2; cp = lead & 0x0F;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;  // no encoded surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3; cp = lead & 0x07;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    return kReplacement;
  }
  for (int k = 0; k < needed; ++k) {
    if (i >= count) return kReplacement;
    const unsigned char c = s[i];
    const unsigned char min = k == 0 ? lo : 0x80, max = k == 0 ? hi : 0xBF;
    if (c < min || c > max) return kReplacement;  // c starts the next sequence
    cp = (cp << 6) | (c & 0x3F);
    ++i;
  }
  return cp;
}

// Decodes one code point at units[i..count), advancing i past what it used.
// Where wchar_t is 32 bits, an element beyond 0xFFFF (a negative one too) is
// no UTF-16 code unit: it is invalid on its own and never half of a pair,
// rather than being cut down to the unit it is not.
char32_t DecodeUtf16(const wchar_t* s, int count, int& i) {
  const auto u = static_cast<std::uint32_t>(s[i++]);
  if (u > 0xFFFF) return kReplacement;
  if (u < 0xD800 || u > 0xDFFF) return u;
  if (u >= 0xDC00 || i >= count) return kReplacement;
  const auto low = static_cast<std::uint32_t>(s[i]);
  if (low < 0xDC00 || low > 0xDFFF) return kReplacement;
  ++i;
  return 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
}

int Utf16Units(char32_t cp) { return cp >= 0x10000 ? 2 : 1; }

int Utf8Bytes(char32_t cp) {
  return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

void PutUtf16(char32_t cp, wchar_t* out) {
  if (cp < 0x10000) {
    out[0] = static_cast<wchar_t>(cp);
  } else {
    cp -= 0x10000;
    out[0] = static_cast<wchar_t>(0xD800 + (cp >> 10));
    out[1] = static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
  }
}

void PutUtf8(char32_t cp, char* out) {
  auto b = [](char32_t v) { return static_cast<char>(static_cast<unsigned char>(v)); };
  switch (Utf8Bytes(cp)) {
    case 1: out[0] = b(cp); break;
    case 2: out[0] = b(0xC0 | (cp >> 6)); out[1] = b(0x80 | (cp & 0x3F)); break;
    case 3:
      out[0] = b(0xE0 | (cp >> 12)); out[1] = b(0x80 | ((cp >> 6) & 0x3F));
      out[2] = b(0x80 | (cp & 0x3F));
      break;
    default:
      out[0] = b(0xF0 | (cp >> 18)); out[1] = b(0x80 | ((cp >> 12) & 0x3F));
      out[2] = b(0x80 | ((cp >> 6) & 0x3F)); out[3] = b(0x80 | (cp & 0x3F));
  }
}

// One pass, sizing (outSize 0) or writing. Runs of ASCII, what names and
// messages mostly are, go unit for unit; anything else through decode(in,
// count, i) -> code point, width(cp) and put(cp, out), which the callers
// pass as lambdas so that they inline.
template <typename In, typename Out, typename Decode, typename Width, typename Put>
int Convert(const In* in, int count, Out* out, int outSize, Decode decode, Width width,
            Put put) {
  if (in == nullptr || count <= 0 || outSize < 0) return 0;
  std::int64_t written = 0;
  for (int i = 0; i < count;) {
    if (static_cast<std::uint32_t>(in[i]) < 0x80) {
      if (outSize != 0) {
        if (written >= outSize) return 0;
        out[written] = static_cast<Out>(in[i]);
      }
      ++written;
      ++i;
      continue;
    }
    const char32_t cp = decode(in, count, i);
    const int w = width(cp);
    if (outSize != 0) {
      if (written + w > outSize) return 0;
      put(cp, out + written);
    }
    written += w;
  }
  // Only a size request can get here with more than an int can count.
  return written > INT32_MAX ? 0 : static_cast<int>(written);
}

}  // namespace

int Utf8ToUtf16(const char* bytes, int count, wchar_t* out, int outSize) {
  return Convert(
      reinterpret_cast<const unsigned char*>(bytes), count, out, outSize,
      [](const unsigned char* s, int n, int& i) { return DecodeUtf8(s, n, i); },
      [](char32_t cp) { return Utf16Units(cp); }, [](char32_t cp, wchar_t* o) { PutUtf16(cp, o); });
}

int Utf16ToUtf8(const wchar_t* units, int count, char* out, int outSize) {
  return Convert(
      units, count, out, outSize, [](const wchar_t* s, int n, int& i) { return DecodeUtf16(s, n, i); },
      [](char32_t cp) { return Utf8Bytes(cp); }, [](char32_t cp, char* o) { PutUtf8(cp, o); });
}

}  // namespace kiv::platform
