// The exact decimal digits of doubles, checked against fixed digits (not
// against the C library of the machine that runs the test), so a build by
// any compiler is held to the same answers.
#include "numbers/exact_decimal.h"

#include <gtest/gtest.h>

#include <string>

namespace zx {
namespace {

struct DigitsCase {
  double value;
  int count;
  int lead;
  std::string first;
  std::string last;
};

TEST(ExactDigits, WritesTheWholeExpansion) {
  const DigitsCase cases[] = {
      {0.1, 55, -1, "1000000000000000055511", "3404541015625"},
      {-0.5, 1, -1, "5", "5"},
      {1e22, 1, 22, "1", "1"},
      {4.9406564584124654e-324, 751, -324, "49406564584124654417656", "19718265533447265625"},
      {1.7976931348623157e308, 309, 308, "179769313486231570814527", "50404026184124858368"},
  };
  for (const auto& c : cases) {
    char digits[kMaxExactDigits];
    int lead = 0;
    const int count = exactDigits(c.value, digits, lead);
    const std::string text(digits, static_cast<std::size_t>(count));
    EXPECT_EQ(count, c.count) << c.value;
    EXPECT_EQ(lead, c.lead) << c.value;
    EXPECT_EQ(text.substr(0, c.first.size()), c.first) << c.value;
    EXPECT_EQ(text.substr(text.size() - c.last.size()), c.last) << c.value;
  }
}

}  // namespace
}  // namespace zx
