// Construction, conversion and value semantics of the two string kinds.
#include "core/StringBase.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>

namespace kiv {
namespace {

// The code units of a wide text as 16-bit values, whatever wchar_t's width.
std::u16string Units(const WString& s) {
  std::u16string units;
  // Each unit is cast to char16_t so expectations hold whether wchar_t is 16 or 32 bits wide.
  for (std::uint64_t i = 0; i < s.Length(); ++i) units.push_back(static_cast<char16_t>(s.CStr()[i]));
  return units;
}

// Widens unit by unit, so a surrogate pair stays two units even with a 32-bit wchar_t.
std::wstring Wide(const std::u16string& units) { return std::wstring(units.begin(), units.end()); }

// Built from pointer and length, so inner NULs are kept.
std::string Bytes(const String& s) { return std::string(s.CStr(), s.Length()); }

// Sequences of one, two, three and four bytes give one, one, one and two units in kMixedUnits.
const char kMixedUtf8[] = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
const std::u16string kMixedUnits = u"a\u00E9\u20AC\xD83D\xDE00";

// A wide pointer, null or not, never reaches the narrow string: the wide
// standard string that it would otherwise become throws on null.
static_assert(!std::is_constructible_v<String, const wchar_t*>);
// Assigning a wide pointer is rejected just like constructing from one. A std::wstring is accepted
// and converted.
static_assert(!std::is_assignable_v<String&, const wchar_t*>);
static_assert(std::is_constructible_v<String, std::wstring>);
static_assert(std::is_constructible_v<WString, const wchar_t*>);
// A bare nullptr is accepted by both kinds and gives empty text, as the next test checks.
static_assert(std::is_constructible_v<String, std::nullptr_t>);
static_assert(std::is_constructible_v<WString, std::nullptr_t>);

// Every null source, with or without a zero count, gives length 0 and a terminated buffer, so CStr
// can always be read.
TEST(StringBase, NullAndEmptySourcesGiveEmptyText) {
  const String fromNarrowNull(static_cast<const char*>(nullptr));
  const WString wideFromNarrowNull(static_cast<const char*>(nullptr));
  const WString wideFromWideNull(static_cast<const wchar_t*>(nullptr));
  const String narrowNullLength(static_cast<const char*>(nullptr), 0);
  const WString wideNullLength(static_cast<const wchar_t*>(nullptr), 0);
  const WString wideFromEmpty("");
  const String fromBareNull(nullptr);
  const WString wideFromBareNull(nullptr);
  for (const String* s : {&fromNarrowNull, &narrowNullLength, &fromBareNull}) {
    EXPECT_EQ(0u, s->Length());
    EXPECT_STREQ("", s->CStr());
  }
  for (const WString* s : {&wideFromNarrowNull, &wideFromWideNull, &wideNullLength, &wideFromEmpty,
                          &wideFromBareNull}) {
    EXPECT_EQ(0u, s->Length());
    EXPECT_EQ(L'\0', s->CStr()[0]);
  }
  EXPECT_EQ(0u, String().Length());
}

// Conversion works both ways: narrow to wide by constructor or ToWide, and wide to narrow by
// building a String from a std::wstring.
TEST(StringBase, ConvertsBetweenUtf8AndUtf16) {
  EXPECT_EQ(kMixedUnits, Units(WString(kMixedUtf8)));
  EXPECT_EQ(kMixedUnits, Units(String(kMixedUtf8).ToWide()));
  EXPECT_EQ(std::string(kMixedUtf8), Bytes(String(Wide(kMixedUnits))));
  EXPECT_EQ(kMixedUnits, Units(WString(Wide(kMixedUnits))));
}

TEST(StringBase, InvalidSequencesBecomeReplacementCharacter) {
  EXPECT_EQ(u"\uFFFD", Units(WString("\xFF")));
  // A lone high surrogate becomes EF BF BD, the UTF-8 bytes of U+FFFD.
  EXPECT_EQ("\xEF\xBF\xBD", Bytes(String(Wide(u"\xD800"))));
  // The narrow string itself never validates its bytes.
  EXPECT_EQ("\xFF", String("\xFF").ToUtf8());
}

// Pointer and length keep the inner NUL through ToWide and ToStdString, while a bare pointer stops
// at it.
TEST(StringBase, PointerAndLengthKeepsInnerNuls) {
  const char bytes[] = {'a', '\0', 'b'};
  const String counted(bytes, 3);
  EXPECT_EQ(3u, counted.Length());
  EXPECT_EQ(std::u16string(u"a\0b", 3), Units(counted.ToWide()));
  EXPECT_EQ(std::string(bytes, 3), counted.ToStdString());
  EXPECT_EQ(1u, String(bytes).Length());  // NUL-terminated stops at the NUL
  const wchar_t units[] = {L'x', L'\0', L'y'};
  EXPECT_EQ(3u, WString(units, 3).Length());
}

TEST(StringBase, CopyMoveAndAssignmentAreValues) {
  String source("moved text");
  String target(std::move(source));
  // A moved-from String is left empty, not in some unspecified state.
  EXPECT_EQ(0u, source.Length());
  EXPECT_EQ("moved text", Bytes(target));

  const String other("other");
  String assigned("former");
  assigned = String(other);
  EXPECT_EQ("other", Bytes(assigned));
  EXPECT_EQ("other", Bytes(other));

  String copy(other);
  // Assigning a std::string to the copy leaves the original unchanged.
  copy = std::string("changed");
  EXPECT_EQ("changed", Bytes(copy));
  EXPECT_EQ("other", Bytes(other));

  WString wide(L"w");
  WString wideTarget;
  wideTarget = std::move(wide);
  EXPECT_EQ(u"w", Units(wideTarget));
  // A moved-from WString is left empty in the same way.
  EXPECT_EQ(0u, wide.Length());
}

TEST(StringBase, ClearKeepsStorage) {
  String s(std::string(40, 'x'));
  // The pointer read before Clear stays valid and afterwards points to an empty text.
  const char* before = s.CStr();
  s.Clear();
  EXPECT_EQ(0u, s.Length());
  EXPECT_EQ(before, s.CStr());
  EXPECT_STREQ("", before);
}

TEST(Utf, CountOfZeroGivesEmptyText) {
  // The count alone decides the length, so 0 gives empty text even from a non-empty pointer.
  EXPECT_TRUE(Utf8ToWide("abc", 0).empty());
  EXPECT_TRUE(WideToUtf8(L"abc", 0).empty());
  EXPECT_EQ(std::wstring(L"a\0b", 3), Utf8ToWide("a\0b", 3));  // the count, not the NUL, ends it
}

}  // namespace
}  // namespace kiv
