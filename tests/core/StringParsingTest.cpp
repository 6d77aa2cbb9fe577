// Reading numbers out of a narrow text, regular-expression groups, joining
// and slicing.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include <boost/regex.hpp>

#include "core/StringBase.h"
#include "tests/core/support/SmallStack.h"

namespace kiv {
namespace {

std::vector<std::string> Texts(const std::vector<String>& strings) {
  std::vector<std::string> texts;
  for (const String& s : strings) texts.push_back(s.ToStdString());
  return texts;
}

// errno starts as EDOM, which no conversion sets: where a case expects it,
// the conversion has left errno alone.
TEST(StringParsing, ToInt) {
  const struct {
    const char* text;
    std::int32_t expected;
    int error;
  } cases[] = {
      {"  -17abc", -17, 0}, {"+5", 5, 0}, {"08", 8, 0}, {"0x1A", 0, 0}, {"abc", 0, 0},
      {"", 0, 0}, {"2147483647", 2147483647, 0}, {"2147483648", 0, ERANGE},
      {"-2147483648", INT32_MIN, 0}, {"-2147483649", 0, ERANGE},
      {"99999999999999999999999", 0, ERANGE}, {"\t\n\v\f\r 3", 3, 0}, {"+-3", 0, 0},
  };
  for (const auto& c : cases) {
    errno = EDOM;
    EXPECT_EQ(c.expected, String(c.text).ToInt()) << c.text;
    EXPECT_EQ(c.error, errno) << c.text;
  }
}

// Only a text that is converted clears errno; empty, blank and negative
// texts give 0 before that.
TEST(StringParsing, ToUInt) {
  const struct {
    const char* text;
    std::uint32_t expected;
    int error;
  } cases[] = {
      {" 42", 42, 0}, {"+7", 7, 0}, {"12.9", 12, 0}, {"-5", 0, EDOM}, {" -5", 0, EDOM},
      {"\t-1", 0, EDOM}, {"\n-5", 0, EDOM}, {"   ", 0, EDOM}, {"", 0, EDOM},
      {"4294967295", 4294967295u, 0}, {"4294967296", 0, ERANGE},
      {"99999999999999999999", 0, ERANGE}, {"abc", 0, 0},
  };
  for (const auto& c : cases) {
    errno = EDOM;
    EXPECT_EQ(c.expected, String(c.text).ToUInt()) << c.text;
    EXPECT_EQ(c.error, errno) << c.text;
  }
}

TEST(StringParsing, ToUIntStopsAtFirstNul) {
  EXPECT_EQ(12u, String(std::string("12\0" "34", 5)).ToUInt());
}

TEST(StringParsing, Join) {
  EXPECT_EQ("abcd", (String("ab") + String("cd")).ToStdString());
  EXPECT_EQ("ab", (String("ab") + String()).ToStdString());
  EXPECT_EQ("cd", (String() + String("cd")).ToStdString());
}

// The groups of the first match, searched as ECMAScript's defaults have it:
// '^' and '$' only at the text's ends, '.' matching no line break. Each case
// also gives the standard library's ECMAScript result.
TEST(StringParsing, GetMatchesGivesGroupsOfFirstMatch) {
  using Groups = std::vector<std::string>;
  const struct {
    const char* pattern;
    std::string text;
    Groups groups;
  } cases[] = {
      {R"((\d+)-(\d+))", "10-20 30-40", {"10", "20"}},
      {"(a)|(b)", "b", {"", "b"}},
      {R"((\d+)-(\d+))", "no digits", {}},
      {R"(\d+)", "123", {}},
      {R"((\d+)-(\d+))", std::string("x\0" "7-8", 5), {"7", "8"}},
      {R"(^(\d+))", "abc\n123", {}},
      {R"(^(\d+))", "123\nabc", {"123"}},
      {R"((\d+)$)", "123\nabc", {}},
      {R"((\d+)$)", "123\n", {}},
      {R"((\d+)$)", "abc\n123", {"123"}},
      {"a(.)b", "a\nb", {}},
      {"a(.)b", "a\rb", {}},
      {"a(.)b", "a-b a\nb", {"-"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.groups, Texts(String(c.text).GetMatches(boost::regex(c.pattern)))) << c.pattern;
    std::smatch match;
    Groups standard;
    if (std::regex_search(c.text, match, std::regex(c.pattern))) {
      for (std::size_t i = 1; i < match.size(); ++i) standard.push_back(match[i].str());
    }
    EXPECT_EQ(c.groups, standard) << c.pattern;
  }
  EXPECT_TRUE(String("123").GetMatches(boost::regex()).empty());
}

// The engine does not recurse per character: long texts are searched in
// full, whatever the stack.
TEST(StringParsing, GetMatchesSearchesLongTextsInFull) {
  const boost::regex number(R"(\s*([\+-]?0*\d*(?:\.\d+)?(?:[eE][\+-]?\d+)?))");
  const std::string zeros(1000000, '0');
  EXPECT_EQ(std::vector<std::string>{zeros}, Texts(String(zeros).GetMatches(number)));
  std::string pairs(200000, '1');
  pairs[100000] = '-';
  EXPECT_EQ((std::vector<std::string>{pairs.substr(0, 100000), pairs.substr(100001)}),
            Texts(String(pairs).GetMatches(boost::regex(R"((\d+)-(\d+))"))));
}

std::string Nested(int depth, const std::string& inner) {
  return std::string(static_cast<std::size_t>(depth), '(') + inner +
         std::string(static_cast<std::size_t>(depth), ')');
}

// On the 1 MiB stack of a Windows program's main thread, searches that
// recurse deeply or backtrack without end elsewhere either complete or give
// up at once with the empty array; none crashes or runs on.
TEST(StringParsing, GetMatchesEndsCostlySearchesOnSmallStack) {
  const struct {
    const char* name;
    std::string pattern;
    std::string text;
    std::vector<std::string> groups;
  } cases[] = {
      {"repeated nest of 8 groups", Nested(8, "a") + "*", std::string(400, 'a'),
       std::vector<std::string>(8, "a")},
      {"repeated nest of 64 groups", Nested(64, "a") + "*", std::string(512, 'a'),
       std::vector<std::string>(64, "a")},
      {"ambiguous alternation", "(a|a)*b", std::string(26, 'a'), {}},
      {"ambiguous alternation, long text", "(a|a)*b", std::string(100000, 'a'), {}},
      {"group repeated a million times", "(a)*", std::string(1000000, 'a'), {}},
  };
  for (const auto& c : cases) {
    const boost::regex pattern(c.pattern);
    std::vector<std::string> groups{"not run"};
    test::RunOnStack(1 << 20, [&] { groups = Texts(String(c.text).GetMatches(pattern)); });
    EXPECT_EQ(c.groups, groups) << c.name;
  }
}

TEST(StringParsing, RemoveAndMid) {
  EXPECT_EQ("123", String("123.0").Remove(3, 2).ToStdString());
  EXPECT_EQ("abcd", String("abcde").Remove(4, 2).ToStdString());
  EXPECT_EQ("abcde", String("abcde").Remove(5, 2).ToStdString());
  EXPECT_EQ("ae", String("abcde").Remove(1, 3).ToStdString());
  EXPECT_EQ("", String().Remove(0, 2).ToStdString());

  const String abcde("abcde");
  EXPECT_EQ("de", abcde.Mid(3).ToStdString());
  EXPECT_EQ("abcde", abcde.Mid(0).ToStdString());
  for (std::uint64_t pos : {std::uint64_t{5}, std::uint64_t{6}, UINT64_MAX}) {
    EXPECT_EQ(0u, abcde.Mid(pos).Length()) << pos;
  }
  EXPECT_EQ("abcde", abcde.ToStdString());  // none of them changes the string
}

}  // namespace
}  // namespace kiv
