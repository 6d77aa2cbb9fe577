// The host converter's contract, checked against the real Windows converter
// (under Wine) and the stand-in alike.
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kiv::platform {
namespace {

// Asks for the length first with a null buffer, then converts into a vector with one spare
// element, passing only n as its size.
std::u16string ToUnits(const std::string& bytes) {
  const int n = Utf8ToUtf16(bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::vector<wchar_t> buf(static_cast<size_t>(n) + 1);
  EXPECT_EQ(n, Utf8ToUtf16(bytes.data(), static_cast<int>(bytes.size()), buf.data(), n));
  std::u16string units;
  for (int i = 0; i < n; ++i) units.push_back(static_cast<char16_t>(buf[i]));
  return units;
}

// The same two passes in the other direction: size with a null buffer, then fill a string of
// exactly n bytes.
std::string ToBytes(const std::u16string& units) {
  std::vector<wchar_t> in(units.begin(), units.end());
  const int n = Utf16ToUtf8(in.data(), static_cast<int>(in.size()), nullptr, 0);
  std::string out(static_cast<size_t>(n), '\0');
  EXPECT_EQ(n, Utf16ToUtf8(in.data(), static_cast<int>(in.size()), out.data(), n));
  return out;
}

struct Case {
  const char* name;
  std::string utf8;
  std::u16string utf16;
};

// Runs in both directions, and covers one- to four-byte sequences, a four-byte one mapping to a
// surrogate pair, and an inner NUL that must be converted rather than taken as the end.
TEST(TextCodec, ValidTextRoundTrips) {
  const Case cases[] = {
      {"ascii", "abc", u"abc"},
      {"two three four bytes", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
       {0x61, 0xE9, 0x20AC, 0xD83D, 0xDE00}},
      {"inner NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"highest code point", "\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.utf16, ToUnits(c.utf8)) << c.name;
    EXPECT_EQ(c.utf8, ToBytes(c.utf16)) << c.name;
  }
}

// A byte sequence cut off at the end gives a single U+FFFD, not one per byte; unpaired surrogates,
// high or low, each become the three-byte U+FFFD in UTF-8.
TEST(TextCodec, InvalidSequencesBecomeReplacementCharacters) {
  const Case cases[] = {
      {"stray byte", "\xFF", u"\uFFFD"},
      {"lone continuation", "a\x80z", u"a\uFFFDz"},
      {"cut off at the end", "a\xE2\x82", u"a\uFFFD"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.utf16, ToUnits(c.utf8)) << c.name;

  EXPECT_EQ("\xEF\xBF\xBD", ToBytes({0xD800}));
  EXPECT_EQ("\xEF\xBF\xBD" "a", ToBytes({0xDC00, 'a'}));
}

// Zero stands for both nothing to convert and no room: six units do not fit in four, nor the
// three-byte euro sign in two bytes, and no partial count is returned.
TEST(TextCodec, EmptyInputAndShortBufferGiveZero) {
  wchar_t wide[4];
  char narrow[4];
  EXPECT_EQ(0, Utf8ToUtf16("abc", 0, nullptr, 0));
  EXPECT_EQ(0, Utf16ToUtf8(L"abc", 0, nullptr, 0));
  EXPECT_EQ(0, Utf8ToUtf16("abcdef", 6, wide, 4));
  const wchar_t euro[] = {0x20AC};
  EXPECT_EQ(0, Utf16ToUtf8(euro, 1, narrow, 2));
}

}  // namespace
}  // namespace kiv::platform
