// The decimal layer's own contract where Number does not reach it.
#include "core/Decimal.h"

#include <gtest/gtest.h>

#include <string>

namespace kiv::decimal {
namespace {

// Free writes exactly this text, trailing newline included, for a pointer it does not hold as a
// live value. The comparisons below are exact.
constexpr char kInvalidFree[] = "MAPM Warning: 'm_apm_free', Invalid M_APM variable\n";

TEST(Decimal, FreeRefusesWhatIsNotALiveValue) {
  Value* value = Create();
  int notAValue = 0;
  testing::internal::CaptureStderr();
  Free(value);
  // Freeing a live value must write nothing at all.
  EXPECT_EQ("", testing::internal::GetCapturedStderr());

  // Each pointer here must produce the warning exactly once: one freed just above, a null, and the
  // address of an int that was never created.
  for (Value* bogus : {value /* already freed */, static_cast<Value*>(nullptr),
                       reinterpret_cast<Value*>(&notAValue)}) {
    testing::internal::CaptureStderr();
    Free(bogus);
    EXPECT_EQ(kInvalidFree, testing::internal::GetCapturedStderr());
  }
}

// Integers gain ".0", and exponents are written out in full. For example, "-1.5e-3" shifts to
// "-0.0015" and "12.5e1" to "125.0". Empty text and negative zero both print "0.0".
TEST(Decimal, FixedPointTextShowsEveryDigit) {
  const struct {
    const char* text;
    const char* fixed;
  } cases[] = {
      {"0", "0.0"}, {"", "0.0"}, {"  \t-000", "0.0"}, {"123", "123.0"}, {"-7", "-7.0"},
      {"0.25", "0.25"}, {"-1.5e-3", "-0.0015"}, {"12.5e1", "125.0"}, {"+4.56e1", "45.6"},
  };
  for (const auto& c : cases) {
    Value* v = Create();
    SetString(v, c.text);
    EXPECT_EQ(c.fixed, ToFixedString(v)) << '"' << c.text << '"';
    Free(v);
  }
}

TEST(Decimal, FloorAndCeilMayWriteIntoTheirSource) {
  Value* v = Create();
  SetString(v, "-2.5");
  // The same value is both source and destination. -2.5 rounds down to -3, and 9.99 rounds up to
  // 10.
  Floor(v, v);
  EXPECT_EQ("-3.0", ToFixedString(v));
  SetString(v, "9.99");
  Ceil(v, v);
  EXPECT_EQ("10.0", ToFixedString(v));
  Free(v);
}

}  // namespace
}  // namespace kiv::decimal
