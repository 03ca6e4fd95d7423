// Start-up, the first prompt, the mode lines, the fault trap and the exit.
#include <gtest/gtest.h>

#include "cycle/cycle_support.h"

namespace zx {
namespace {

using test::ProgramRun;

TEST(StartUp, TitleRateDialogAndFirstPromptAsAWholeScreen) {
  ProgramRun run("<Enter>");
  EXPECT_FALSE(run.finished);
  EXPECT_EQ(test::screenWithColours(run.t.screen),
            test::fixture("cycle/fixtures/first_prompt.txt", test::screenWithColours(run.t.screen)));
  // The status bar of the first cycle, in blue on cyan.
  EXPECT_EQ(run.row(25), "B│V│?#│n [MetricPrefix]UNIT [PER [MetPrefix]UNIT]║? [1│2│3│4│5│6]║ EXIT = / ◄──┘");
  EXPECT_EQ(run.t.screen.cell(25, 1).fg, 1);
  EXPECT_EQ(run.t.screen.cell(25, 1).bg, 11);
  // The frame has no gap in its sides.
  for (int row = 2; row <= 4; ++row) {
    EXPECT_EQ(run.row(row).substr(0, 3), "║") << row;
    EXPECT_TRUE(run.row(row).ends_with("║")) << row;
    EXPECT_EQ(run.t.screen.rowText(row).size(), run.row(row).size()) << row;
  }
  // The title frame in yellow on blue, the help keys of the title in bright white.
  EXPECT_EQ(run.t.screen.cell(1, 1).fg, 14);
  EXPECT_EQ(run.t.screen.cell(7, 14).fg, 15);
  // The WHAT line is typed on the row of the loading notice.
  int prompt = run.findRow("┌CONVERT WHAT? ┐");
  ASSERT_GT(prompt, 0);
  EXPECT_EQ(run.t.screen.cursor.row, prompt + 1);
  EXPECT_EQ(run.t.screen.cursor.column, 1);
}

TEST(StartUp, ExitInTheRateDialogShowsTheClosingScreen) {
  for (const char* key : {"/<Enter>", "\\<Enter>"}) {
    ProgramRun run(key);
    EXPECT_TRUE(run.finished) << key;
    EXPECT_EQ(run.row(1).rfind("╔══", 0), 0u) << key;
  }
}

TEST(Cycle, ExitAtTheWhatPromptEndsTheRunBehindTheClosingScreen) {
  ProgramRun run("<Enter>/anything<Enter>");
  EXPECT_TRUE(run.finished);
  EXPECT_NE(run.row(1).find(" ZEPHALUX (v 4.02) "), std::string::npos);
  EXPECT_EQ(run.findRow("┌CONVERT WHAT?"), 0);
}

TEST(Cycle, BriefAndVerbosePromptLines) {
  ProgramRun run("<Enter>V<Enter>");
  int note = run.findRow("NOTE:-  1 US_$ = ");
  ASSERT_GT(note, 0);
  // The rate note covers the start of the Verbose rule line.
  EXPECT_EQ(run.row(note).substr(0, 24), "NOTE:-  1 US_$ = 1.34400");
  EXPECT_TRUE(run.row(note).ends_with("─Verbose mode:"));
  EXPECT_EQ(run.row(note + 1), " Canadian│Other_Currency in this program, at this time.");
  EXPECT_EQ(run.row(note + 2), "Brief│Verbose│?│NUMBER [MetricPrefix]UNIT [PER [MetricPrefix]UNIT]");
  EXPECT_EQ(run.row(note + 3), "┌CONVERT WHAT? ┬►       ?3┘         ?2┘         ?3┘         ?2┘");
  EXPECT_EQ(run.row(note + 4), " INPUT, as above; or type ? [1│2│3│4│5│6]; or type  / ◄──┘ to EXIT.");
  EXPECT_EQ(run.t.screen.cursor.row, note + 5);
}

TEST(FaultTrap, AFaultRestartsTheCycleWithModeAndTextsKept) {
  ProgramRun run("<Enter>V<Enter>5/0 m<Enter>x");
  int trap = run.findRow("OVERFLOW or DIVIDE BY ZERO or SIMILAR SYSTEM ERROR DETECTED;");
  ASSERT_GT(trap, 0);
  EXPECT_EQ(run.row(trap + 1), "Please, press any key to restart");
  EXPECT_EQ(run.session.run.mode, OutputMode::Verbose);
  // After the key a new cycle starts with the Verbose prompt lines; the
  // cycle was not completed, so the hint line has no recall hints.
  int hint = 0;
  for (int r = trap + 2; r <= kTextRows && hint == 0; ++r) {
    if (run.row(r).rfind("Brief│Verbose│", 0) == 0) hint = r;
  }
  ASSERT_GT(hint, 0) << run.text();
  EXPECT_EQ(run.row(hint), "Brief│Verbose│?│NUMBER [MetricPrefix]UNIT [PER [MetricPrefix]UNIT]");
  EXPECT_EQ(run.row(hint - 2).substr(0, 24), "NOTE:-  1 US_$ = 1.34400");
}

// A fault in the TO stage once the screen is full leaves the trap's lines
// on rows 22 and 23; the next cycle skips row 24 by scrolling, so its mode
// line stands below an empty row, not on the status bar's row.
TEST(FaultTrap, TheRowSkippedAfterATrapAtTheBottomScrolls) {
  std::string keys = "<Enter>V<Enter>";
  for (int i = 0; i < 4; ++i) keys += "5 m<Enter>ft<Enter>";
  ProgramRun run(keys + "1D300 m<Enter>am<Enter>x");
  const int please = run.findRow("Please, press any key to restart");
  ASSERT_GT(please, 0) << run.text();
  EXPECT_EQ(run.row(please + 1), "") << run.text();
  EXPECT_EQ(run.row(please + 2).substr(0, 24), "NOTE:-  1 US_$ = 1.34400") << run.text();
  EXPECT_TRUE(run.row(please + 2).ends_with("─Verbose mode:")) << run.text();
  EXPECT_EQ(run.row(please + 6), " INPUT, as above; or type ? [1│2│3│4│5│6]; or type  / ◄──┘ to EXIT.");
  EXPECT_EQ(run.t.screen.cursor.row, kTextRows);
  EXPECT_EQ(run.row(25), "B│V│?#│n [MetricPrefix]UNIT [PER [MetPrefix]UNIT]║? [1│2│3│4│5│6]║ EXIT = / ◄──┘");
}

TEST(FaultTrap, TheAnswersOfEarlierCyclesSurviveTheTrap) {
  ProgramRun run("<Enter>2 km<Enter>m<Enter>10^400 m<Enter>x");
  EXPECT_GT(run.findRow("OVERFLOW or DIVIDE BY ZERO or SIMILAR SYSTEM ERROR DETECTED;"), 0) << run.text();
  EXPECT_EQ(run.session.run.answerText, "2000. Metres");
  EXPECT_EQ(run.session.conversion.rawAnswerText, "2000 Metres");
  EXPECT_EQ(run.session.conversion.toUnitText, "Metres");
  EXPECT_EQ(run.session.run.savedPreviousInput, "2 KiloMetres");
}

TEST(FaultTrap, ReuseRightAfterAScreenClearFallsIntoTheTrap) {
  ProgramRun run("<Enter>cls<Enter><Enter>");
  EXPECT_EQ(run.row(2), "OVERFLOW or DIVIDE BY ZERO or SIMILAR SYSTEM ERROR DETECTED;");
}

}  // namespace
}  // namespace zx
