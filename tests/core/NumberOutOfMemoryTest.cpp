// A number keeps its value when memory runs out while it is being changed:
// every allocation on the way fails in turn.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <new>
#include <string>

#include "core/Number.h"
#include "tests/core/support/AllocationFailure.h"

namespace kiv {
namespace {

TEST(NumberOutOfMemory, FailedChangeKeepsTheOldValue) {
  const std::string longText = "  -" + std::string(5000, '9') + ".25e3";
  const struct {
    const char* name;
    std::function<void(Number&)> change;
    std::string printed;
  } cases[] = {
      {"Parse of a long text", [&](Number& n) { n.Parse(String(longText)); },
       "-" + std::string(5000, '9') + "250"},
      {"Set", [](Number& n) { n.Set(UINT64_MAX); }, "18446744073709551615"},
  };
  for (const auto& c : cases) {
    Number number(String("5"));
    std::size_t failures = 0;
    for (bool completed = false; !completed && failures < 1000;) {
      test::FailAllocationAfter(failures);
      try {
        c.change(number);
      } catch (const std::bad_alloc&) {
      }
      completed = !test::StopFailingAllocations();
      if (!completed) {
        EXPECT_EQ("5", number.ToString().ToStdString()) << c.name << ", allocation " << failures;
        ++failures;
      }
    }
    // Both changes allocate: no failure at all means none was injected.
    EXPECT_GT(failures, 0u) << c.name;
    EXPECT_LT(failures, 1000u) << c.name;
    EXPECT_EQ(c.printed, number.ToString().ToStdString()) << c.name;
  }
}

}  // namespace
}  // namespace kiv
