// What start-up and the prompts show of the exchange rate: the dialog that
// asks for it, the loading notice below it, and the texts that remind the
// user of it later.
#pragma once

#include <optional>
#include <string_view>

#include "text/cp437.h"

namespace zx {

class Console;

// What an answer to the rate dialog selects, the field as typed: the exit
// for "/" or "\", the default rate for an answer that holds no number (or
// 0, or one too large for a double), else the number as typed.
struct RateChoice {
  bool exits = false;
  bool isDefault = false;
  double rate = 0;
};
RateChoice chooseExchangeRate(std::string_view answer);

// The dialog's confirmation of the rate chosen: "DEFAULT EXCHANGE RATE!  1
// US_$ = 1.34400" or "New EXCHANGE RATE will now be:  1 US_$ = ...".
Text rateConfirmation(const RateChoice& choice);

// The start-up dialog below the title screen. Returns the rate, or nothing
// when the user answered "/" or "\" (the run then takes the exit path).
std::optional<double> askExchangeRate(Console& console);

// The notice shown while the catalogue loads, on the screen of the dialog;
// it also clears the dialog's key hint on row 25.
void showLoadingNotice(Console& console);

// The "?E" reminder, in its form for the CONVERT WHAT? or the CONVERT TO?
// prompt.
void showRateReminder(Console& console, double rate, bool atTargetPrompt);

// The two-line rate note of the Verbose WHAT prompt.
void showRateNote(Console& console, double rate);

}  // namespace zx
