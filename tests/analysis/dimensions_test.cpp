// The dimension check, the agreement of the target text with the value and
// its echo, and the dimensionality report, as the screen shows them.
#include <gtest/gtest.h>

#include <string>

#include "analysis/dimensions.h"
#include "analysis/unit_parser.h"
#include "catalogue/catalogue.h"
#include "catalogue/exchange_rate.h"
#include "support/test_support.h"

namespace zx {
namespace {

using test::defaultCatalogue;

// Fills rows 1 to `rows` with "#", so that every blank written shows.
void fillRows(test::TestConsole& t, int rows) {
  for (int r = 1; r <= rows; ++r) {
    t.console.locate(r, 1);
    t.console.print(std::string(80, '#'));
  }
}

std::string withFill(const std::string& written) { return written + std::string(80 - written.size(), '#'); }

TEST(CheckDimensionBalance, OneLinePerDifferingDimension) {
  test::TestConsole t;
  ConversionState s;
  s.quantity = 5;
  s.numberPartText = "5 ";
  ASSERT_EQ(parseUnitSpecification(t.console, defaultCatalogue(), s, "METRES", ParseSide::What), ParseOutcome::Parsed);
  ASSERT_EQ(parseUnitSpecification(t.console, defaultCatalogue(), s, "SECONDS", ParseSide::To), ParseOutcome::Parsed);
  fillRows(t, 3);
  t.console.locate(1, 1);
  EXPECT_FALSE(checkDimensionBalance(t.console, defaultCatalogue(), s));
  EXPECT_EQ(t.fullRow(1), withFill("DISTANCE Dimension incompatibility" + std::string(17, ' ')));
  EXPECT_EQ(t.fullRow(2), withFill("TIME Dimension incompatibility" + std::string(17, ' ')));
  EXPECT_EQ(t.fullRow(3), std::string(80, '#'));
}

TEST(CheckDimensionBalance, SignAndSizeDoNotMatterAndZeroPasses) {
  test::TestConsole t;
  ConversionState s;
  s.dimensionBalance = {0, 0, 0, 0, 0, 0, -3};
  EXPECT_FALSE(checkDimensionBalance(t.console, defaultCatalogue(), s));
  EXPECT_EQ(t.row(1), "CURRENCY Dimension incompatibility");
  EXPECT_EQ(t.row(2), "");

  test::TestConsole passes;
  ConversionState zero;
  zero.quantity = 5;
  zero.numberPartText = "5 ";
  ASSERT_EQ(parseUnitSpecification(passes.console, defaultCatalogue(), zero, "METRES PER SECOND", ParseSide::What),
            ParseOutcome::Parsed);
  ASSERT_EQ(parseUnitSpecification(passes.console, defaultCatalogue(), zero, "METRES PER HOUR", ParseSide::To),
            ParseOutcome::Parsed);
  EXPECT_TRUE(checkDimensionBalance(passes.console, defaultCatalogue(), zero));
  EXPECT_EQ(passes.row(1), "");
}

struct TargetCase {
  const char* toUnitText;
  double quantity;
  bool irregular;
  const char* pendingSuffix;
  const char* shown;
  const char* rawAnswer;
};

class FinishTargetText : public ::testing::TestWithParam<TargetCase> {};

TEST_P(FinishTargetText, AgreesEchoesAndMakesTheRawAnswer) {
  const TargetCase& c = GetParam();
  test::TestConsole t;
  // The typed TO line stands on row 5; the cursor is below it.
  t.console.locate(4, 1);
  t.console.print("previous output");
  t.console.print("kilometres     per     hour   typed long");
  int currentRow = t.console.cursorRow();
  ASSERT_EQ(currentRow, 6);

  ConversionState s;
  s.toUnitText = c.toUnitText;
  s.quantity = c.quantity;
  s.irregularSpelling = c.irregular;
  s.pendingToSuffix = c.pendingSuffix;
  finishTargetText(t.console, s, currentRow);

  EXPECT_EQ(s.toUnitText, c.shown);
  EXPECT_EQ(t.row(5), c.shown);
  EXPECT_EQ(t.row(4), "previous output");
  EXPECT_EQ(t.console.cursorRow(), 6);
  EXPECT_EQ(t.console.cursorColumn(), 1);
  EXPECT_EQ(s.rawAnswerText, c.rawAnswer);
  EXPECT_FALSE(s.irregularSpelling);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, FinishTargetText,
    ::testing::Values(
        TargetCase{"KiloMetres", 0.5, false, "", "KiloMetre", ".5 KiloMetre"},
        TargetCase{"Metre", 1000, false, "s", "Metres", "1000 Metres"},
        TargetCase{"Metres", 1, false, "", "Metre", "1 Metre"},
        TargetCase{"Metre", 1, false, "", "Metre", "1 Metre"},
        TargetCase{"Metres", 2.5, false, "s", "Metres", "2.5 Metres"},
        TargetCase{"Metre PER Hour", 60, false, "s", "Metres PER Hour", "60 Metres PER Hour"},
        TargetCase{"Metres PER Hour", 0.25, false, "", "Metre PER Hour", ".25 Metre PER Hour"},
        TargetCase{"Metre^2", 3, false, "s", "Metres^2", "3 Metres^2"},
        TargetCase{"KiloMetres^2 PER Hour", 0.5, false, "", "KiloMetre^2 PER Hour", ".5 KiloMetre^2 PER Hour"},
        // A spelling that carries its number is left alone.
        TargetCase{"Feet", 3, true, "", "Feet", "3 Feet"},
        TargetCase{"Foot", 0.5, true, "", "Foot", ".5 Foot"},
        TargetCase{"Inches PER Second", 12, true, "", "Inches PER Second", "12 Inches PER Second"},
        // The currency alone keeps its catalogue spelling; inside a longer
        // text it keeps the ending it got.
        TargetCase{"OtherCurrency", 5, false, "s", "OtherCurrency", "5 OtherCurrency"},
        TargetCase{"OtherCurrency", 0.5, false, "", "OtherCurrency", ".5 OtherCurrency"},
        TargetCase{"OtherCurrency PER Metre", 5, false, "s", "OtherCurrencys PER Metre",
                   "5 OtherCurrencys PER Metre"},
        // The word PER never takes the plural ending.
        TargetCase{"PER Hour", 18000, false, "s", "PER Hour", "18000 PER Hour"}));

TEST(FinishTargetText, PendingSuffixIsUsedUp) {
  test::TestConsole t;
  t.console.print("m");
  ConversionState s;
  s.toUnitText = "Metre";
  s.quantity = 1000;
  s.pendingToSuffix = "s";
  finishTargetText(t.console, s, t.console.cursorRow());
  EXPECT_EQ(s.pendingToSuffix, "");
}

struct ReportCase {
  const char* query;
  const char* inputLineAfterwards;
  const char* report;  // trailing blanks included
};

class ReportDimensionality : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ReportDimensionality, AtTheWhatPrompt) {
  const ReportCase& c = GetParam();
  test::TestConsole t;
  fillRows(t, 3);
  // The query as typed on row 1, the cursor below it.
  t.console.locate(1, 1);
  t.console.print(c.query + std::string(80 - std::string(c.query).size(), ' '));
  ConversionState s;
  s.numberPartText = "? ";
  s.previousInput = c.query;
  EXPECT_EQ(reportDimensionality(t.console, defaultCatalogue(), s, c.query), ParseOutcome::Parsed);
  EXPECT_EQ(t.row(1), c.inputLineAfterwards);
  EXPECT_EQ(t.fullRow(2), withFill(c.report));
  EXPECT_EQ(t.console.cursorRow(), 3);
  EXPECT_EQ(t.console.cursorColumn(), 1);
}

INSTANTIATE_TEST_SUITE_P(Queries, ReportDimensionality,
                         ::testing::Values(ReportCase{"? miles per day", "? Mile PER Day", "DISTANCE PER TIME "},
                                           ReportCase{"? watts", "? Watt", "DISTANCE^2 MASS PER TIME^3 "},
                                           ReportCase{"? per second", "? per second", "PER TIME "},
                                           ReportCase{"? metre per metre", "? metre per metre", ""},
                                           ReportCase{"? per metre^2 per hour^-3", "? PER Metre^2 Hour^-3",
                                                      "TIME^3 PER DISTANCE^2 "},
                                           ReportCase{"? km^2 second^-1", "? KiloMetre^2 Second^-1",
                                                      "DISTANCE^2 PER TIME "}));

TEST(ReportDimensionality, AtTheToPromptAddsTheWhatDimensions) {
  test::TestConsole t;
  ConversionState s;
  s.quantity = 5;
  s.numberPartText = "5 ";
  ASSERT_EQ(parseUnitSpecification(t.console, defaultCatalogue(), s, "METRES", ParseSide::What), ParseOutcome::Parsed);
  t.console.print("? second");
  EXPECT_EQ(reportDimensionality(t.console, defaultCatalogue(), s, "? second"), ParseOutcome::Parsed);
  EXPECT_EQ(t.row(2), "DISTANCE TIME");
}

TEST(ReportDimensionality, RefusedQueryPrintsOnlyTheParseMessage) {
  test::TestConsole t;
  t.console.print("? foobar");
  ConversionState s;
  s.numberPartText = "? ";
  EXPECT_EQ(reportDimensionality(t.console, defaultCatalogue(), s, "? foobar"), ParseOutcome::Refused);
  EXPECT_EQ(t.row(1), "? foobar");
  EXPECT_EQ(t.row(2), "Undefined prefix OR unit within last input ` ...oobar... '");
  EXPECT_EQ(t.row(3), "");
}

}  // namespace
}  // namespace zx
