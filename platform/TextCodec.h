// UTF-8 <-> UTF-16 conversion, the host's text converter.
//
// The contract is that of the Windows converter called with CP_UTF8 and no
// flags, which is what the Windows build calls; other hosts get a stand-in
// that keeps it exactly:
//   - outSize 0: nothing is written, the result is the number of units the
//     whole input needs (the size request);
//   - otherwise: the converted units are written and counted, or 0 is
//     returned when they do not fit in outSize;
//   - count 0 (or below) gives 0;
//   - each invalid sequence (a malformed or cut-off UTF-8 sequence, an
//     unpaired surrogate) becomes U+FFFD and is not reported.
// A wchar_t holds one UTF-16 code unit on every host, also where it is 32
// bits wide: a character beyond U+FFFF is a surrogate pair there too, and
// an element outside 0 ... 0xFFFF is an invalid sequence of its own.
#ifndef KIV_PLATFORM_TEXTCODEC_H_
#define KIV_PLATFORM_TEXTCODEC_H_

namespace kiv::platform {

int Utf8ToUtf16(const char* bytes, int count, wchar_t* out, int outSize);
int Utf16ToUtf8(const wchar_t* units, int count, char* out, int outSize);

}  // namespace kiv::platform

#endif  // KIV_PLATFORM_TEXTCODEC_H_
