// The currency rule that prices the Canadian and other-currency units by
// the exchange rate.
#include "catalogue/exchange_rate.h"

#include <gtest/gtest.h>

namespace zx {
namespace {

// Runs applyCurrencyRule on single units: CanCent takes 100 times the rate, CanDollar and
// OtherCurrency the rate itself, and other names keep their factor. Names match whole and in any
// case, and even a negative rate is passed through.
TEST(CurrencyRule, PricesTheCanadianAndOtherCurrencyUnits) {
  const DimensionVector money{0, 0, 0, 0, 0, 0, 1};
  const struct {
    const char* name;
    double recordFactor;
    double rate;
    double factor;
  } cases[] = {
      {"CanCent", 134.4, 1.344, 1.344 * 100},
      {"CanCent", 134.4, 1.5, 150.0},
      {"CanDollar", 1.344, 1.5, 1.5},
      {"OtherCurrency", 1.344, 1.5, 1.5},
      {"otherCURRENCY", 1.344, -2.0, -2.0},
      {"UsDollar", 1.0, 1.5, 1.0},
      {"Us$", 1.0, 1.5, 1.0},
      {"Cent", 100.0, 1.5, 100.0},
      {"UsCent", 100.0, 1.5, 100.0},
      {"CanCents", 134.4, 1.5, 134.4},
  };
  for (const auto& c : cases) {
    UnitEntry unit{c.name, c.recordFactor, money};
    applyCurrencyRule(unit, c.rate);
    // Compared exactly, so the first case is written as a product, which need not round to the
    // double nearest 134.4.
    EXPECT_EQ(unit.factor, c.factor) << c.name << " at " << c.rate;
    EXPECT_EQ(unit.name, c.name);
    EXPECT_EQ(unit.exponents, money);
  }
}

}  // namespace
}  // namespace zx
