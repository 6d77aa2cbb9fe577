// The stand-in converter where wchar_t is 32 bits wide: an element that no
// UTF-16 code unit can hold is invalid, not cut down to 16 bits.
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kiv::platform {
namespace {

static_assert(sizeof(wchar_t) == 4, "only hosts with a 32-bit wchar_t build this test");

std::string ToBytes(const std::vector<wchar_t>& units) {
  const int count = static_cast<int>(units.size());
  const int n = Utf16ToUtf8(units.data(), count, nullptr, 0);
  std::string out(static_cast<size_t>(n), '\0');
  EXPECT_EQ(n, Utf16ToUtf8(units.data(), count, out.data(), n));
  return out;
}

TEST(TextCodecPosix, ElementsBeyondSixteenBitsBecomeReplacementCharacters) {
  const std::string fffd = "\xEF\xBF\xBD";
  const struct {
    const char* name;
    std::vector<wchar_t> units;
    std::string utf8;
  } cases[] = {
      {"code point in one element", {L'a', 0x1F600, L'b'}, "a" + fffd + "b"},
      {"minus one", {-1}, fffd},
      {"high surrogate in the low bits", {0x1D83D, 0xDE00}, fffd + fffd},
      {"low surrogate in the low bits", {0xD83D, 0x1DE00}, fffd + fffd},
      {"just past the last unit", {0x10000}, fffd},
      {"last unit", {0xFFFF}, "\xEF\xBF\xBF"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.utf8, ToBytes(c.units)) << c.name;
}

}  // namespace
}  // namespace kiv::platform
