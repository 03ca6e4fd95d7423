// The unit-specification parser: terms, PER, powers and prefixes converting
// the quantity in place, the dimension balance, the display texts of both
// sides, and the two input errors.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "analysis/term_value.h"
#include "analysis/unit_parser.h"
#include "catalogue/catalogue.h"
#include "numbers/fault.h"
#include "support/test_support.h"

namespace zx {
namespace {

using test::defaultCatalogue;

// Factors as the catalogue holds them.
const double kMile = 6.21371192237333969617434184363e-4;
const double kHour = 2.77777777777777777777777777778e-4;

ConversionState whatState(const char* numberPart, double quantity) {
  ConversionState s;
  s.numberPartText = numberPart;
  s.quantity = quantity;
  return s;
}

void expectNear(double actual, double expected, const std::string& what) {
  EXPECT_NEAR(actual, expected, std::fabs(expected) * 1e-14) << what;
}

struct WhatCase {
  const char* numberPart;  // with its blank; its value is the starting quantity
  const char* spec;
  double quantity;
  DimensionVector balance;
  const char* shown;  // sourceUnitText afterwards
};

class ParsesWhat : public ::testing::TestWithParam<WhatCase> {};

TEST_P(ParsesWhat, QuantityBalanceAndTexts) {
  const WhatCase& c = GetParam();
  test::AnsweringQuestions q;
  ConversionState s = whatState(c.numberPart, std::stod(c.numberPart));
  ASSERT_EQ(parseInto(defaultCatalogue(), q, s, c.spec, ParseSide::What), std::nullopt) << c.spec;
  expectNear(s.quantity, c.quantity, c.spec);
  EXPECT_EQ(s.dimensionBalance, c.balance) << c.spec;
  EXPECT_EQ(s.sourceUnitText, c.shown) << c.spec;
  EXPECT_EQ(s.previousInput, std::string(c.numberPart) + c.shown) << c.spec;
}

INSTANTIATE_TEST_SUITE_P(
    Specifications, ParsesWhat,
    ::testing::Values(
        WhatCase{"62 ", "MILES PER HOUR", 62 / kMile* kHour, {1, 0, -1}, "Miles PER Hour"},
        // Blanks and case do not matter; the plural follows the number part.
        WhatCase{"5 ", "metre", 5, {1}, "Metres"}, WhatCase{"5 ", "   Metre    ", 5, {1}, "Metres"},
        WhatCase{"0.5 ", "METRES", 0.5, {1}, "Metre"},
        // Prefixes after a whole-word miss, in table order, several on one term.
        WhatCase{"5 ", "KILOMETRES", 5000, {1}, "KiloMetres"}, WhatCase{"5 ", "kilomegametre", 5e9, {1}, "MegaMetres"},
        WhatCase{"5 ", "MIM", 0.005, {1}, "MilliMetres"}, WhatCase{"5 ", "ESECOND", 5e18, {0, 0, 1}, "ExaSeconds"},
        WhatCase{"5 ", "MILE", 5 / kMile, {1}, "Miles"},
        // The long spellings are tried before the short ones: MICRO is not
        // mi (Milli) and CRO..., and a short form still works on its own.
        WhatCase{"5 ", "MicroMetres", 5e-6, {1}, "MicroMetres"},
        WhatCase{"5 ", "MICROSECONDS", 5e-6, {0, 0, 1}, "MicroSeconds"},
        WhatCase{"5 ", "UMETRE", 5e-6, {1}, "MicroMetres"},
        // Powers apply to the prefixed unit as a whole.
        WhatCase{"5 ", "METRE^2", 5, {2}, "Metres^2"}, WhatCase{"5 ", "KM^2", 5e6, {2}, "KiloMetres^2"},
        WhatCase{"5 ", "METRE^-2", 5, {-2}, "Metres^-2"}, WhatCase{"5 ", "PER METRE^2", 5, {-2}, "PER Metre^2"},
        WhatCase{"5 ", "PER METRE^-1", 5, {1}, "PER Metre^-1"}, WhatCase{"5 ", "METRE^2X", 5, {2}, "Metres^2X"},
        // A fractional power scales exactly; its exponents round to even.
        WhatCase{"5 ", "KM^1.5", 5 * std::pow(1000.0, 1.5), {2}, "KiloMetres^1.5"},
        WhatCase{"5 ", "METRE^0.5", 5, {0}, "Metres^0.5"}, WhatCase{"5 ", "METRE^2.5", 5, {2}, "Metres^2.5"},
        // PER, and several terms on one side.
        WhatCase{"5 ", "PER HOUR", 5 * kHour, {0, 0, -1}, "PER Hour"},
        WhatCase{"5 ", "per  Hour PER", 5 * kHour, {0, 0, -1}, "PER Hour"},
        WhatCase{"5 ", "MILE PER HOUR PER SECOND", 5 / kMile* kHour, {1, 0, -2}, "Miles PER Hour Second"},
        WhatCase{"5 ", "METRE SECOND", 5, {1, 0, 1}, "Metres Seconds"},
        WhatCase{"5 ", "KM PER HOUR^2", 5000 * kHour* kHour, {1, 0, -2}, "KiloMetres PER Hour^2"}));

TEST(ParsesWhat, EmptySpecificationChangesNothing) {
  for (const char* spec : {"", "    "}) {
    test::AnsweringQuestions q;
    ConversionState s = whatState("5 ", 5);
    s.previousInput = "5 m";
    s.sourceUnitText = "m";
    s.dimensionBalance[0] = 1;
    EXPECT_EQ(parseInto(defaultCatalogue(), q, s, spec, ParseSide::What), std::nullopt);
    EXPECT_EQ(s.quantity, 5);
    EXPECT_EQ(s.dimensionBalance, (DimensionVector{1}));
    EXPECT_EQ(s.previousInput, "5 m");
    EXPECT_EQ(s.sourceUnitText, "m");
  }
}

TEST(ParsesWhat, NumeratorStartsEmptyAtEveryParse) {
  test::AnsweringQuestions q;
  ConversionState s = whatState("5 ", 5);
  ASSERT_EQ(parseInto(defaultCatalogue(), q, s, "METRE", ParseSide::What), std::nullopt);
  s.numberPartText = "5 ";
  ASSERT_EQ(parseInto(defaultCatalogue(), q, s, "per hour", ParseSide::What), std::nullopt);
  EXPECT_EQ(s.previousInput, "5 PER Hour");
  EXPECT_EQ(s.sourceUnitText, "PER Hour");
}

// A term whose rest after a prefix names no unit is shown as far as it got:
// the prefix by its long spelling, then the rest of the word as typed with
// the ending of the side (a denominator term shows its prefix alone).
TEST(ParsesWhat, ShowsAPrefixedTermThatNamesNoUnitAsFarAsItGot) {
  const struct {
    const char* spec;
    const char* shown;
  } cases[] = {{"kiloxyz", "Kiloxyzs"}, {"n", "Nanos"}, {"m kilox", "Metres Kiloxs"}, {"per kiloq", "PER Kilo"}};
  for (const auto& c : cases) {
    test::AnsweringQuestions q;
    ConversionState s = whatState("5 ", 5);
    const Refused refusal = parseInto(defaultCatalogue(), q, s, c.spec, ParseSide::What);
    ASSERT_TRUE(refusal.has_value()) << c.spec;
    EXPECT_EQ(refusal->kind, RefusalKind::UndefinedUnit) << c.spec;
    EXPECT_EQ(s.sourceUnitText, c.shown) << c.spec;
    EXPECT_EQ(s.previousInput, std::string("5 ") + c.shown) << c.spec;
  }
}

// The number part is read once a conversion: each WHAT parse reads it
// afresh, and the TO parse after it goes by what the WHAT parse read.
TEST(ParsesWhat, ReadsTheNumberPartAfreshAndTheToSideKeepsIt) {
  test::AnsweringQuestions q;
  ConversionState s = whatState("5 ", 5);
  s.numberPartValue = 1;  // left from a conversion before
  ASSERT_EQ(parseInto(defaultCatalogue(), q, s, "METRE", ParseSide::What), std::nullopt);
  EXPECT_EQ(s.sourceUnitText, "Metres");
  EXPECT_EQ(s.numberPartValue, 5.0);
  s.numberPartText = "1 ";  // not read again by the TO side
  s.toUnitText = "inch";
  ASSERT_EQ(parseInto(defaultCatalogue(), q, s, "inch", ParseSide::To), std::nullopt);
  EXPECT_EQ(s.numberPartValue, 5.0);
  // A TO side with nothing read before it reads the number part itself.
  ConversionState fresh = whatState("5 ", 5);
  ASSERT_EQ(parseInto(defaultCatalogue(), q, fresh, "inch", ParseSide::To), std::nullopt);
  EXPECT_EQ(fresh.numberPartValue, 5.0);
  // A term that resolves no word reads nothing.
  ConversionState perOnly = whatState("5 ", 5);
  ASSERT_EQ(parseInto(defaultCatalogue(), q, perOnly, "PER", ParseSide::What), std::nullopt);
  EXPECT_EQ(perOnly.numberPartValue, std::nullopt);
}

struct ToCase {
  const char* numberPart;
  const char* what;
  const char* to;
  double quantity;
  const char* toText;
};

class ParsesTo : public ::testing::TestWithParam<ToCase> {};

TEST_P(ParsesTo, ContinuesTheConversionAndCancelsTheBalance) {
  const ToCase& c = GetParam();
  test::AnsweringQuestions q;
  ConversionState s = whatState(c.numberPart, std::stod(c.numberPart));
  ASSERT_EQ(parseInto(defaultCatalogue(), q, s, c.what, ParseSide::What), std::nullopt);
  s.toUnitText = c.to;
  ASSERT_EQ(parseInto(defaultCatalogue(), q, s, c.to, ParseSide::To), std::nullopt);
  expectNear(s.quantity, c.quantity, c.to);
  EXPECT_EQ(s.dimensionBalance, DimensionVector{}) << c.to;
  EXPECT_EQ(s.toUnitText, c.toText) << c.to;
}

INSTANTIATE_TEST_SUITE_P(
    Conversions, ParsesTo,
    ::testing::Values(ToCase{"62 ", "MILES PER HOUR", "KM PER HOUR", 99.779328, "KiloMetres PER Hour"},
                      ToCase{"5 ", "METRES PER SECOND", "metres per hour", 18000, "Metres PER Hour"},
                      ToCase{"5 ", "PER SECOND", "per hour", 18000, "PER Hour"},
                      ToCase{"5 ", "NEWTON METRE", "KILOGRAM METRE^2 PER SECOND^2", 5,
                             "KiloGrams Metres^2 PER Second^2"},
                      ToCase{"5 ", "KM^2", "METRE^2", 5e6, "Metres^2"}));

TEST(ParsesTo, TargetTextFollowsTheTerms) {
  test::AnsweringQuestions q;
  ConversionState s = whatState("5 ", 5);
  s.toUnitText = "left over";
  ASSERT_EQ(parseInto(defaultCatalogue(), q, s, "metre second per hour", ParseSide::To), std::nullopt);
  EXPECT_EQ(s.toUnitText, "Metres Seconds PER Hour");
}

TEST(ParsesWhat, FlagsOfEarlierTermsStaySet) {
  test::AnsweringQuestions q;
  ConversionState s = whatState("2 ", 2);
  s.irregularSpelling = true;
  s.currencyFlag = true;
  // Stokes is found as typed after its rewriting failed; the refused term
  // comes last.
  EXPECT_NE(parseInto(defaultCatalogue(), q, s, "newton stokes kilofoobar", ParseSide::What),
            std::nullopt);
  EXPECT_TRUE(s.irregularSpelling);
  EXPECT_TRUE(s.currencyFlag);
}

TEST(ParsesWhat, AmbiguousNamesAreAskedInTurnAndTheAnswersDecide) {
  const DimensionVector chargePerMagneticFlux{0, -1, 1, 0, 0, 2, 0};
  test::AnsweringQuestions q({"P", "c"});
  ConversionState s = whatState("5 ", 5);
  ASSERT_EQ(parseInto(defaultCatalogue(), q, s, "faraday per gamma", ParseSide::What), std::nullopt);
  EXPECT_EQ(q.asked, (std::vector<std::string>{"FARADAY", "GAMMA"}));
  EXPECT_EQ(s.sourceUnitText, "PhysicalFaradays PER MagneticGamma");
  EXPECT_EQ(s.dimensionBalance, chargePerMagneticFlux);
  EXPECT_EQ(q.remaining(), 0u);
}

TEST(ParsesWhat, ATermIsWorkedOutInQuadruplePrecisionOnEveryMachine) {
  // The quotient rounded once to a double is the double nearest the exact
  // product; one of 64 bits rounded again would be a step below it.
  const struct {
    const char* numberPart;
    const char* spec;
    double metres;
  } cases[] = {{"87 ", "YARDS", 79.5528}, {"87 ", "FATHOMS", 159.1056}};
  for (const auto& c : cases) {
    test::AnsweringQuestions q;
    ConversionState s = whatState(c.numberPart, std::stod(c.numberPart));
    ASSERT_EQ(parseInto(defaultCatalogue(), q, s, c.spec, ParseSide::What), std::nullopt);
    EXPECT_EQ(s.quantity, c.metres) << c.spec;
  }
}

TEST(ParsesWhat, ATermOfPowerOneOrMinusOneRoundsAsQuadruplePrecisionDoes) {
  // Quantities of every size, each divided by a unit's factor (the unit on
  // the WHAT side) or multiplied by it (PER the unit), rounded once to a
  // double from quadruple precision: the same bits, whichever way the
  // parser works them out.
  std::mt19937_64 random(24);
  std::vector<double> quantities;
  for (int i = 0; i < 120; ++i) {
    const double mantissa = 1 + static_cast<double>(random() >> 11) / 9007199254740992.0;
    quantities.push_back(std::ldexp(mantissa, static_cast<int>(random() % 161) - 80));
  }
  const UnitCatalogue& catalogue = defaultCatalogue();
  for (const char* name : {"Yard", "Fathom", "Mile", "Hour", "Acre", "Parsec", "Torr", "Degree", "Slug", "Calorie"}) {
    const double factor = catalogue.unit(*catalogue.findUnit(name)).factor;
    for (const double quantity : quantities) {
      for (const bool per : {false, true}) {
        test::AnsweringQuestions q;
        ConversionState s = whatState("2 ", quantity);
        const std::string spec = per ? std::string("PER ") + name : std::string(name);
        ASSERT_EQ(parseInto(catalogue, q, s, spec, ParseSide::What), std::nullopt) << spec;
        ASSERT_EQ(s.sourceUnitText.rfind(per ? std::string("PER ") + name : std::string(name), 0), 0u) << spec;
        const TermReal wide = per ? static_cast<TermReal>(quantity) * static_cast<TermReal>(factor)
                                  : static_cast<TermReal>(quantity) / static_cast<TermReal>(factor);
        EXPECT_EQ(test::bitsOf(s.quantity), test::bitsOf(static_cast<double>(wide))) << spec << " of " << quantity;
      }
    }
  }
}

TEST(ParsesWhat, APrefixIsShownByItsLongSpelling) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"km", "KiloMetre"},  {"KILOMETRE", "KiloMetre"}, {"em", "ExaMetre"},   {"pem", "PetaMetre"},
      {"mim", "MilliMetre"}, {"mam", "MegaMetre"},      {"um", "MicroMetre"}, {"dam", "DecaMetre"},
      {"dm", "DeciMetre"},  {"ug", "MicroGram"},        {"Exametre", "ExaMetre"}};
  for (const auto& [spec, shown] : cases) {
    test::AnsweringQuestions q;
    ConversionState s = whatState("1 ", 1);
    ASSERT_EQ(parseInto(defaultCatalogue(), q, s, spec, ParseSide::What), std::nullopt) << spec;
    EXPECT_EQ(s.sourceUnitText, shown) << spec;
  }
}

TEST(ParsesWhat, KeepsWhatItFoundAndTheFlagsItsWordsRaised) {
  test::AnsweringQuestions q;
  ConversionState s = whatState("2 ", 2);
  s.toUnitText = "Feet";  // the target kept from the cycle before
  EXPECT_EQ(parseInto(defaultCatalogue(), q, s, "feet per US_$", ParseSide::What), std::nullopt);
  EXPECT_EQ(s.sourceUnitText, "Feet PER UsDollar");
  EXPECT_EQ(s.previousInput, "2 Feet PER UsDollar");
  EXPECT_EQ(s.dimensionBalance, (DimensionVector{1, 0, 0, 0, 0, 0, -1}));
  EXPECT_TRUE(s.currencyFlag);
  EXPECT_TRUE(s.irregularSpelling);
  // The kept target agrees with the quantity term by term: 2 feet are
  // 0.6096 metres, not more than one.
  EXPECT_EQ(s.toUnitText, "Foot");
}

TEST(ParsesWhat, AFaultKeepsWhatTheTermsBeforeItMade) {
  test::AnsweringQuestions q;
  ConversionState s = whatState("2 ", 2);
  s.previousInput = "2 m m^40000";
  EXPECT_THROW(static_cast<void>(parseInto(defaultCatalogue(), q, s, "m m^40000", ParseSide::What)), Fault);
  // The line as shown so far is what the reuse of the line offers next.
  EXPECT_EQ(s.previousInput, "2 Metres Metres^40000");
}

struct ErrorCase {
  const char* numberPart;
  const char* spec;
  RefusalKind kind;
  const char* message;  // the whole line, trailing blanks included
};

class Refuses : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(Refuses, WithTheMessage) {
  const ErrorCase& c = GetParam();
  test::AnsweringQuestions q;
  ConversionState s = whatState(c.numberPart, std::stod(c.numberPart));
  Refused refusal = parseInto(defaultCatalogue(), q, s, c.spec, ParseSide::What);
  ASSERT_TRUE(refusal.has_value()) << c.spec;
  EXPECT_EQ(refusal->kind, c.kind) << c.spec;
  EXPECT_EQ(refusal->lines, std::vector<Text>{c.message}) << c.spec;
}

INSTANTIATE_TEST_SUITE_P(
    InputErrors, Refuses,
    ::testing::Values(ErrorCase{"5 ", "METRE^", RefusalKind::PowerError, "Power error in term `METRE^'"},
                      ErrorCase{"5 ", "metre^x", RefusalKind::PowerError, "Power error in term `metre^x'"},
                      ErrorCase{"5 ", "METRE^0", RefusalKind::PowerError, "Power error in term `METRE^0'"},
                      ErrorCase{"5 ", "METRE PER SECOND^0", RefusalKind::PowerError, "Power error in term `SECOND^0'"},
                      ErrorCase{"3 ", "FOOBARS", RefusalKind::UndefinedUnit,
                                "Undefined prefix OR unit within last input ` ...OOBAR... '          "},
                      ErrorCase{"5 ", "KILO", RefusalKind::UndefinedUnit,
                                "Undefined prefix OR unit within last input ` ...... '          "},
                      ErrorCase{"5 ", "METRE KILOFOO", RefusalKind::UndefinedUnit,
                                "Undefined prefix OR unit within last input ` ...OO... '          "}));

TEST(ParsesWhat, TheBalanceReachesTheEndsOfItsRangeAndNoFurther) {
  struct Case {
    const char* spec;
    std::int16_t distance;  // the balance of DISTANCE; 0: the overflow fault
  };
  for (const Case& c : {Case{"METRE^32766 METRE", 32767}, Case{"METRE^32767 PER METRE", 32766},
                        Case{"PER METRE^32767 PER METRE", -32768}, Case{"METRE^32767 METRE", 0},
                        Case{"PER METRE^32767 METRE^2", 0}, Case{"PER METRE^32768 METRE", 0},
                        Case{"PER METRE^32768 METRE^-1", -32767},
                        // A power with a fraction rounds the sum, ties to even.
                        Case{"METRE^32766 METRE^0.5", 32766}, Case{"METRE^32766 METRE^1.5", 0}}) {
    test::AnsweringQuestions q;
    ConversionState s = whatState("5 ", 5);
    if (c.distance == 0) {
      EXPECT_THROW(static_cast<void>(parseInto(defaultCatalogue(), q, s, c.spec, ParseSide::What)), Fault) << c.spec;
    } else {
      ASSERT_EQ(parseInto(defaultCatalogue(), q, s, c.spec, ParseSide::What), std::nullopt) << c.spec;
      EXPECT_EQ(s.dimensionBalance[0], c.distance) << c.spec;
    }
  }
}

TEST(Refuses, OverflowAndUnderflowAreFaults) {
  for (const char* spec : {"METRE^40000", "PER ANGSTROM^40", "METRE^1D400",
                           // A quantity left below the normal doubles, or at 0.
                           "ATTOMETRE^20", "FOOT^1000", "PER EXAMETRE^18"}) {
    test::AnsweringQuestions q;
    ConversionState s = whatState("5 ", 5);
    EXPECT_THROW(static_cast<void>(parseInto(defaultCatalogue(), q, s, spec, ParseSide::What)), Fault) << spec;
  }
}

}  // namespace
}  // namespace zx
