// Prefixes, splitting, ASCII case operations and digit wildcards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/StringBase.h"

namespace kiv {
namespace {

// Collects tokens as std::string so whole vectors compare.
std::vector<std::string> NarrowTokens(const std::string& text, const char* delimiters) {
  std::vector<std::string> tokens;
  for (const String& s : String(text).Split(delimiters)) tokens.push_back(s.ToStdString());
  return tokens;
}

std::vector<std::wstring> WideTokens(const std::wstring& text, const wchar_t* delimiters) {
  std::vector<std::wstring> tokens;
  for (const WString& s : WString(text).Split(delimiters)) tokens.push_back(s.ToStdString());
  return tokens;
}

using N = std::vector<std::string>;
using W = std::vector<std::wstring>;

// Narrow Split keeps empty tokens, so n delimiters give n+1 tokens: "," gives two and ",,," gives
// four. Wide Split drops the empty ones. An empty delimiter set leaves the text whole.
TEST(StringSplit, NarrowKeepsEmptyTokensWideDropsThem) {
  const struct {
    const char* text;
    const char* delimiters;
    N narrow;
    W wide;
  } cases[] = {
      {"", ",", {}, {}},
      {"a,b", ",", {"a", "b"}, {L"a", L"b"}},
      {"a,,b", ",", {"a", "", "b"}, {L"a", L"b"}},
      {",a", ",", {"", "a"}, {L"a"}},
      {"a,", ",", {"a", ""}, {L"a"}},
      {",", ",", {"", ""}, {}},
      {",,,", ",", {"", "", "", ""}, {}},
      {"a b;c", " ;", {"a", "b", "c"}, {L"a", L"b", L"c"}},
      {"a;b", ",", {"a;b"}, {L"a;b"}},
      {"abc", "", {"abc"}, {L"abc"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.narrow, NarrowTokens(c.text, c.delimiters)) << '"' << c.text << '"';
    // Widens the delimiters byte by byte, which matches only because every delimiter here is
    // ASCII.
    const std::wstring wideDelimiters(c.delimiters, c.delimiters + std::char_traits<char>::length(c.delimiters));
    // The text goes through WString's conversion and back out to std::wstring.
    EXPECT_EQ(c.wide, WideTokens(WString(c.text).ToStdString(), wideDelimiters.c_str()))
        << '"' << c.text << '"';
  }
}

// Splitting is by code unit: the set "\xC3\xA9" splits "x\xC3\x84y" at C3, leaving "\x84y".
TEST(StringSplit, WorksOnCodeUnits) {
  // Each byte of a multi-byte delimiter splits on its own.
  EXPECT_EQ((N{"x", "\x84y"}), NarrowTokens("x\xC3\x84y", "\xC3\xA9"));
  // A NUL inside the text is an ordinary unit.
  EXPECT_EQ((N{std::string("a\0b", 3), "c"}), NarrowTokens(std::string("a\0b,c", 5), ","));
  // A surrogate pair in the set makes each of its units a delimiter.
  const std::wstring text{L'a', wchar_t(0xD83D), L'b', wchar_t(0xDE00), L'c'};
  // The trailing 0 ends the delimiter set. Each unit of the pair splits on its own.
  const wchar_t pair[] = {wchar_t(0xD83D), wchar_t(0xDE00), 0};
  EXPECT_EQ((W{L"a", L"b", L"c"}), WideTokens(text, pair));
}

// Left counts bytes, so it can cut a multi-byte sequence in half ("a\xC3"), and a count past the
// end gives the whole text.
TEST(StringLeft, CountsBytes) {
  EXPECT_EQ("abc", String("abcdef").Left(3).ToStdString());
  EXPECT_EQ("ab", String("ab").Left(3).ToStdString());
  EXPECT_EQ("", String().Left(3).ToStdString());
  EXPECT_EQ("", String("abc").Left(0).ToStdString());
  EXPECT_EQ("a\xC3", String("a\xC3\xA9z").Left(2).ToStdString());
}

// ToLower changes A to Z only, and C3 84 passes through unchanged. MapKey(true) keeps the case,
// while MapKey(false) lowers it.
TEST(StringCase, LowersAsciiCapitalsOnly) {
  EXPECT_EQ("mixed 123", String("MiXeD 123").ToLower().ToStdString());
  EXPECT_EQ("\xC3\x84" "b", String("\xC3\x84" "B").ToLower().ToStdString());
  EXPECT_EQ("MiXeD", String("MiXeD").MapKey(true));
  EXPECT_EQ("mixed", String("MiXeD").MapKey(false));
}

// Only ASCII letters fold. '[' and '{', like '@' and '`', differ by the same 0x20 but are not
// letters, so they stay unequal. Non-ASCII bytes and lengths must match exactly.
TEST(StringCase, EqualsNoCase) {
  const struct {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {"ABC", "abc", true}, {"abc", "abcd", false}, {"", "", true},
      {"\xC3\x84", "\xC3\xA4", false}, {"[", "{", false}, {"@", "`", false}, {"Z", "z", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.equal, String(c.a).EqualsNoCase(String(c.b))) << c.a << " / " << c.b;
  }
}

// Each '*' becomes \d*, and every other character, '.' included, is copied unescaped.
TEST(StringCase, DigitWildcardToRegex) {
  const struct {
    const char* pattern;
    const char* regex;
  } cases[] = {
      {"", ""}, {"1.2", "1.2"}, {"*", "\\d*"}, {"2.*", "2.\\d*"}, {"**", "\\d*\\d*"}, {"a*b", "a\\d*b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.regex, String(c.pattern).DigitWildcardToRegex().ToStdString()) << c.pattern;
  }
}

}  // namespace
}  // namespace kiv
