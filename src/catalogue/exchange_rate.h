// The exchange rate that prices the Canadian dollar and the other currency,
// asked for once at start-up, and the texts that remind the user of it.
#pragma once

#include <optional>

#include "catalogue/catalogue.h"

namespace zx {

class Console;

inline constexpr double kDefaultExchangeRate = 1.344;

// The start-up dialog below the title screen. Returns the rate, or nothing
// when the user answered "/" or "\" (the run then takes the exit path).
std::optional<double> askExchangeRate(Console& console);

// Prices CanCent, CanDollar and OtherCurrency by the rate; other units are
// left as they are.
void applyCurrencyRule(UnitEntry& unit, double rate);

// The "?E" reminder, in its form for the CONVERT WHAT? or the CONVERT TO?
// prompt.
void showRateReminder(Console& console, double rate, bool atTargetPrompt);

// The two-line rate note of the Verbose WHAT prompt.
void showRateNote(Console& console, double rate);

}  // namespace zx
