// What start-up and the prompts show of the exchange rate: the dialog that
// asks for it, the loading notice below it, and the texts that remind the
// user of it later.
#pragma once

#include <optional>

namespace zx {

class Console;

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
