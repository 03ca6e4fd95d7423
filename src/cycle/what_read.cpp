// The CONVERT WHAT? line: reuse of earlier texts, the keywords, the cleaning
// and split of a quantity line, temperatures, queries, and the hand-over to
// the number part, the unit parser and the TO stage. The tests run in a
// fixed order, and the order decides which meaning wins.
#include "analysis/dimensions.h"
#include "analysis/expression.h"
#include "analysis/unit_parser.h"
#include "catalogue/exchange_rate.h"
#include "cycle/line_rules.h"
#include "cycle/run_state.h"
#include "cycle/steps.h"
#include "cycle/what_read.h"
#include "help/help.h"
#include "results/temperature.h"

namespace zx {

namespace {

constexpr std::string_view kNumberCharacters = "{[(0123456789.dDeE^*/\\+-)]}?";

constexpr std::string_view kInputErrorMarker = "◄════  ◄════  ◄════ I N P U T   E R R O R ! ◄════  ◄════ "_cp;

constexpr std::string_view kInputErrorHelp[] = {
    "How about the INPUT SPACES···↓·····················↓····↓ ?"_cp,
    "to:- CONVERT WHAT? ════►  n│? [MetricPrefix[_]]UNIT [PER [MetricPrefix[_]]UNIT]"_cp,
    " n = Type 1 or any other positive NUMBER or an arithmetic expression,",
    "         then press the mandatory SPACE bar,  <was it previously left out?>,",
    "         then [metric prefix_(if needed)] with any valid non-temperatue UNIT.",
    "     OR, type 0 or any other positive or negative (-) numbers, plus a SPACE",
    "         and 1 of 4 valid temperature units C│F│K[elvin]│R[ankine] to convert"_cp,
    "         to the remaining three from °Celcius│ °Fahrenheit│ Kelvin│ Rankine."_cp,
    " ?= Type a ? plus a SPACE plus a non-temperature unit",
    "         for the dimensionality of the unit in question.",
    "    Type ? 1 for a program description...",
    "         ? 2│? for a list of over 300 valid units, <spell as displayed!>..."_cp,
    "         ? 3 for valid metric prefixes, <spell as displayed!>...",
    "         ? 4 for illustrative examples...",
    "         ? 5 for the definitions of the base, supplementary and derived UNITS.",
    "Was it a typo?  An I (uppercase i) or l (lower case L) for a`1'?  Instead of 0",
    "an `O' (an upper case o) or `o' (a lower case O)?  Metric│Unit misspelling(s)?"_cp,
};

void resetWorkingValues(Session& s) {
  ConversionState& cv = s.conversion;
  cv.quantity = 0;
  cv.term.clear();
  cv.numberPartText.clear();
  cv.prefixSpelling.clear();
  cv.unitSpelling.clear();
  cv.powerText.clear();
  cv.currencyFlag = false;
  ResultParts& rp = s.result;
  rp.integerPart = 0;
  rp.resultText.clear();
  rp.integerText.clear();
  rp.fractionText.clear();
  rp.exponentText.clear();
}

// The reused text takes the place of the three rows above the cursor.
void redrawReusedLine(Console& c, const Text& line) {
  int r = c.cursorRow();
  for (int row : {r - 1, r - 2, r - 3}) {
    c.locate(row, 1);
    c.print(blanks(80));
  }
  c.locate(r - 3, 1);
  c.print(line);
}

std::optional<TemperatureScale> temperatureEnding(const Text& line) {
  if (endsWithIgnoringCase(line, " C") || endsWithIgnoringCase(line, "CELSIUS")) return TemperatureScale::Celsius;
  if (endsWithIgnoringCase(line, " K")) return TemperatureScale::Kelvin;
  if (endsWithIgnoringCase(line, " F") || endsWithIgnoringCase(line, "FAHRENHEIT")) {
    return TemperatureScale::Fahrenheit;
  }
  if (endsWithIgnoringCase(line, " R")) return TemperatureScale::Rankine;
  return std::nullopt;
}

}  // namespace

Text filterNumberPart(std::string_view text, std::string_view allowed) {
  Text out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (allowed.find(ch) != std::string_view::npos) {
      out += ch;
    } else if (ch == ' ') {
      out.append(text.substr(i));
      break;
    }
  }
  return out;
}

void showInputErrorHelp(Console& c, const Text& text) {
  int r = c.cursorRow();
  c.locate(r - 1);
  c.print(blanks(80));
  c.locate(r - 1);
  c.print(text + Text(kInputErrorMarker));
  for (std::string_view line : kInputErrorHelp) c.print(line);
}

Step whatRead(Session& s) {
  Console& c = s.console;
  RunState& run = s.run;
  ConversionState& cv = s.conversion;
  Text& line = run.inputLine;

  resetWorkingValues(s);
  line = c.readLine("");

  // Reuse of an earlier text.
  if (line.empty()) {
    line = (run.recalledText == cv.previousInput) ? run.recalledText : cv.rawAnswerText;
    redrawReusedLine(c, line);
  } else if (line == "=") {
    if (!run.recalledText.empty() && run.recalledText[0] == '0') {
      run.recalledText = "0." + (run.recalledText.size() > 2 ? run.recalledText.substr(2) : Text());
    }
    line = run.recalledText;
    redrawReusedLine(c, line);
  }

  // Keywords.
  Text upper = upperCased(line);
  if (line == "'") {
    run.recalledText = cv.previousInput;
    showReuseOffer(c, cv.previousInput, true,
                   "...this was previous `CONVERT WHAT?' input. Type new input O│R ◄─┘ TO REUSE IT."_cp);
    return Step::WhatRead;
  }
  if (upper == "V" || upper == "B") {
    run.mode = (upper == "V") ? OutputMode::Verbose : OutputMode::Brief;
    c.print("");
    return Step::ModeLine;
  }
  if (isOneOf(upper, {"X", "R", "A", "ANS", "ANSWER", "RESULT"})) {
    run.recalledText = run.answerText;
    showReuseOffer(c, cv.rawAnswerText, false,
                   "Type new input│ ◄─┘ To reuse this RAW answer. │ =◄─┘ To reuse (±Abs) result"_cp);
    return Step::WhatRead;
  }
  if (isOneOf(upper, {"CL", "CS", "CLS"})) {
    c.clearTextArea();
    run.cycleCompletedMark = true;
    return Step::CycleStart;
  }
  if (isOneOf(upper, {"?E", "? E"})) {
    showRateReminder(c, run.exchangeRate, false);
    return Step::BriefWhatPrompt;
  }
  if (int help = helpKeyword(line); help != 0) {
    if (help == 6) {
      showClosingScreen(c);
      run.cycleCompletedMark = true;
    } else {
      showHelp(c, s.catalogue, static_cast<HelpSubject>(help));
      run.cycleCompletedMark = true;
      s.result.exactFlag = false;
    }
    return Step::CycleStart;
  }
  if (!line.empty() && (line[0] == '\\' || line[0] == '/')) return Step::ExitPath;

  // Cleaning.
  removeUnderscores(line);
  run.typedWhatLine = line;
  line = filterNumberPart(line, kNumberCharacters);

  // Split at the first blank before the last position.
  std::size_t blank = line.empty() ? Text::npos : line.substr(0, line.size() - 1).find(' ');
  if (blank == Text::npos) {
    showInputErrorHelp(c, run.typedWhatLine);
    return inputErrorEnding(s);
  }
  cv.previousInput = line;
  cv.sourceUnitText = line.substr(blank + 1);
  cv.numberPartText = line.substr(0, blank + 1);

  // Cubic centimetres.
  if (endsWithIgnoringCase(line, "CCS")) {
    line.replace(line.size() - 3, 3, "CentiMetres^3");
  } else if (endsWithIgnoringCase(line, "CC")) {
    line.replace(line.size() - 2, 2, "CentiMetre^3");
  }

  if (std::optional<TemperatureScale> scale = temperatureEnding(line)) {
    convertTemperature(c, *scale, line);
    line.clear();
    cv.quantity = 0;
    s.result.exactFlag = false;
    run.cycleCompletedMark = true;
    return Step::CycleStart;
  }

  if (line[0] == '?') {
    reportDimensionality(c, s.catalogue, cv, line);
    return inputErrorEnding(s);
  }

  if (line[0] == '-') {
    c.print("Negative sign not supported except concerning temperatures!");
    cv.previousInput = run.savedPreviousInput;
    return Step::BriefWhatPrompt;
  }

  cv.quantity = evaluateNumberPart(c, line);
  if (cv.quantity == 0) {
    c.print("A numeric input, NOT 0, is required; integer &│ decimal number │ fraction,"_cp);
    c.print("or a proper arithmetic expression with correctly paired () parentheses;");
    c.print("((6+(5*4)-2)/2) NOT 6+5*4-2/2!  Then a SPACE.  Then the unit specification.");
    run.cycleCompletedMark = true;
    return Step::ModeStatus;
  }

  // The unit part: everything after the first blank of the rewritten line.
  std::size_t i = line.find(' ');
  line = (i == Text::npos) ? Text() : line.substr(i + 1);
  if (parseUnitSpecification(c, s.catalogue, cv, line, ParseSide::What) == ParseOutcome::Refused) {
    return inputErrorEnding(s);
  }
  return Step::ToStage;
}

}  // namespace zx
