// Parsing, printing, clamping and rounding of the decimal number.
#include "core/Number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace kiv {
namespace {

// Converts through ToString so expectations compare as std::string.
std::string Print(const Number& n) { return n.ToString().ToStdString(); }

// Only the longest numeric prefix after ASCII whitespace is read: sign, digits, one point, and an
// exponent only when digits follow. For example, "1.5e2.5" stops at the second point and gives
// 150, and "1e+" gives 1. The byte 0xA0 is not whitespace, so "\xA0" "42" gives 0.
TEST(Number, ParsesNumericPrefix) {
  const struct {
    const char* text;
    const char* printed;
    std::uint32_t count;
  } cases[] = {
      {"", "0", 0}, {"abc", "0", 0}, {"  12abc", "12", 12}, {"+7", "7", 7}, {"-7", "-7", 0},
      {"-", "0", 0}, {"e5", "0", 0}, {"1e3", "1000", 1000}, {"1E+3", "1000", 1000},
      {"1e+", "1", 1}, {".5", "0.5", 0}, {"5.", "5", 5}, {"-.5", "-0.5", 0},
      {"00012.500", "12.5", 12}, {"-0.0", "0", 0}, {"1e-5", "0.00001", 0}, {"1.2.3", "1.2", 1},
      {"1.5e2.5", "150", 150}, {"0x1A", "0", 0}, {"1,000", "1", 1}, {"7.9", "7.9", 7},
      {"4294967294.9", "4294967294.9", 4294967294u}, {"4294967295", "4294967295", 4294967295u},
      {"4294967296", "4294967296", 4294967295u}, {"1e20", "100000000000000000000", 4294967295u},
      {"\t\n\r\v\f 42", "42", 42}, {"\xA0" "42", "0", 0}, {"5x5", "5", 5}, {"5|5", "5", 5},
      {"5 5", "5", 5}, {"x5", "0", 0}, {"|5", "0", 0}, {"-12.5e-1", "-1.25", 0},
      {"0.000123e3", "0.123", 0}, {"123456789012345678901234567890.5", "123456789012345678901234567890.5",
                                   4294967295u},
  };
  for (const auto& c : cases) {
    const Number n{String(c.text)};
    EXPECT_EQ(c.printed, Print(n)) << '"' << c.text << '"';
    // ToUInt truncates and clamps. "-7" gives 0, "7.9" gives 7, and "4294967296" gives 4294967295.
    EXPECT_EQ(c.count, n.ToUInt()) << '"' << c.text << '"';
  }
}

TEST(Number, ParseWritesNothingToStderr) {
  testing::internal::CaptureStderr();
  // Each temporary is built and dropped at once; only the parse itself must stay silent, malformed
  // texts and a lone 0xFF byte included.
  for (const char* text : {"5x5", "5|5", "1.2.3", "e5", "-", "1e+", "\xFF"}) Number{String(text)};
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
}

// A million leading zeros or spaces are skipped, and a 1,000,000-digit integer prints back
// unchanged.
TEST(Number, LongTextsParseWithoutLimit) {
  EXPECT_EQ(7u, Number(String(std::string(1000000, '0') + "7")).ToUInt());
  EXPECT_EQ(5u, Number(String(std::string(1000000, ' ') + "5.5")).ToUInt());
  const std::string manyDigits = "1" + std::string(999999, '0');
  EXPECT_EQ(manyDigits, Print(Number(String(manyDigits))));
}

// Exponents far beyond any count: clamping must neither expand the digits
// nor print, and out-of-range exponents must stay defined.
TEST(Number, HugeExponentsClampWithoutExpanding) {
  testing::internal::CaptureStderr();
  // Exponents beyond any integer width, such as 1e99999999999999999999, still clamp to 4294967295,
  // or to 0 for negative exponents.
  EXPECT_EQ(4294967295u, Number(String("1e999999999")).ToUInt());
  EXPECT_EQ(0u, Number(String("1e-999999999")).ToUInt());
  EXPECT_EQ(4294967295u, Number(String("1e99999999999999999999")).ToUInt());
  EXPECT_EQ(0u, Number(String("1e-99999999999999999999")).ToUInt());
  EXPECT_EQ(0u, Number(String("-1e999999999")).ToUInt());
  EXPECT_EQ("1", Print(Number(String("1e-999999999")).Ceil()));
  EXPECT_EQ("-1", Print(Number(String("-1e-99999999999")).Floor()));
  // 10^999999999 equals 10 x 10^999999998, which exceeds 9 x 10^999999998, so Compare gives 1.
  EXPECT_EQ(1, Number::Compare(Number(String("1e999999999")), Number(String("9e999999998"))));
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
}

// Set keeps all 64 bits, so UINT64_MAX prints in full while ToUInt still clamps it to 4294967295.
TEST(Number, SetFromInteger) {
  Number n;
  n.Set(0);
  EXPECT_EQ("0", Print(n));
  n.Set(4294967295u);
  EXPECT_EQ(4294967295u, n.ToUInt());
  n.Set(UINT64_MAX);
  EXPECT_EQ("18446744073709551615", Print(n));
  EXPECT_EQ(4294967295u, n.ToUInt());
  EXPECT_EQ("1000", Print(Number(std::uint64_t{1000})));
}

// Ceil rounds up, Floor rounds down, and Truncate rounds toward zero. For example, -0.5 gives "0",
// "-1" and "0". Each returns a new Number.
TEST(Number, CeilFloorTruncate) {
  const struct {
    const char* text;
    const char* ceil;
    const char* floor;
    const char* truncate;
  } cases[] = {
      {"7.9", "8", "7", "7"}, {"-7.9", "-7", "-8", "-7"}, {"0.5", "1", "0", "0"},
      {"-0.5", "0", "-1", "0"}, {"12", "12", "12", "12"}, {"0", "0", "0", "0"},
      {"99.5", "100", "99", "99"}, {"-99.5", "-99", "-100", "-99"}, {"120.05", "121", "120", "120"},
      {"1e30", "1000000000000000000000000000000", "1000000000000000000000000000000",
       "1000000000000000000000000000000"},
  };
  for (const auto& c : cases) {
    const Number n{String(c.text)};
    const std::string before = Print(n);
    EXPECT_EQ(c.ceil, Print(n.Ceil())) << c.text;
    EXPECT_EQ(c.floor, Print(n.Floor())) << c.text;
    EXPECT_EQ(c.truncate, Print(n.Truncate())) << c.text;
    // Rounding must not change the number it was called on.
    EXPECT_EQ(before, Print(n)) << c.text;
  }
}

TEST(Number, ValueSemantics) {
  const Number other{String("12.25")};
  Number n{String("5")};
  // Assignment from a temporary copies the value, and the source stays readable.
  n = Number(other);
  EXPECT_EQ("12.25", Print(n));
  EXPECT_EQ("12.25", Print(other));
  const Number copy(n);
  // Parse replaces the whole value. Text with no numeric prefix gives 0, and the earlier copy is
  // unaffected.
  n.Parse(String("abc"));
  EXPECT_EQ("0", Print(n));
  EXPECT_EQ("12.25", Print(copy));
  EXPECT_EQ(0, Number::Compare(copy, other));
  // 0 is less than 12.25, so Compare gives -1.
  EXPECT_EQ(-1, Number::Compare(n, other));
}

}  // namespace
}  // namespace kiv
