// Exact decimal digits of doubles and the nearest double to a decimal
// number, checked against fixed bits and digits (not against the C library
// of the machine that runs the test), so a build by any compiler is held to
// the same answers.
#include "numbers/exact_decimal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace zx {
namespace {

std::uint64_t bitsOf(double x) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

struct NearestCase {
  std::string text;
  std::uint64_t bits;
};

TEST(NearestDouble, RoundsToNearestTiesToEvenAtEveryMagnitude) {
  const NearestCase cases[] = {
      {"0.1", 0x3FB999999999999AULL},
      {"1e23", 0x44B52D02C7E14AF6ULL},
      {"9007199254740993", 0x4340000000000000ULL},  // 2^53 + 1: a tie, to even
      {"9007199254740995", 0x4340000000000002ULL},
      {"9007199254740993." + std::string(1000, '0') + "1", 0x4340000000000001ULL},  // above the tie, far out
      {"2.2250738585072011e-308", 0x000FFFFFFFFFFFFFULL},  // the largest subnormal
      {"2.2250738585072012e-308", 0x0010000000000000ULL},  // the smallest normal
      {"4.9406564584124654e-324", 0x0000000000000001ULL},
      {"2.4703282292062327e-324", 0x0000000000000000ULL},  // below half the smallest subnormal
      {"2.4703282292062328e-324", 0x0000000000000001ULL},
      {"1.7976931348623157e308", 0x7FEFFFFFFFFFFFFFULL},
      {"1.7976931348623158e308", 0x7FEFFFFFFFFFFFFFULL},
      {"1.7976931348623159e308", 0x7FF0000000000000ULL},  // beyond: infinity
      {"1e99999999", 0x7FF0000000000000ULL},
      {"1e-99999999", 0x0000000000000000ULL},
      {"-2.5e-1", 0xBFD0000000000000ULL},
      {"-0.0", 0x8000000000000000ULL},
      {"000123.4500E+2", 0x40C81C8000000000ULL},  // 12345
  };
  for (const auto& c : cases) EXPECT_EQ(bitsOf(nearestDouble(c.text)), c.bits) << c.text.substr(0, 40);
}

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
