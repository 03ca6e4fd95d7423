// The CONVERT TO? stage: its status bar and prompt, the keywords, reuse and
// refusals of the target line, and the dispatch to the unit parser, the
// dimension check and the result.
#include <cstdint>

#include "analysis/dimensions.h"
#include "analysis/unit_parser.h"
#include "cycle/line_rules.h"
#include "cycle/rate_screens.h"
#include "cycle/run_state.h"
#include "cycle/steps.h"
#include "cycle/to_line.h"
#include "help/help.h"
#include "results/clean_result.h"
#include "results/show_result.h"

namespace zx {

namespace {

constexpr std::string_view kToStatusBar =
    "B│V│?[1│2│3│4│5]│[MetricPrefix]UNIT [PER [MetPrefix]UNIT]║Last TO? '║EXIT / ◄──┘"_cp;
static_assert(kToStatusBar.size() == 80);

constexpr Keyword kDigitFirst{Keyword::Compare::FirstCharacterOf, {"0123456789"}};
constexpr Keyword kSignFirst{Keyword::Compare::FirstCharacterOf, {"-+"}};
constexpr Keyword kExitWords{Keyword::Compare::Exact, {"END", "EXIT"}};

Step refuseNumericPrefix(Session& s) {
  s.console.print(kNumericPrefixRefusal);
  return Step::BriefToPrompt;
}

// The reminder stays on the screen: the one-line prompt follows it, as at
// the WHAT prompt (a redraw of the WHAT line would cover it).
Step remindRate(Session& s) {
  showRateReminder(s.console, s.run.exchangeRate, true);
  return Step::BriefToPrompt;
}

Step setBrief(Session& s) {
  s.run.mode = OutputMode::Brief;
  s.console.print(withBlanks("BRIEF FLAG SET!", 64));
  return Step::ToStage;
}

Step setVerbose(Session& s) {
  s.run.mode = OutputMode::Verbose;
  s.console.print(withBlanks("VERBOSE FLAG SET!", 62));
  return Step::ToStage;
}

Step clearScreen(Session& s) {
  Console& c = s.console;
  c.clearTextArea();
  c.print("┌CONVERT WHAT? ┐"_cp);
  c.print(s.conversion.previousInput);
  return Step::BriefToPrompt;
}

// Help, and back to the TO prompt with the WHAT line shown again.
Step showHelpPages(Session& s) {
  Console& c = s.console;
  RunState& run = s.run;
  const Text& line = run.inputLine;
  const int help = helpKeyword(line);
  if (help == 6) {
    showClosingScreen(c);
  } else {
    showHelp(c, s.catalogue, static_cast<HelpSubject>(help));
    run.cycleCompletedMark = true;
  }
  if (help != 5) c.print("");
  c.print(run.typedWhatLine);
  return Step::ToStage;
}

Step refuseSign(Session& s) {
  s.console.print(kSignRefusal);
  return Step::BriefToPrompt;
}

using ToHandler = Step (*)(Session&);

// The keywords of the TO line, tested in this order.
constexpr auto kToKeywords = keywordTable(std::array<KeywordAction<ToHandler>, 7>{{
    {&kDigitFirst, refuseNumericPrefix},
    {&kRateKeyword, remindRate},
    {&kBriefKeyword, setBrief},
    {&kVerboseKeyword, setVerbose},
    {&kClearKeyword, clearScreen},
    {&kHelpPageKeyword, showHelpPages},
    {&kSignFirst, refuseSign},
}});

// An empty line or "=": the previous target, shown over the three rows
// above the cursor.
void reuseTarget(Session& s) {
  Console& c = s.console;
  Text& line = s.run.inputLine;
  line = s.conversion.toUnitText;
  int r = c.cursorRow();
  c.locate(r - 1, 1);
  c.print(blanks(78));
  c.locate(r - 2, 1);
  c.print(blanks(78));
  c.locate(r - 3, 1);
  c.print(blanks(80));
  c.locate(r - 3, 1);
  c.print(line);
}

// The target parsed, checked and agreed, and the result block.
// `scrollsAtTheToLine` is the screen's scroll count when the TO line's row
// was noted.
Step convert(Session& s, std::string_view target, std::uint64_t scrollsAtTheToLine) {
  Console& c = s.console;
  RunState& run = s.run;
  ConversionState& cv = s.conversion;
  if (Refused refusal = parseInto(s.catalogue, s.questions, cv, target, ParseSide::To)) {
    showRefusal(c, *refusal);
    return inputErrorEnding(s);
  }
  if (Refused refusal = checkDimensionBalance(s.catalogue, cv.dimensionBalance)) {
    showRefusal(c, *refusal);
    return inputErrorEnding(s);
  }
  ResultParts& parts = run.resultParts;
  cleanResult(cv.quantity, cv.currencyFlag, parts);
  finishTargetText(cv, parts.resultText);

  // The agreed text replaces the typed TO line on its row. A question asked
  // by the parse may have scrolled the text area; the row of the TO line has
  // moved up with it.
  run.currentRow -= static_cast<int>(c.screen().scrollCount() - scrollsAtTheToLine);
  c.printOverRow(run.currentRow - 1, cv.toUnitText);

  showResult(parts, cv, run.mode == OutputMode::Verbose, run.answerText, run.resultLines);
  printLines(c, run.resultLines);
  run.cycleCompletedMark = true;
  run.savedPreviousInput = cv.previousInput;
  return Step::CycleStart;
}

}  // namespace

ToLineKind toLineKind(std::string_view field) {
  if (const auto* keyword = findKeyword(kToKeywords, field)) {
    if (keyword->handle == refuseNumericPrefix) return ToLineKind::NumericPrefix;
    if (keyword->handle == refuseSign) return ToLineKind::Sign;
    return ToLineKind::Keyword;
  }
  return field.empty() || field == "=" || field == "'" ? ToLineKind::Keyword : ToLineKind::Target;
}

void replaceCubicCentimetresAtStart(Text& line) {
  if (startsWithIgnoringCase(line, "CCS")) {
    line.replace(0, 3, "CubicCentiMetres");
  } else if (startsWithIgnoringCase(line, "CC")) {
    line.replace(0, 2, "CubicCentiMetre");
  }
}

bool isToExitLine(std::string_view line) { return kExitCharacter.matches(line) || kExitWords.matches(line); }

Step toStage(Session& s) {
  Console& c = s.console;
  int r = c.cursorRow();
  c.locate(kRows, 1);
  c.setColours(kStatusBarColours);
  s.run.cycleCompletedMark = false;
  static const PreparedText kStatusBar{kToStatusBar, kStatusBarColours};
  c.write(kStatusBar);
  c.setColours(kNormalColours);
  c.printOverRow(r - 2, "");  // the WHAT prompt's row blanked
  c.locate(r - 1, 1, true, kBlockCursor);
  c.print(s.conversion.previousInput);
  s.conversion.irregularSpelling = false;
  if (s.run.mode != OutputMode::Verbose) return Step::BriefToPrompt;
  c.print(" CONVERT TO?  (no signs and/or digit, but metric prefixes are allowed)");
  return Step::ToRead;
}

Step briefToPrompt(Session& s) {
  static const PreparedText kPrompt{withBlanks(" CONVERT TO?", 68), kNormalColours};
  s.console.print(kPrompt);
  return Step::ToRead;
}

Step toRead(Session& s) {
  Console& c = s.console;
  RunState& run = s.run;
  ConversionState& cv = s.conversion;
  Text& line = run.inputLine;

  c.readField("", line, {&run.toLines, &s.unitWords});
  if (const auto* keyword = findKeyword(kToKeywords, line)) return keyword->handle(s);
  if (line.empty() || line == "=") reuseTarget(s);

  run.currentRow = c.cursorRow();
  const std::uint64_t scrollsAtTheToLine = c.screen().scrollCount();
  if (line == "'") {
    showReuseOffer(c, cv.toUnitText, true,
                   "...this was previous `CONVERT TO?' input. Type new input OR  C/R  TO REUSE IT.");
    return Step::ToRead;
  }

  cv.toUnitText = line;
  removeUnderscores(line);
  if (!line.empty() && line[0] == '?') return reportStep(s, line);

  replaceCubicCentimetresAtStart(line);
  if (isToExitLine(line)) return Step::ExitPath;
  return convert(s, line, scrollsAtTheToLine);
}

}  // namespace zx
