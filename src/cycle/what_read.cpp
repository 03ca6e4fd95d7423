// The CONVERT WHAT? line: reuse of earlier texts, the keywords, the cleaning
// and split of a quantity line, temperatures, queries, and the hand-over to
// the number part, the unit parser and the TO stage. The tests run in a
// fixed order, and the order decides which meaning wins.
#include "cycle/what_read.h"
#include "analysis/dimensions.h"
#include "analysis/expression.h"
#include "analysis/unit_parser.h"
#include "cycle/line_rules.h"
#include "cycle/rate_screens.h"
#include "cycle/run_state.h"
#include "cycle/steps.h"
#include "help/help.h"
#include "results/temperature.h"

namespace zx {

namespace {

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

void resetWorkingValues(ConversionState& cv) {
  cv.quantity = 0;
  cv.numberPartText.clear();
  cv.currencyFlag = false;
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

}  // namespace

std::optional<TemperatureScale> temperatureEnding(std::string_view line) {
  if (endsWithIgnoringCase(line, " C") || endsWithIgnoringCase(line, "CELSIUS")) return TemperatureScale::Celsius;
  if (endsWithIgnoringCase(line, " K")) return TemperatureScale::Kelvin;
  if (endsWithIgnoringCase(line, " F") || endsWithIgnoringCase(line, "FAHRENHEIT")) {
    return TemperatureScale::Fahrenheit;
  }
  if (endsWithIgnoringCase(line, " R")) return TemperatureScale::Rankine;
  return std::nullopt;
}

void replaceCubicCentimetresAtEnd(Text& line) {
  if (endsWithIgnoringCase(line, "CCS")) {
    line.replace(line.size() - 3, 3, "CentiMetres^3");
  } else if (endsWithIgnoringCase(line, "CC")) {
    line.replace(line.size() - 2, 2, "CentiMetre^3");
  }
}

namespace {

// The characters of kNumberCharacters, as a table of the code page.
constexpr std::array<bool, 256> kNumberCharacterTable = [] {
  std::array<bool, 256> table{};
  for (const char c : kNumberCharacters) table[static_cast<unsigned char>(c)] = true;
  return table;
}();

}  // namespace

Text filterNumberPart(Text text) {
  // Characters only drop out, so the kept ones move down within the text.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (kNumberCharacterTable[static_cast<unsigned char>(ch)]) {
      text[kept++] = ch;
    } else if (ch == ' ') {
      if (kept < i) text.erase(kept, i - kept);
      return text;
    }
  }
  text.resize(kept);
  return text;
}

std::vector<Text> inputErrorHelp(const Text& text) {
  std::vector<Text> lines{text + Text(kInputErrorMarker)};
  lines.insert(lines.end(), std::begin(kInputErrorHelp), std::end(kInputErrorHelp));
  return lines;
}

void showInputErrorHelp(Console& c, const Text& text) {
  int r = c.cursorRow();
  c.locate(r - 1);
  c.print(blanks(80));
  c.locate(r - 1);
  for (const Text& line : inputErrorHelp(text)) c.print(line);
}

namespace {

Step recallPreviousLine(Session& s) {
  s.run.recalledText = s.conversion.previousInput;
  showReuseOffer(s.console, s.conversion.previousInput, true,
                 "...this was previous `CONVERT WHAT?' input. Type new input O│R ◄─┘ TO REUSE IT."_cp);
  return Step::WhatRead;
}

Step setMode(Session& s, OutputMode mode) {
  s.run.mode = mode;
  s.console.print("");
  return Step::ModeLine;
}
Step setBrief(Session& s) { return setMode(s, OutputMode::Brief); }
Step setVerbose(Session& s) { return setMode(s, OutputMode::Verbose); }

Step recallAnswer(Session& s) {
  s.run.recalledText = s.run.answerText;
  showReuseOffer(s.console, s.conversion.rawAnswerText, false,
                 "Type new input│ ◄─┘ To reuse this RAW answer. │ =◄─┘ To reuse (±Abs) result"_cp);
  return Step::WhatRead;
}

Step clearScreen(Session& s) {
  s.console.clearTextArea();
  s.run.cycleCompletedMark = true;
  return Step::CycleStart;
}

Step remindRate(Session& s) {
  showRateReminder(s.console, s.run.exchangeRate, false);
  return Step::BriefWhatPrompt;
}

Step showHelpPages(Session& s) {
  const Text& line = s.run.inputLine;
  const int help = helpKeyword(line);
  if (help == 6) {
    showClosingScreen(s.console);
  } else {
    showHelp(s.console, s.catalogue, static_cast<HelpSubject>(help));
  }
  s.run.cycleCompletedMark = true;
  return Step::CycleStart;
}

Step exitRun(Session&) { return Step::ExitPath; }

using WhatHandler = Step (*)(Session&);

constexpr Keyword kRecallLineKey{Keyword::Compare::Exact, {"'"}};
constexpr Keyword kAnswerKeys{Keyword::Compare::UpperCased, {"X", "R", "A", "ANS", "ANSWER", "RESULT"}};
static_assert(kAnswerKeys.formsFitTheComparison());

// The keywords of the WHAT line, tested in this order.
constexpr auto kWhatKeywords = keywordTable(std::array<KeywordAction<WhatHandler>, 8>{{
    {&kRecallLineKey, recallPreviousLine},
    {&kVerboseKeyword, setVerbose},
    {&kBriefKeyword, setBrief},
    {&kAnswerKeys, recallAnswer},
    {&kClearKeyword, clearScreen},
    {&kRateKeyword, remindRate},
    {&kHelpPageKeyword, showHelpPages},
    {&kExitCharacter, exitRun},
}});

// An empty line or "=": an earlier text in place of the line.
void reuseEarlierText(Session& s) {
  RunState& run = s.run;
  Text& line = run.inputLine;
  if (line.empty()) {
    line = (run.recalledText == s.conversion.previousInput) ? run.recalledText : s.conversion.rawAnswerText;
  } else {
    if (!run.recalledText.empty() && run.recalledText[0] == '0') {
      run.recalledText = "0." + (run.recalledText.size() > 2 ? run.recalledText.substr(2) : Text());
    }
    line = run.recalledText;
  }
  redrawReusedLine(s.console, line);
}

// A line with a temperature scale at its end: the four-scale block.
Step temperatureStep(Session& s, TemperatureScale scale) {
  const TemperatureBlock block = convertTemperature(scale, s.run.inputLine);
  if (block.refusal) {
    showRefusal(s.console, *block.refusal);
  } else {
    printLines(s.console, block.lines);
  }
  s.run.inputLine.clear();
  s.conversion.quantity = 0;
  s.run.cycleCompletedMark = true;
  return Step::CycleStart;
}

// The number part evaluated and the unit part parsed; on to the TO stage.
Step quantityStep(Session& s) {
  Console& c = s.console;
  ConversionState& cv = s.conversion;
  Text& line = s.run.inputLine;
  NumberPart number = evaluateNumberPart(std::move(line));
  line = std::move(number.line);
  if (number.refusal) showRefusal(c, *number.refusal);
  cv.quantity = number.quantity;
  if (cv.quantity == 0) {
    for (std::string_view zeroLine : kZeroQuantityLines) c.print(zeroLine);
    s.run.cycleCompletedMark = true;
    return Step::ModeStatus;
  }

  // The unit part: everything after the first blank of the rewritten line.
  std::size_t i = line.find(' ');
  line.erase(0, i == Text::npos ? Text::npos : i + 1);
  if (Refused refusal = parseInto(s.catalogue, s.questions, cv, line, ParseSide::What)) {
    showRefusal(c, *refusal);
    return inputErrorEnding(s);
  }
  return Step::ToStage;
}

// A line that is no keyword: cleaned, split at its first blank, and sent on
// by its kind.
Step analyseLine(Session& s) {
  RunState& run = s.run;
  ConversionState& cv = s.conversion;
  Text& line = run.inputLine;

  removeUnderscores(line);
  run.typedWhatLine = line;
  line = filterNumberPart(std::move(line));

  // Split at the first blank before the last position.
  std::size_t blank = line.empty() ? Text::npos : std::string_view(line).substr(0, line.size() - 1).find(' ');
  if (blank == Text::npos) {
    showInputErrorHelp(s.console, run.typedWhatLine);
    return inputErrorEnding(s);
  }
  cv.previousInput = line;
  cv.sourceUnitText.assign(line, blank + 1);
  cv.numberPartText.assign(line, 0, blank + 1);

  replaceCubicCentimetresAtEnd(line);

  if (std::optional<TemperatureScale> scale = temperatureEnding(line)) return temperatureStep(s, *scale);
  if (line[0] == '?') return reportStep(s, line);
  if (line[0] == '-') {
    s.console.print(kNegativeSignRefusal);
    cv.previousInput = run.savedPreviousInput;
    return Step::BriefWhatPrompt;
  }
  return quantityStep(s);
}

}  // namespace

bool isWhatKeyword(std::string_view line) { return findKeyword(kWhatKeywords, line) != nullptr; }

Step whatRead(Session& s) {
  Text& line = s.run.inputLine;
  resetWorkingValues(s.conversion);
  s.console.readLine("", line, {&s.run.whatLines, &s.unitWords});
  if (line.empty() || line == "=") reuseEarlierText(s);
  if (const auto* keyword = findKeyword(kWhatKeywords, line)) return keyword->handle(s);
  return analyseLine(s);
}

Step reportStep(Session& s, std::string_view query) {
  Console& c = s.console;
  ConversionState& cv = s.conversion;
  DimensionalityReport report = reportDimensionality(s.catalogue, s.questions, cv, query);
  if (report.refusal) {
    showRefusal(c, *report.refusal);
    return inputErrorEnding(s);
  }
  if (report.echoesQuery) {
    // The query line is shown as the parse spelled it.
    c.printOverRow(c.cursorRow() - 1, cv.previousInput);
  }
  for (const Text& item : report.items) c.write(item);
  c.print("");
  return inputErrorEnding(s);
}

}  // namespace zx
