// The spine of the run: start-up, the cycle's opening steps (mode line,
// status bar, WHAT prompt), the fault trap, the exit path and the run loop.
#include "cycle/steps.h"

#include "numbers/fault.h"
#include "cycle/rate_screens.h"
#include "cycle/run_state.h"
#include "cycle/title_screen.h"
#include "help/help.h"

namespace zx {

namespace {

constexpr std::string_view kStatusBarAfterCycle =
    "B│V│?#│n [MetricPrefix]UNIT [PER [MetPrefix]UNIT]║Last WHAT? '│Ans x║EXIT / ◄──┘"_cp;
constexpr std::string_view kStatusBarFirstCycle =
    "B│V│?#│n [MetricPrefix]UNIT [PER [MetPrefix]UNIT]║? [1│2│3│4│5│6]║ EXIT = / ◄──┘"_cp;
// The _cp literals hold one character per screen column, so size() is the width here, and a bar
// edited to any length but 80 stops the build.
static_assert(kStatusBarAfterCycle.size() == 80 && kStatusBarFirstCycle.size() == 80);

constexpr std::string_view kVerboseHintAfterCycle =
    "Brief│Verbose│?│NUMBER [MetricPrefix]UNIT [PER [MetricPrefix]UNIT]│LastWhat? '│x"_cp;
constexpr std::string_view kVerboseHintFirstCycle =
    "Brief│Verbose│?│NUMBER [MetricPrefix]UNIT [PER [MetricPrefix]UNIT]"_cp;
constexpr std::string_view kVerbosePromptLine = "┌CONVERT WHAT? ┬►       ?3┘         ?2┘         ?3┘         ?2┘"_cp;
constexpr std::string_view kVerboseInputLine = " INPUT, as above; or type ? [1│2│3│4│5│6]; or type  / ◄──┘ to EXIT."_cp;
constexpr std::string_view kBriefPrompt = "┌CONVERT WHAT? ┐"_cp;

}  // namespace

// The rate has to be known first because the catalogue is built from it. When askExchangeRate
// gives none, the run goes straight to the exit path and no catalogue is built.
Step startUp(Session& s) {
  Console& c = s.console;
  c.setColours(kNormalColours);
  c.clearScreen();
  showTitleScreen(c);
  std::optional<double> rate = askExchangeRate(c);
  if (!rate) return Step::ExitPath;
  s.run.exchangeRate = *rate;
  showLoadingNotice(c);
  s.catalogue = buildCatalogue(*rate);
  return Step::CycleStart;
}

// The fault trap and inputErrorEnding both lead back here, so a balance left by an abandoned cycle
// is dropped before the next one starts.
Step cycleStart(Session& s) {
  s.conversion.dimensionBalance = {};
  return Step::ModeStatus;
}

// Moves down one row only while no cycle has been completed; once the mark is set, the cursor
// stays on its row.
Step modeStatus(Session& s) {
  Console& c = s.console;
  c.locate(std::nullopt, std::nullopt, true);
  int r = c.cursorRow();
  if (!s.run.cycleCompletedMark) {
    if (r == kTextRows) {
      // Below row 24 lies the status bar: the row is skipped by scrolling
      // the text area, as a new line there does.
      const int column = c.cursorColumn();
      // Printing the empty line scrolls the text area but also moves the cursor, which is why the
      // column was saved first and is put back below.
      c.print("");
      c.locate(kTextRows, column, true, kBlockCursor);
    } else {
      // Above the last text row a plain move is enough: from row 5 the cursor goes to row 6 in the
      // same column.
      c.locate(r + 1, std::nullopt, true, kBlockCursor);
    }
  }
  return Step::ModeLine;
}

Step modeLine(Session& s) {
  Console& c = s.console;
  RunState& run = s.run;
  static const PreparedText kVerboseModeLine{repeatChar("─"_cp, 66) + "Verbose mode:", kNormalColours};
  static const PreparedText kBriefModeLine{repeatChar("─"_cp, 68) + "Brief mode:", kNormalColours};
  static const PreparedText kStatusBars[] = {{kStatusBarFirstCycle, kStatusBarColours},
                                             {kStatusBarAfterCycle, kStatusBarColours}};
  if (run.mode == OutputMode::Verbose) {
    c.print(kVerboseModeLine);
  } else {
    // Any mode other than Verbose becomes Brief, so the test further down splits the two cases
    // completely.
    run.mode = OutputMode::Brief;
    c.print(kBriefModeLine);
  }
  // The row must be read before the status bar is drawn, since that moves the cursor to the bottom
  // row.
  int r = c.cursorRow();
  c.locate(kRows, 1);
  c.setColours(kStatusBarColours);
  // Index 0 is the first-cycle bar, 1 the one offering the last entry and answer. Unlike print,
  // write adds no line end, which would scroll the text area.
  c.write(kStatusBars[run.cycleCompletedMark ? 1 : 0]);
  c.setColours(kNormalColours);
  c.locate(r - 1, 1, true, kBlockCursor);
  if (run.mode == OutputMode::Brief) return Step::BriefWhatPrompt;

  showRateNote(c, run.exchangeRate);
  c.print(run.cycleCompletedMark ? kVerboseHintAfterCycle : kVerboseHintFirstCycle);
  static const Text kPromptLine = withBlanks(kVerbosePromptLine, 17);
  c.print(kPromptLine);
  c.print(kVerboseInputLine);
  return Step::WhatRead;
}

Step briefWhatPrompt(Session& s) {
  static const PreparedText kPromptLine{withBlanks(kBriefPrompt, 64), kNormalColours};
  s.console.print(kPromptLine);
  return Step::WhatRead;
}

// Counts the failed input as a completed cycle, so the next pass leaves the cursor's row alone and
// shows the after-cycle status bar.
Step inputErrorEnding(Session& s) {
  s.run.cycleCompletedMark = true;
  return Step::CycleStart;
}

// Restarts the cycle, not the program: the exchange rate and catalogue from start-up are kept, and
// the completed mark stays as it was.
Step faultTrap(Session& s) {
  Console& c = s.console;
  c.print(kFaultLine);
  c.print("Please, press any key to restart");
  c.waitKey();
  return Step::CycleStart;
}

Step exitPath(Session& s) {
  s.console.clearScreen();
  showClosingScreen(s.console);
  return Step::Finished;
}

Step runStep(Session& s, Step step) {
  switch (step) {
    case Step::CycleStart: return cycleStart(s);
    case Step::ModeStatus: return modeStatus(s);
    case Step::ModeLine: return modeLine(s);
    case Step::BriefWhatPrompt: return briefWhatPrompt(s);
    case Step::WhatRead: return whatRead(s);
    case Step::ToStage: return toStage(s);
    case Step::BriefToPrompt: return briefToPrompt(s);
    case Step::ToRead: return toRead(s);
    case Step::ExitPath: return exitPath(s);
    case Step::Finished: return Step::Finished;
  }
  return Step::Finished;
}

// startUp runs before the loop is entered, so a Fault thrown there reaches the caller instead of
// the trap.
void runProgram(Session& s) { runCycles(s, startUp(s)); }

void runCycles(Session& s, Step first) {
  Step step = first;
  while (step != Step::Finished) {
    try {
      step = runStep(s, step);
    } catch (const Fault&) {
      // The step that threw returned nothing, so the trap chooses the next one. It runs outside
      // the try block: a Fault thrown here leaves the loop.
      step = faultTrap(s);
    }
  }
}

}  // namespace zx
