// Whole conversions typed at the two prompts, read back from the screen.
#include <gtest/gtest.h>

#include "cycle/cycle_support.h"

namespace zx {
namespace {

using test::ProgramRun;

// The rows from the TO echo to the end of the result block.
std::vector<std::string> resultBlock(const ProgramRun& run) {
  int result = run.findRow(" RESULT is:");
  std::vector<std::string> rows;
  if (result == 0) return rows;
  for (int r = result - 1; r <= result + 2; ++r) rows.push_back(run.row(r));
  return rows;
}

TEST(Conversion, TheHelpSamples) {
  struct Case {
    const char* keys;
    std::vector<std::string> block;
  };
  const Case cases[] = {
      {"8000 btu per hour<Enter>watts<Enter>",
       {"Watts", " RESULT is:  2,344.577 777 777 78   Watts;",
        "        or:  2.344 578 E+3  Watts,  (Single Precision);",
        "         x:  2344.57777777778 Watts,  (RAW answer!)."}},
      {"10 atmospheres<Enter>poundforce per foot^2<Enter>",
       {"PoundForces PER Feet^2", " RESULT is:   21,162.166 236 739 4   PoundForces PER Feet^2;",
        "        or:  2.116 217 E+4  PoundForces PER Feet^2,  (Single Precision);",
        "         x:  21162.1662367394 PoundForces PER Feet^2,  (RAW answer!)."}},
      {"62 MILES PER HOUR<Enter>km per hour<Enter>",
       {"KiloMetres PER Hour", " RESULT is:  99.779 328   KiloMetres PER Hour;",
        "        or:  9.977 933 E+1  KiloMetres PER Hour,  (Single Precision);",
        "         x:  99.779328 KiloMetres PER Hour,  (RAW answer!)."}},
  };
  for (const auto& c : cases) {
    ProgramRun run(std::string("<Enter>") + c.keys);
    EXPECT_EQ(resultBlock(run), c.block) << c.keys << "\n" << run.text();
  }
}

// Whole conversions whose result line shows the value itself: closing nines
// rounded, values below 1 in full, the number part read before the first
// blank only, money rounded on the double's value, the long prefix Micro.
TEST(Conversion, TheResultLineShowsTheValue) {
  const std::string exact = ", (±Absolutely or effectively so);";
  struct Case {
    const char* keys;
    std::string resultLine;
  };
  const Case cases[] = {
      {"0.1299 m<Enter>m<Enter>", " RESULT is:  0.129 9  Metre" + exact},
      {"0.0999 m<Enter>m<Enter>", " RESULT is:  0.099 9  Metre" + exact},
      {"1.0999 m<Enter>m<Enter>", " RESULT is:  1.1  Metres" + exact},
      {"7.1299999999999 m<Enter>m<Enter>", " RESULT is:  7.13  Metres" + exact},
      {"5 um<Enter>m<Enter>", " RESULT is:  0.000 005  Metre" + exact},
      {"0.000001234 m<Enter>m<Enter>", " RESULT is:  0.000 001 234   Metre;"},
      {"2 12Faraday<Enter>coulomb<Enter>", " RESULT is:   192,974. Coulombs" + exact},
      {"1 12CarbonFaraday<Enter>Carbon12Faraday<Enter>", " RESULT is:  1. Carbon12Faraday" + exact},
      {"2D FT^2<Enter>in^2<Enter>", " RESULT is:   288. Inches^2" + exact},
      {"5.12345 $<Enter>$<Enter>", " RESULT is:  5.123 5   UsDollars;"},
      {"7.72345 $<Enter>$<Enter>", " RESULT is:  7.723 5   UsDollars;"},
      {"0.03125 $<Enter>$<Enter>", " RESULT is:  0.031 2   UsDollar;"},
      {"5.1234 $<Enter>$<Enter>", " RESULT is:  5.123 4  UsDollars" + exact},
      {"5 MicroMetres<Enter>m<Enter>", " RESULT is:  0.000 005  Metre" + exact},
      {"5 MICRO_SECONDS<Enter>sec<Enter>", " RESULT is:  0.000 005  Second" + exact},
      // A lower-case exponent letter with a sign.
      {"2.5d-2 m<Enter>m<Enter>", " RESULT is:  0.025  Metre" + exact},
      // Units whose abbreviations end in K are no temperatures.
      {"2 wk<Enter>days<Enter>", " RESULT is:  14. Days" + exact},
      {"2 pk<Enter>pk<Enter>", " RESULT is:  2. Pecks" + exact},
      // HZ spells Hertz, which takes no plural ending.
      {"0.5 radian per millisecond<Enter>hz<Enter>", " RESULT is:  79.577 462 771 275 6   Hertz;"},
  };
  for (const auto& c : cases) {
    ProgramRun run(std::string("<Enter>") + c.keys);
    const int result = run.findRow(" RESULT is:");
    ASSERT_GT(result, 0) << c.keys << "\n" << run.text();
    EXPECT_EQ(run.row(result), c.resultLine) << c.keys << "\n" << run.text();
  }
}

// Brackets of different kinds that cross are unpaired: the message, then
// the zero-quantity refusal, and no result.
TEST(Conversion, CrossedBracketsAreUnpaired) {
  for (const char* line : {"[2+(3] m", "[2*(3] m", "[(3] m", "[2*(3]+4) m"}) {
    ProgramRun run(std::string("<Enter>") + line + "<Enter>");
    const int error = run.findRow("ERROR! ... Parentheses (), brackets[] or braces {} are not properly paired.");
    ASSERT_GT(error, 0) << line << "\n" << run.text();
    EXPECT_EQ(run.row(error + 1), "A numeric input, NOT 0, is required; integer &│ decimal number │ fraction,");
    EXPECT_EQ(run.findRow(" CONVERT TO?"), 0) << line;
  }
}

TEST(Conversion, TheTargetAgreesWithTheValue) {
  struct Case {
    const char* keys;
    const char* target;
  };
  const Case cases[] = {
      {"1 ft<Enter>inches<Enter>", "Inches"},
      {"12 inches<Enter>feet<Enter>", "Foot"},
      {"500 m<Enter>kilometres<Enter>", "KiloMetre"},
      {"2 km<Enter>metre<Enter>", "Metres"},
  };
  for (const auto& c : cases) {
    ProgramRun run(std::string("<Enter>") + c.keys);
    ASSERT_EQ(resultBlock(run).size(), 4u) << c.keys << "\n" << run.text();
    EXPECT_EQ(resultBlock(run)[0], c.target) << c.keys;
  }
}

// The FARADAY question fills its row; asked on row 24 it scrolls the text
// area, and the echo still replaces the typed TO line, which has moved up.
TEST(Conversion, TheEchoReplacesTheTypedToLineAfterAQuestionScrolled) {
  ProgramRun run("<Enter>5 m<Enter>ft<Enter>5 coulomb<Enter>faraday<Enter>c");
  const int echo = run.findRow("ChemicalFaraday");
  ASSERT_GT(echo, 0) << run.text();
  EXPECT_EQ(run.row(echo - 1), " CONVERT TO?") << run.text();
  EXPECT_EQ(run.row(echo - 2), "5 Coulombs");
  EXPECT_EQ(run.row(echo + 1), " RESULT is:  5.181 578 039 228 69 D-05  ChemicalFaraday;");
  EXPECT_EQ(run.findRow("faraday"), 0) << run.text();
}

TEST(Conversion, AMismatchNamesEachDifferingDimension) {
  ProgramRun run("<Enter>5 METRES<Enter>SECONDS<Enter>");
  int distance = run.findRow("DISTANCE Dimension incompatibility");
  ASSERT_GT(distance, 0) << run.text();
  EXPECT_EQ(run.row(distance), "DISTANCE Dimension incompatibility");
  EXPECT_EQ(run.row(distance + 1), "TIME Dimension incompatibility");
  EXPECT_EQ(run.findRow(" RESULT is:"), 0);
}

TEST(Conversion, AQueryAtEachPrompt) {
  ProgramRun what("<Enter>? watts<Enter>");
  EXPECT_GT(what.findRow("DISTANCE^2 MASS PER TIME^3"), 0) << what.text();
  ProgramRun to("<Enter>5 miles<Enter>? hours<Enter>");
  EXPECT_GT(to.findRow("DISTANCE TIME"), 0) << to.text();
}

TEST(Conversion, ReuseKeysAcrossTwoCycles) {
  // "'" then Enter converts the previous WHAT line again.
  ProgramRun again("<Enter>2 km<Enter>m<Enter>'<Enter><Enter>cm<Enter>");
  EXPECT_GT(again.findRow(" RESULT is:   200,000."), 0) << again.text();
  // X then Enter converts the raw answer, X then "=" the cleaned answer.
  ProgramRun raw("<Enter>1 mile<Enter>km<Enter>X<Enter><Enter>m<Enter>");
  EXPECT_GT(raw.findRow(" RESULT is:  1,609.344"), 0) << raw.text();
  ProgramRun clean("<Enter>1 mile<Enter>km<Enter>X<Enter>=<Enter>m<Enter>");
  EXPECT_GT(clean.findRow(" RESULT is:  1,609.344"), 0) << clean.text();
  // "=" reuses a recalled line beginning with 0 with its first two
  // characters made "0.": 05 Metres becomes 0. Metres, a zero quantity.
  ProgramRun zero("<Enter>05 m<Enter>cm<Enter>'<Enter>=<Enter>");
  EXPECT_EQ(zero.session.run.recalledText, "0. Metres");
  const int reused = zero.findRow("0. Metres");
  ASSERT_GT(reused, 0) << zero.text();
  EXPECT_EQ(zero.row(reused + 1), "A numeric input, NOT 0, is required; integer &│ decimal number │ fraction,");
  ProgramRun point("<Enter>0.5 m<Enter>cm<Enter>'<Enter>=<Enter>cm<Enter>");
  EXPECT_EQ(point.session.run.recalledText, "0.5 Metre");
  EXPECT_GT(point.findRow(" RESULT is:  50. CentiMetres"), 0) << point.text();
  // An empty TO line reuses the previous target.
  ProgramRun target("<Enter>1 mile<Enter>km<Enter>3 miles<Enter><Enter>");
  EXPECT_EQ(target.session.conversion.toUnitText, "KiloMetres");
}

TEST(Conversion, HelpAtTheToPromptComesBackWithTheWhatLine) {
  ProgramRun run("<Enter>5 m<Enter>?3<Enter>x");
  int prompt = run.findRow(" CONVERT TO?");
  ASSERT_GT(prompt, 0) << run.text();
  // The WHAT line is printed again over the start of the page's last row.
  EXPECT_EQ(run.row(prompt - 1).rfind("5 Metres", 0), 0u);
  EXPECT_EQ(run.row(25), "B│V│?[1│2│3│4│5]│[MetricPrefix]UNIT [PER [MetPrefix]UNIT]║Last TO? '║EXIT / ◄──┘");
}

// What the TO prompt's keywords leave above the next TO prompt.
TEST(Conversion, ASignAtTheToPromptIsRefused) {
  for (const char* target : {"+m", "-m"}) {
    ProgramRun run(std::string("<Enter>5 m<Enter>") + target + "<Enter>");
    const int refusal = run.findRow("A sign prefix is not allowed.");
    ASSERT_GT(refusal, 0) << target << "\n" << run.text();
    EXPECT_EQ(run.row(refusal - 1), target);
    EXPECT_EQ(run.row(refusal + 1), " CONVERT TO?");
    EXPECT_EQ(run.findRow(" RESULT is:"), 0) << target;
  }
}

TEST(Conversion, KeywordsAtTheToPromptKeepWhatTheyShow) {
  struct Case {
    const char* keys;
    const char* anchor;             // the first row starting so
    std::vector<std::string> from;  // that row and the rows below it
  };
  const Case cases[] = {
      // The rate reminder stays whole, followed by the one-line prompt.
      {"5 m<Enter>?E<Enter>",
       "?E",
       {"?E", "Exchange rate:   1 CAN_$ = 0.74405", " US_$ (In this program, at this time).", " CONVERT TO?", ""}},
      {"5 m<Enter>? e<Enter>",
       "? e",
       {"? e", "Exchange rate:   1 CAN_$ = 0.74405", " US_$ (In this program, at this time).", " CONVERT TO?", ""}},
      // After the last page of the definitions the WHAT line follows the
      // page's prompt directly (no empty line, so no scroll): the page's
      // last lines stay where they were.
      {"5 m<Enter>?5<Enter>x",
       "        produce between",
       {"        produce between these conductors a force equal to 2 x 10^-7 newton", "", "5 Metres", " CONVERT TO?",
        ""}},
  };
  for (const Case& c : cases) {
    ProgramRun run(std::string("<Enter>") + c.keys);
    const int anchor = run.findRow(c.anchor);
    ASSERT_GT(anchor, 0) << c.keys << "\n" << run.text();
    std::vector<std::string> rows;
    for (int r = anchor; r < anchor + static_cast<int>(c.from.size()); ++r) rows.push_back(run.row(r));
    EXPECT_EQ(rows, c.from) << c.keys << "\n" << run.text();
    EXPECT_EQ(run.t.console.cursorRow(), anchor + static_cast<int>(c.from.size()) - 1) << c.keys;
  }
}

TEST(Conversion, ExitWordsAtTheToPrompt) {
  EXPECT_TRUE(ProgramRun("<Enter>5 m<Enter>END<Enter>").finished);
  EXPECT_TRUE(ProgramRun("<Enter>5 m<Enter>EXIT<Enter>").finished);
  EXPECT_TRUE(ProgramRun("<Enter>5 m<Enter>\\x<Enter>").finished);
  // Lower case is a unit name, not an exit word.
  EXPECT_FALSE(ProgramRun("<Enter>5 m<Enter>end<Enter>").finished);
}

}  // namespace
}  // namespace zx
