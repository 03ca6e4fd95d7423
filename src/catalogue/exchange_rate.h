// The exchange rate that prices the Canadian dollar and the other currency.
#pragma once

#include <string_view>

#include "catalogue/catalogue.h"
#include "numbers/nearest_double.h"

namespace zx {

// The rate taken when the dialog is answered with Enter, as the dialog shows
// it and as a number.
inline constexpr std::string_view kDefaultExchangeRateText = "1.344";
inline constexpr double kDefaultExchangeRate = nearestDouble(scanDecimal(kDefaultExchangeRateText));

// Prices CanCent, CanDollar and OtherCurrency by the rate; other units are
// left as they are.
void applyCurrencyRule(UnitEntry& unit, double rate);

}  // namespace zx
