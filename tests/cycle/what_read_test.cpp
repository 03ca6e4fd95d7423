// The CONVERT WHAT? line: which meaning each kind of line takes, in order.
#include <gtest/gtest.h>

#include "cycle/cycle_support.h"
#include "cycle/to_line.h"
#include "cycle/what_read.h"

namespace zx {
namespace {

using test::ProgramRun;

// Types lines at the CONVERT WHAT? prompt and checks which meaning each one takes. Most tests run
// the whole program through ProgramRun: the first <Enter> accepts the default exchange rate, the
// following keys reach the prompt, and the test then reads the rows and the session state left
// behind. The number filter and the keyword classifiers are called directly, without a run. Some
// later tests first complete a conversion, because recall and the recall hints depend on an
// earlier cycle.
TEST(WhatLine, FilterKeepsNumberCharactersBeforeTheFirstBlank) {
  EXPECT_EQ(filterNumberPart("5x3 m"), "53 m");
  // With no blank in the line the filter runs to its end: the e of Celsius survives as an exponent
  // letter and the other letters go, leaving "20e".
  EXPECT_EQ(filterNumberPart("20Celsius"), "20e");
  EXPECT_EQ(filterNumberPart("_5 m_x"), "5 m_x");
  // The comma and the first $ go, but the $ after the blank stays, so currency names reach the
  // unit part whole.
  EXPECT_EQ(filterNumberPart("1,5$ US$"), "15 US$");
  EXPECT_EQ(filterNumberPart("{[(0123456789.dDeE^*/\\+-)]}?!x"), "{[(0123456789.dDeE^*/\\+-)]}?");
  EXPECT_EQ(filterNumberPart("12"), "12");
  EXPECT_EQ(filterNumberPart("ab"), "");
}

// Each line is typed at the first prompt; the row shown proves which way
// the line went.
TEST(WhatLine, EachKindOfLineTakesItsOwnWay) {
  struct Case {
    const char* line;
    const char* shown;
  };
  // Near neighbours differ in one detail. "5m" lacks the blank that separates number and unit;
  // "2-2 m" comes to 0, and "1e-400 m" is too small for a double, so both get the zero refusal;
  // "5x3 m" loses its x and becomes 53. The minus is refused for metres but accepted for F.
  const Case cases[] = {
      {"5m", "5m◄════  ◄════  ◄════ I N P U T   E R R O R ! ◄════  ◄════"},
      {"5 ", "5 ◄════  ◄════"},
      {"V ", "V ◄════  ◄════"},
      {"?miles", "?miles◄════"},
      {"20Celsius", "20Celsius◄════"},
      {"-40 m", "Negative sign not supported except concerning temperatures!"},
      {"2-2 m", "A numeric input, NOT 0, is required; integer &│ decimal number │ fraction,"},
      {"1e-400 m", "A numeric input, NOT 0, is required; integer &│ decimal number │ fraction,"},
      {"(5] m", "ERROR! ... Parentheses (), brackets[] or braces {} are not properly paired."},
      {"? miles per day", "DISTANCE PER TIME"},
      {"-40 F", "A TEMPERATURE of  "},
      {"20 DEGREES CELSIUS", "A TEMPERATURE of  "},
      {"?", "Page 1 of 3.  VALID UNITS (A - G)"},
      {"? 1", "DESCRIPTION OF PROGRAM, Page 1 of 1:-"},
      {"?E", "The SELECTED Exchange Rate was: 1 US_$ = 1.34400"},
      {"5x3 m", "53 Metres"},
      {"_5 m", "5 Metres"},
      {"5 cc", "5 CentiMetres^3"},
      {"5 ccs", "5 CentiMetres^3"},
      {"1 CCS", "1 CentiMetre^3"},
      {"3.8 KILO_GRAMS PER FOOT^2", "3.8 KiloGrams PER Feet^2"},
      {"3 FOOBARS", "Undefined prefix OR unit within last input ` ...OOBAR... '"},
  };
  for (const auto& c : cases) {
    // Each line gets a fresh run, so no mode or earlier input carries over from the line before.
    ProgramRun run(std::string("<Enter>") + c.line + "<Enter>");
    // findRow gives 0 when no row holds the text, so a result above 0 means it is on the screen.
    EXPECT_GT(run.findRow(c.shown), 0) << c.line << "\n" << run.text();
  }
}

TEST(WhatLine, InputErrorHelpAsAWholeScreen) {
  ProgramRun run("<Enter>5m<Enter>");
  EXPECT_EQ(test::screenWithColours(run.t.screen),
            test::fixture("cycle/fixtures/input_error_help.txt", test::screenWithColours(run.t.screen)));
}

TEST(WhatLine, KeywordsNeedTheirExactFormAtThisPrompt) {
  // "V" switches to Verbose; "V " (with a blank) is refused as input.
  ProgramRun verbose("<Enter>v<Enter>");
  EXPECT_EQ(verbose.session.run.mode, OutputMode::Verbose);
  // Mode Brief after "V " shows that the trailing blank kept the keyword from taking effect.
  ProgramRun blank("<Enter>V <Enter>");
  EXPECT_EQ(blank.session.run.mode, OutputMode::Brief);
}

// Every form of every keyword at the two prompts, in both cases where case
// is ignored, and lines that are none, however close.
TEST(WhatLine, EachPromptKnowsEveryFormOfItsKeywords) {
  const char* const whatKeywords[] = {"'",      "V",      "v",     "B",      "b",   "X",  "r",     "A", "ANS",
                                      "Answer", "RESULT", "CL",    "cs",     "Cls", "?E", "? e",   "?", "?1",
                                      "? 6",    "HELP",   "help2", "Help 2", "\\",  "/x", "\\ 5 m"};
  for (const char* line : whatKeywords) EXPECT_TRUE(isWhatKeyword(line)) << line;
  // Help pages run from 1 to 6, which rules out "? 7" and "?11". The empty line is no keyword
  // here, although the TO prompt below counts it as one.
  const char* const whatOthers[] = {"",      "VV",  "ANSWERS", "xx",    "5 m", "? 7",      "?E ",
                                    "HELP3", "?11", "HELPS 2", "CLS 5", "w",   "hectares", "62 miles per hour"};
  for (const char* line : whatOthers) EXPECT_FALSE(isWhatKeyword(line)) << line;

  // The two prompts differ: "X" is a keyword at WHAT but a target here, while "=" is a keyword
  // here. A leading digit or sign decides the kind before any unit is considered.
  const struct {
    const char* field;
    ToLineKind kind;
  } toLines[] = {
      {"5 m", ToLineKind::NumericPrefix}, {"0", ToLineKind::NumericPrefix},
      {"+m", ToLineKind::Sign},           {"-", ToLineKind::Sign},
      {"?E", ToLineKind::Keyword},        {"? E", ToLineKind::Keyword},
      {"b", ToLineKind::Keyword},         {"V", ToLineKind::Keyword},
      {"cls", ToLineKind::Keyword},       {"?", ToLineKind::Keyword},
      {"? 3", ToLineKind::Keyword},       {"help 2", ToLineKind::Keyword},
      {"", ToLineKind::Keyword},          {"=", ToLineKind::Keyword},
      {"'", ToLineKind::Keyword},         {"watts", ToLineKind::Target},
      {"X", ToLineKind::Target},          {"Help 3", ToLineKind::Target},
      {"CLS2", ToLineKind::Target},       {"km per hour", ToLineKind::Target},
  };
  for (const auto& t : toLines) EXPECT_EQ(toLineKind(t.field), t.kind) << t.field;
}

TEST(WhatLine, NegativeSignRefusalKeepsThePreviousLine) {
  // The final ' recalls the last WHAT line; it must bring back 5 Metres, not the refused -3 m.
  ProgramRun run("<Enter>5 m<Enter>ft<Enter>-3 m<Enter>'<Enter>");
  int shown = run.findRow("            5 Metres");
  EXPECT_GT(shown, 0) << run.text();
  EXPECT_EQ(run.session.conversion.previousInput, "5 Metres");
}

TEST(WhatLine, ScreenClearKeepsTheStatusBar) {
  ProgramRun run("<Enter>5 m<Enter>ft<Enter>CLS<Enter>");
  EXPECT_EQ(run.row(1), "┌CONVERT WHAT? ┐");
  // A cycle was completed before CLS, so the bar offers the recall hints in place of the help page
  // numbers.
  EXPECT_EQ(run.row(25), "B│V│?#│n [MetricPrefix]UNIT [PER [MetPrefix]UNIT]║Last WHAT? '│Ans x║EXIT / ◄──┘");
}

}  // namespace
}  // namespace zx
