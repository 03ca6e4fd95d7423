// The exchange rate that prices the Canadian dollar and the other currency.
#pragma once

#include "catalogue/catalogue.h"

namespace zx {

inline constexpr double kDefaultExchangeRate = 1.344;

// Prices CanCent, CanDollar and OtherCurrency by the rate; other units are
// left as they are.
void applyCurrencyRule(UnitEntry& unit, double rate);

}  // namespace zx
