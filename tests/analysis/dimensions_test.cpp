// The dimension check, the agreement of the target text with the value, and
// the dimensionality report, as values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/dimensions.h"
#include "analysis/unit_parser.h"
#include "catalogue/catalogue.h"
#include "numbers/number_text.h"
#include "support/test_support.h"

namespace zx {
namespace {

using test::defaultCatalogue;

// Parses a WHAT and a TO specification after the number part "5 ".
ConversionState converted(const char* what, const char* to) {
  test::AnsweringQuestions q;
  ConversionState s;
  // The number part is not parsed here, so its value and its text are set by hand and must agree.
  s.quantity = 5;
  s.numberPartText = "5 ";
  // Both sides go into one state, the WHAT side first, so that dimensionBalance ends as the
  // difference between them. EXPECT is used because a failing ASSERT returns no value and so
  // cannot stand in a function that gives one back.
  EXPECT_EQ(parseInto(defaultCatalogue(), q, s, what, ParseSide::What), std::nullopt) << what;
  EXPECT_EQ(parseInto(defaultCatalogue(), q, s, to, ParseSide::To), std::nullopt) << to;
  return s;
}

TEST(CheckDimensionBalance, OneLinePerDifferingDimension) {
  const ConversionState s = converted("METRES", "SECONDS");
  Refused refusal = checkDimensionBalance(defaultCatalogue(), s.dimensionBalance);
  ASSERT_TRUE(refusal.has_value());
  EXPECT_EQ(refusal->kind, RefusalKind::DimensionMismatch);
  // The 17 blanks are a fixed tail, not a filling up to some column: the two lines come to 51 and
  // 47 characters.
  EXPECT_EQ(refusal->lines, (std::vector<Text>{"DISTANCE Dimension incompatibility" + std::string(17, ' '),
                                               "TIME Dimension incompatibility" + std::string(17, ' ')}));
}

TEST(CheckDimensionBalance, SignAndSizeDoNotMatterAndZeroPasses) {
  // The last of the seven exponents is the currency's; neither the sign nor the size of its -3
  // shows in the line.
  Refused refusal = checkDimensionBalance(defaultCatalogue(), {0, 0, 0, 0, 0, 0, -3});
  ASSERT_TRUE(refusal.has_value());
  EXPECT_EQ(refusal->lines, std::vector<Text>{"CURRENCY Dimension incompatibility" + std::string(17, ' ')});
  // Distance and time cancel: an hour and a second differ in size, which the balance does not
  // hold.
  EXPECT_EQ(
      checkDimensionBalance(defaultCatalogue(), converted("METRES PER SECOND", "METRES PER HOUR").dimensionBalance),
      std::nullopt);
}

// One run of finishTargetText: four values put into the state, then the unit text and the raw
// answer expected from it.
struct TargetCase {
  const char* toUnitText;
  double quantity;
  bool irregular;
  const char* pendingSuffix;
  const char* shown;
  const char* rawAnswer;
};

class FinishTargetText : public ::testing::TestWithParam<TargetCase> {};

TEST_P(FinishTargetText, AgreesAndMakesTheRawAnswer) {
  const TargetCase& c = GetParam();
  ConversionState s;
  s.toUnitText = c.toUnitText;
  s.quantity = c.quantity;
  s.irregularSpelling = c.irregular;
  s.pendingToSuffix = c.pendingSuffix;
  finishTargetText(s, numberText(s.quantity));
  EXPECT_EQ(s.toUnitText, c.shown);
  EXPECT_EQ(s.rawAnswerText, c.rawAnswer);
}

// Above 1 the pending ending is added, at 1 and below a final s is taken off, and both act on the
// unit ahead of ^ or PER. So 60 turns Metre PER Hour into Metres PER Hour, and 0.25 does the
// reverse. Metres at 2.5 does not get a second s.
INSTANTIATE_TEST_SUITE_P(
    Targets, FinishTargetText,
    ::testing::Values(
        TargetCase{"KiloMetres", 0.5, false, "", "KiloMetre", ".5 KiloMetre"},
        TargetCase{"Metre", 1000, false, "s", "Metres", "1000 Metres"},
        TargetCase{"Metres", 1, false, "", "Metre", "1 Metre"}, TargetCase{"Metre", 1, false, "", "Metre", "1 Metre"},
        TargetCase{"Metres", 2.5, false, "s", "Metres", "2.5 Metres"},
        TargetCase{"Metre PER Hour", 60, false, "s", "Metres PER Hour", "60 Metres PER Hour"},
        TargetCase{"Metres PER Hour", 0.25, false, "", "Metre PER Hour", ".25 Metre PER Hour"},
        TargetCase{"Metre^2", 3, false, "s", "Metres^2", "3 Metres^2"},
        TargetCase{"KiloMetres^2 PER Hour", 0.5, false, "", "KiloMetre^2 PER Hour", ".5 KiloMetre^2 PER Hour"},
        // A spelling that carries its number is left alone.
        TargetCase{"Feet", 3, true, "", "Feet", "3 Feet"}, TargetCase{"Foot", 0.5, true, "", "Foot", ".5 Foot"},
        TargetCase{"Inches PER Second", 12, true, "", "Inches PER Second", "12 Inches PER Second"},
        // The currency alone keeps its catalogue spelling; inside a longer
        // text it keeps the ending it got.
        TargetCase{"OtherCurrency", 5, false, "s", "OtherCurrency", "5 OtherCurrency"},
        TargetCase{"OtherCurrency", 0.5, false, "", "OtherCurrency", ".5 OtherCurrency"},
        TargetCase{"OtherCurrency PER Metre", 5, false, "s", "OtherCurrencys PER Metre", "5 OtherCurrencys PER Metre"},
        // The word PER never takes the plural ending.
        TargetCase{"PER Hour", 18000, false, "s", "PER Hour", "18000 PER Hour"}));

TEST(FinishTargetText, PendingSuffixIsUsedUpOnlyWhereARuleApplies) {
  ConversionState s;
  s.toUnitText = "Metre";
  s.quantity = 1000;
  s.pendingToSuffix = "s";
  finishTargetText(s, numberText(s.quantity));
  EXPECT_EQ(s.pendingToSuffix, "");
  // A spelling that carries its number above 1: no rule applies anywhere.
  s.toUnitText = "Feet";
  s.quantity = 5;
  s.irregularSpelling = true;
  // Set anew because the first call emptied it; otherwise the check below could not tell a suffix
  // left alone from one used up.
  s.pendingToSuffix = "s";
  finishTargetText(s, numberText(s.quantity));
  EXPECT_EQ(s.pendingToSuffix, "s");
}

struct ReportCase {
  const char* query;
  // True in these cases where the respelt query differs from the typed one in more than letter
  // case: miles becomes Mile, while per second just becomes PER Second.
  bool echoes;
  const char* shownAs;  // previousInput afterwards
  // Positive exponents come before PER and negative ones after it, without their sign. In per
  // hour^-3 the two negatives make time to the third, so TIME^3 stands ahead of PER.
  std::vector<Text> items;
};

TEST(ReportDimensionality, AtTheWhatPrompt) {
  const std::vector<ReportCase> cases = {
      {"? miles per day", true, "? Mile PER Day", {"DISTANCE ", "PER ", "TIME "}},
      {"? watts", true, "? Watt", {"DISTANCE^2 ", "MASS ", "PER ", "TIME^3 "}},
      {"? per second", false, "? PER Second", {"PER ", "TIME "}},
      {"? metre per metre", false, "? Metre PER Metre", {}},
      {"? per metre^2 per hour^-3", true, "? PER Metre^2 Hour^-3", {"TIME^3 ", "PER ", "DISTANCE^2 "}},
      {"? km^2 second^-1", true, "? KiloMetre^2 Second^-1", {"DISTANCE^2 ", "PER ", "TIME "}},
      // No quantity to underflow: a unit far below a double is reported.
      {"? am^20", true, "? AttoMetre^20", {"DISTANCE^20 "}},
  };
  for (const ReportCase& c : cases) {
    test::AnsweringQuestions q;
    // A fresh state for each case, as the report rewrites previousInput and a query's dimensions
    // add to those already in the state.
    ConversionState s;
    s.numberPartText = "? ";
    s.previousInput = c.query;
    const DimensionalityReport report = reportDimensionality(defaultCatalogue(), q, s, c.query);
    EXPECT_EQ(report.refusal, std::nullopt) << c.query;
    EXPECT_EQ(report.echoesQuery, c.echoes) << c.query;
    EXPECT_EQ(s.previousInput, c.shownAs) << c.query;
    EXPECT_EQ(report.items, c.items) << c.query;
  }
}

TEST(ReportDimensionality, AtTheToPromptAddsTheWhatDimensions) {
  test::AnsweringQuestions q;
  ConversionState s;
  s.quantity = 5;
  s.numberPartText = "5 ";
  ASSERT_EQ(parseInto(defaultCatalogue(), q, s, "METRES", ParseSide::What), std::nullopt);
  // The query's dimensions join those of the WHAT side instead of being set against them as a
  // target's are: metres and second give DISTANCE and TIME with no PER between.
  EXPECT_EQ(reportDimensionality(defaultCatalogue(), q, s, "? second").items,
            (std::vector<Text>{"DISTANCE ", "TIME "}));
}

TEST(ReportDimensionality, ARefusedQueryReportsOnlyTheRefusal) {
  test::AnsweringQuestions q;
  ConversionState s;
  s.numberPartText = "? ";
  const DimensionalityReport report = reportDimensionality(defaultCatalogue(), q, s, "? foobar");
  // ASSERT ends the test here, since reading the lines of an empty refusal would be undefined.
  ASSERT_TRUE(report.refusal.has_value());
  EXPECT_EQ(report.refusal->lines,
            std::vector<Text>{"Undefined prefix OR unit within last input ` ...oobar... '" + std::string(10, ' ')});
  EXPECT_FALSE(report.echoesQuery);
  EXPECT_TRUE(report.items.empty());
}

}  // namespace
}  // namespace zx
