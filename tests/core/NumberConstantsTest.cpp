// The named limits as they stand after load.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/Number.h"

namespace kiv {
namespace {

// Converts through ToString so expectations compare as std::string.
std::string Print(const Number& n) { return n.ToString().ToStdString(); }

// Constants print in full with no exponent. For example, FloatMax is 3402823466 followed by 29
// zeros (3.402823466e38). DoubleMin is 0. followed by 307 zeros and then 22250738585072014
// (2.2250738585072014e-308).
TEST(NumberConstants, PrintInPlainDecimal) {
  const struct {
    // Held by reference, so the array names the static members themselves.
    const Number& constant;
    std::string printed;
  } cases[] = {
      {Number::Zero, "0"}, {Number::Ten, "10"}, {Number::CharMin, "-128"},
      {Number::UInt64Max, "18446744073709551615"},
      {Number::Int64Min, "-9223372036854775808"},
      {Number::FloatMax, "3402823466" + std::string(29, '0')},
      {Number::FloatMin, "0." + std::string(37, '0') + "1175494351"},
      {Number::NegFloatMin, "-0." + std::string(37, '0') + "1175494351"},
      {Number::NegFloatMax, "-3402823466" + std::string(29, '0')},
      {Number::DoubleMax, "17976931348623158" + std::string(292, '0')},
      {Number::DoubleMin, "0." + std::string(307, '0') + "22250738585072014"},
      {Number::NegDoubleMax, "-17976931348623158" + std::string(292, '0')},
  };
  for (const auto& c : cases) EXPECT_EQ(c.printed, Print(c.constant)) << c.printed;
}

// ToUInt truncates the fraction and clamps to 0..4294967295. Any negative value gives 0, the tiny
// FloatMin gives 0, and Int64Max and every larger constant give 4294967295.
TEST(NumberConstants, ClampToUnsigned32) {
  const struct {
    const Number& constant;
    std::uint32_t count;
  } cases[] = {
      {Number::Zero, 0}, {Number::One, 1}, {Number::Ten, 10}, {Number::CharMin, 0},
      {Number::CharMax, 127}, {Number::UCharMax, 255}, {Number::ShortMin, 0},
      {Number::ShortMax, 32767}, {Number::UShortMax, 65535}, {Number::IntMin, 0},
      {Number::IntMax, 2147483647}, {Number::UIntMax, 4294967295u}, {Number::LongMin, 0},
      {Number::LongMax, 2147483647}, {Number::ULongMax, 4294967295u}, {Number::Int64Min, 0},
      {Number::Int64Max, 4294967295u}, {Number::UInt64Max, 4294967295u},
      {Number::FloatMax, 4294967295u}, {Number::FloatMin, 0}, {Number::NegFloatMax, 0},
      {Number::NegFloatMin, 0}, {Number::DoubleMax, 4294967295u}, {Number::DoubleMin, 0},
      {Number::NegDoubleMax, 0}, {Number::NegDoubleMin, 0},
  };
  // The printed constant labels a failure, since the case has no name.
  for (const auto& c : cases) EXPECT_EQ(c.count, c.constant.ToUInt()) << Print(c.constant);
}

TEST(NumberConstants, SameTextsGiveEqualValues) {
  // The int and long limits hold the same 32-bit values, so they compare equal and print
  // identically.
  EXPECT_EQ(0, Number::Compare(Number::IntMin, Number::LongMin));
  EXPECT_EQ(0, Number::Compare(Number::IntMax, Number::LongMax));
  EXPECT_EQ(0, Number::Compare(Number::UIntMax, Number::ULongMax));
  EXPECT_EQ(Print(Number::IntMin), Print(Number::LongMin));
  // Compare returns -1, 0 or 1. About -1.8e308 lies below about -3.4e38, and about 1.18e-38 lies
  // above about 2.23e-308.
  EXPECT_EQ(-1, Number::Compare(Number::NegDoubleMax, Number::NegFloatMax));
  EXPECT_EQ(1, Number::Compare(Number::FloatMin, Number::DoubleMin));
}

// NegDoubleMin lies between -1 and 0. Truncate moves it toward zero to 0, while Floor moves it
// down to -1.
TEST(NumberConstants, Rounding) {
  EXPECT_EQ("0", Print(Number::FloatMin.Floor()));
  EXPECT_EQ("1", Print(Number::FloatMin.Ceil()));
  EXPECT_EQ("0", Print(Number::NegDoubleMin.Truncate()));
  EXPECT_EQ("-1", Print(Number::NegDoubleMin.Floor()));
  // DoubleMax is already whole, so Floor keeps all 309 digits.
  EXPECT_EQ(Print(Number::DoubleMax), Print(Number::DoubleMax.Floor()));
}

}  // namespace
}  // namespace kiv
