// The exchange rate on the screen: the start-up dialog, the loading notice
// that follows it, and the reminder texts.
#include "cycle/rate_screens.h"

#include "catalogue/exchange_rate.h"
#include "screen/console.h"
#include "numbers/fault.h"
#include "screen/marked_text.h"
#include "numbers/number_text.h"

namespace zx {
namespace {

constexpr std::string_view kKeyHint =
    "  Overwrite New Exchange Rate│ ◄─┘ (with no input) for DEFAULT ║EXIT   / ◄──┘   "_cp;
static_assert(kKeyHint.size() == 80);

constexpr std::string_view kPrompt = "Input Exchange Rate│ENTER with no input =DEFAULT; 1 US_$ ="_cp;
static_assert(kPrompt.size() == 58);  // typing starts in column 59, over the default

// Must stay one past the length of kPrompt: printed from column 1, its 58 characters end in column
// 58, so the default shown here is not overwritten by the prompt.
constexpr int kDefaultColumn = 59;
constexpr int kHintRow = 14;

constexpr std::string_view kReminderHint =
    "   D) Type @F? E@E at any time, for a reminder of the selected Exchange rate.";
constexpr std::string_view kNotice =
    "Prodigious initial preparations in RAM @e♦ ♦ ♦@E therefore please bear with us."_cp;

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

RateChoice chooseExchangeRate(std::string_view answer) {
  RateChoice choice;
  const Text upper = upperCased(answer);
  // Only the lone character exits; an answer such as "/2" goes on to be read as a number. An exit
  // leaves rate at 0, so callers test exits before they use the rate.
  if (upper == "/" || upper == "\\") {
    choice.exits = true;
    return choice;
  }
  choice.rate = typedRate(upper);
  // A typed 0 lands here as well as an answer without a number, so a choice that does not exit
  // never carries a zero rate. showRateReminder relies on this when it divides by the rate.
  if (choice.rate == 0.0) {
    choice.isDefault = true;
    choice.rate = kDefaultExchangeRate;
  }
  return choice;
}

Text rateConfirmation(const RateChoice& choice) {
  return (choice.isDefault ? "DEFAULT EXCHANGE RATE!  1 US_$ = " : "New EXCHANGE RATE will now be:  1 US_$ = ") +
         fixedText(choice.rate, kRatePicture);
}

std::optional<double> askExchangeRate(Console& console) {
  // Kept because writing the key hint on the bottom row moves the cursor away from the dialog's
  // row.
  const int row = console.cursorRow();

  console.locate(kRows, 1);
  console.setColours(kStatusBarColours);
  console.write(kKeyHint);

  // The default goes on the screen before the question is asked, since readField then waits for
  // the answer. The prompt fills columns 1 to 58 of the same row and leaves the default visible
  // after it.
  console.locate(row, kDefaultColumn, true, kBlockCursor);
  console.setColour(kLightGrey, kBlue);
  console.write(kDefaultExchangeRateText);
  console.setColours(kNormalColours);
  console.print("  Other_Currency");

  console.locate(row, 1, true);
  const RateChoice choice = chooseExchangeRate(console.readField(kPrompt));
  // Leaves before anything is confirmed; the empty result is what tells the caller to exit.
  if (choice.exits) return std::nullopt;

  console.locate(kHintRow, 1);
  printMarked(console, kReminderHint);
  console.print(blanks(80));
  console.print(rateConfirmation(choice));
  console.print(" Canadian│OtherCurrency│OC ..."_cp);
  console.print("");
  return choice.rate;
}

void showLoadingNotice(Console& console) {
  const int row = console.cursorRow();
  console.locate(kRows, 1);
  // As many blanks as kKeyHint has characters, so none of the hint is left.
  console.write(blanks(80));
  console.locate(row - 1, 1, true, kBlockCursor);
  printMarked(console, kNotice, Ending::None);
  // Read before the next print ends the notice's line, so the final cursor position is counted
  // from the row where the notice ends.
  const int noticeRow = console.cursorRow();
  console.print("");
  console.locate(noticeRow - 2, std::nullopt, false);
}

void showRateReminder(Console& console, double rate, bool atTargetPrompt) {
  if (atTargetPrompt) {
    // The rate counts other currency per US dollar, so this form shows its reciprocal: 1.344 gives
    // 1 / 1.344, about 0.74405.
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
