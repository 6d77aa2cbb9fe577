// Name conversion at the edges of the room it converts into: results that
// fill it exactly, invalid input, and ASCII, which skips the converter.
#include "ZipEngine/ZipText.h"

#include <gtest/gtest.h>

#include <string>

namespace zipengine {
namespace {

// The cases show three rules. Backslash replaces every slash. The UTF-8 flag picks the decoder, so
// the same bytes "a\xFF\xE2\x82z" give two U+FFFD units when flagged and four code page 437
// characters when not. A four-byte sequence gives two UTF-16 units, so two of them give four.
TEST(ZipText, StoredNamesDecode) {
  const struct {
    const char* name;
    std::string bytes;
    bool utf8Flag;
    std::wstring expected;
  } cases[] = {
      {"ascii with slashes", "a/b/c.txt", false, L"a\\b\\c.txt"},
      {"ascii flagged", "x/y", true, L"x\\y"},
      {"four-byte characters only", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80", true,
       {0xD83D, 0xDE00, 0xD83D, 0xDE00}},
      {"flagged but invalid", "a\xFF\xE2\x82z", true, L"a\uFFFD\uFFFDz"},
      {"invalid, not flagged: code page 437", "a\xFF\xE2\x82z", false, L"a\u00A0\u0393\u00E9z"},
      {"empty", "", false, L""},
  };
  // The case name follows the failed expectation, so a failure names its row.
  for (const auto& c : cases) EXPECT_EQ(DecodeStoredName(c.bytes, c.utf8Flag), c.expected) << c.name;
}

// WideToUtf8 turns each BMP unit into one to three bytes. A valid pair becomes one four-byte
// sequence, and a lone high surrogate becomes EF BF BD.
TEST(ZipText, WideTextEncodes) {
  const struct {
    const char* name;
    std::wstring wide;
    std::string expected;
  } cases[] = {
      {"ascii", L"plain.txt", "plain.txt"},
      {"three bytes for every unit", L"\u20AC\u20AC", "\xE2\x82\xAC\xE2\x82\xAC"},
      {"pair", {0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
      {"unpaired surrogate", {L'a', 0xD800}, "a\xEF\xBF\xBD"},
      {"empty", L"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(WideToUtf8(c.wide), c.expected) << c.name;

  // The flag starts true so the next check proves that EncodeNameForStorage clears it for pure
  // ASCII instead of leaving it alone.
  bool flagged = true;
  EXPECT_EQ(EncodeNameForStorage(L"a\\b", flagged), "a/b");
  EXPECT_FALSE(flagged);
  // A non-ASCII character sets the flag again, and the backslash still becomes a slash in the same
  // call.
  EXPECT_EQ(EncodeNameForStorage(L"\u00E9\\b", flagged), "\xC3\xA9/b");
  EXPECT_TRUE(flagged);
}

}  // namespace
}  // namespace zipengine
