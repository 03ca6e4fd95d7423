// The exchange rate: the start-up dialog that asks for it, the rule that
// prices the Canadian and other-currency units by it while the catalogue
// loads, and the reminder texts that show it later.
#include "catalogue/exchange_rate.h"

#include "console/console.h"
#include "console/fault.h"
#include "console/number_text.h"

namespace zx {
namespace {

constexpr std::string_view kKeyHint =
    "  Overwrite New Exchange Rate│ ◄─┘ (with no input) for DEFAULT ║EXIT   / ◄──┘   "_cp;
static_assert(kKeyHint.size() == 80);

constexpr std::string_view kPrompt = "Input Exchange Rate│ENTER with no input =DEFAULT; 1 US_$ ="_cp;
static_assert(kPrompt.size() == 58);  // typing starts in column 59, over the default

constexpr int kDefaultColumn = 59;
constexpr int kHintRow = 14;

constexpr std::string_view kRatePicture = "#.#####";

// The typed rate; 0 for an answer that holds no number, and also for one
// whose number is too large for a double, so that both select the default.
double typedRate(std::string_view answer) {
  try {
    return textNumber(answer);
  } catch (const Fault&) {
    return 0.0;
  }
}

}  // namespace

std::optional<double> askExchangeRate(Console& console) {
  const int row = console.cursorRow();

  console.locate(25, 1);
  console.setColour(1, 11);
  console.write(kKeyHint);

  console.locate(row, kDefaultColumn, true, 0, 7);
  console.setColour(7, 1);
  console.write("1.344");
  console.setColour(14, 1);
  console.print("  Other_Currency");

  console.locate(row, 1, true);
  const Text answer = upperCased(console.readField(kPrompt));
  if (answer == "/" || answer == "\\") return std::nullopt;
  const double value = typedRate(answer);

  console.locate(kHintRow, 1);
  console.write("   D) Type ");
  console.setColour(15, 1);
  console.write("? E");
  console.setColour(14, 1);
  console.print(" at any time, for a reminder of the selected Exchange rate.");
  console.print(blanks(80));

  double rate = value;
  if (value == 0.0) {
    rate = kDefaultExchangeRate;
    console.print("DEFAULT EXCHANGE RATE!  1 US_$ = " + fixedText(rate, kRatePicture));
  } else {
    console.print("New EXCHANGE RATE will now be:  1 US_$ = " + fixedText(rate, kRatePicture));
  }
  console.print(" Canadian│OtherCurrency│OC ..."_cp);
  console.print("");
  return rate;
}

void applyCurrencyRule(UnitEntry& unit, double rate) {
  const Text name = upperCased(unit.name);
  if (name == "CANCENT") {
    unit.factor = rate * 100;
  } else if (name == "CANDOLLAR" || name == "OTHERCURRENCY") {
    unit.factor = rate;
  }
}

void showRateReminder(Console& console, double rate, bool atTargetPrompt) {
  if (atTargetPrompt) {
    console.print("Exchange rate:   1 CAN_$ = " + fixedText(1 / rate, kRatePicture));
    console.print(" US_$ (In this program, at this time).");
  } else {
    console.print("The SELECTED Exchange Rate was: 1 US_$ = " + fixedText(rate, kRatePicture));
    console.print(" Canadian OR Other Currency.");
  }
}

void showRateNote(Console& console, double rate) {
  console.print("NOTE:-  1 US_$ = " + fixedText(rate, kRatePicture));
  console.print(" Canadian│Other_Currency in this program, at this time."_cp);
}

}  // namespace zx
