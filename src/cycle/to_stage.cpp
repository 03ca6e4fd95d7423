// The CONVERT TO? stage: its status bar and prompt, the keywords, reuse and
// refusals of the target line, and the dispatch to the unit parser, the
// dimension check and the result.
#include <cstdint>

#include "analysis/dimensions.h"
#include "analysis/unit_parser.h"
#include "catalogue/exchange_rate.h"
#include "cycle/line_rules.h"
#include "cycle/run_state.h"
#include "cycle/steps.h"
#include "help/help.h"
#include "results/clean_result.h"
#include "results/show_result.h"

namespace zx {

namespace {

constexpr std::string_view kToStatusBar =
    "B│V│?[1│2│3│4│5]│[MetricPrefix]UNIT [PER [MetPrefix]UNIT]║Last TO? '║EXIT / ◄──┘"_cp;
static_assert(kToStatusBar.size() == 80);

}  // namespace

Step toStage(Session& s) {
  Console& c = s.console;
  int r = c.cursorRow();
  c.locate(25, 1);
  c.setColour(1, 11);
  s.run.cycleCompletedMark = false;
  c.write(kToStatusBar);
  c.setColour(14, 1);
  c.locate(r - 2, 1, true, 0, 7);
  c.print(blanks(80));
  c.locate(r - 1, 1, true, 0, 7);
  c.print(s.conversion.previousInput);
  s.conversion.irregularSpelling = false;
  if (s.run.mode != OutputMode::Verbose) return Step::BriefToPrompt;
  c.print(" CONVERT TO?  (no signs and/or digit, but metric prefixes are allowed)");
  return Step::ToRead;
}

Step briefToPrompt(Session& s) {
  static const Text kPrompt = withBlanks(" CONVERT TO?", 68);
  s.console.print(kPrompt);
  return Step::ToRead;
}

Step toRead(Session& s) {
  Console& c = s.console;
  RunState& run = s.run;
  ConversionState& cv = s.conversion;
  Text& line = run.inputLine;

  line = c.readField("");
  Text upper = upperCased(line);

  if (!line.empty() && line[0] >= '0' && line[0] <= '9') {
    c.print(" A numeric prefix is not allowed; if required, use a metric prefix.");
    return Step::BriefToPrompt;
  }
  if (isOneOf(upper, {"?E", "? E"})) {
    // The reminder stays on the screen: the one-line prompt follows it, as
    // at the WHAT prompt (a redraw of the WHAT line would cover it).
    showRateReminder(c, run.exchangeRate, true);
    return Step::BriefToPrompt;
  }
  if (upper == "B") {
    run.mode = OutputMode::Brief;
    c.print(withBlanks("BRIEF FLAG SET!", 64));
    return Step::ToStage;
  }
  if (upper == "V") {
    run.mode = OutputMode::Verbose;
    c.print(withBlanks("VERBOSE FLAG SET!", 62));
    return Step::ToStage;
  }
  if (isOneOf(upper, {"CL", "CS", "CLS"})) {
    c.clearTextArea();
    c.print("┌CONVERT WHAT? ┐"_cp);
    c.print(cv.previousInput);
    return Step::BriefToPrompt;
  }
  if (int help = helpKeyword(line); help != 0) {
    if (help == 6) {
      showClosingScreen(c);
    } else {
      showHelp(c, s.catalogue, static_cast<HelpSubject>(help));
      run.cycleCompletedMark = true;
      s.result.exactFlag = false;
    }
    if (help != 5) c.print("");
    c.print(run.typedWhatLine);
    return Step::ToStage;
  }
  if (!line.empty() && (line[0] == '-' || line[0] == '+')) {
    c.print("A sign prefix is not allowed.");
    return Step::BriefToPrompt;
  }
  if (line.empty() || line == "=") {
    line = cv.toUnitText;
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

  run.currentRow = c.cursorRow();
  const std::uint64_t scrollsAtTheToLine = c.screen().scrollCount();
  if (line == "'") {
    showReuseOffer(c, cv.toUnitText, true,
                   "...this was previous `CONVERT TO?' input. Type new input OR  C/R  TO REUSE IT.");
    return Step::ToRead;
  }

  cv.toUnitText = line;
  removeUnderscores(line);

  if (!line.empty() && line[0] == '?') {
    reportDimensionality(c, s.catalogue, cv, line);
    return inputErrorEnding(s);
  }

  if (startsWithIgnoringCase(line, "CCS")) {
    line.replace(0, 3, "CubicCentiMetres");
  } else if (startsWithIgnoringCase(line, "CC")) {
    line.replace(0, 2, "CubicCentiMetre");
  }

  if (!line.empty() && (line[0] == '\\' || line[0] == '/')) return Step::ExitPath;
  if (line == "END" || line == "EXIT") return Step::ExitPath;

  if (parseUnitSpecification(c, s.catalogue, cv, line, ParseSide::To) == ParseOutcome::Refused) {
    return inputErrorEnding(s);
  }
  if (!checkDimensionBalance(c, s.catalogue, cv)) return inputErrorEnding(s);
  // A question asked by the parse may have scrolled the text area; the row
  // of the TO line has moved up with it.
  run.currentRow -= static_cast<int>(c.screen().scrollCount() - scrollsAtTheToLine);
  finishTargetText(c, cv, run.currentRow);
  s.result = cleanResult(cv.quantity, cv.currencyFlag);
  showResult(c, s.result, cv, run.mode == OutputMode::Verbose, run.answerText);

  run.cycleCompletedMark = true;
  s.result.exactFlag = false;
  run.savedPreviousInput = cv.previousInput;
  return Step::CycleStart;
}

}  // namespace zx
