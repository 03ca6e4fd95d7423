// Cleaning a converted value into the pieces of the result line: every field
// for a table of values, snaps, trimming, money rounding and exponents.
#include "results/clean_result.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

namespace zx {
namespace {

struct CleanCase {
  const char* name;
  double quantity;
  bool currency;
  // Expected fields.
  double resultValue;
  const char* resultText;
  double integerPart;
  const char* integerText;
  const char* fractionText;
  const char* exponentText;
  bool exact;
  bool currencyAfter;
};

const CleanCase kCases[] = {
    // The help's first sample, 8000 btu per hour in watts: nothing to snap or
    // trim, the fraction grouped by threes.
    {"help sample", 2344.5777777777777, false, 2344.5777777777777, " 2344.57777777778", 2344, " 2344",
     ".577 777 777 78 ", "", false, false},
    // A short text is exact.
    {"short text", 0.25, false, 0.25, " .25", 0, " ", ".25 ", "", true, false},
    // Halves.
    {"fraction .4999", 2.4999, false, 2.4999, " 2.4999", 2, " 2", ".5", "", true, false},
    {"fraction .5000", 2.5000001, false, 2.5000001, " 2.5000001", 2, " 2", ".5", "", true, false},
    // Only four digits make a half: .4995 and .5001 keep theirs.
    {"fraction .4995", 2.4995, false, 2.4995, " 2.4995", 2, " 2", ".499 5 ", "", true, false},
    {"fraction .5001", 2.5001, false, 2.5001, " 2.5001", 2, " 2", ".500 1 ", "", true, false},
    // Snaps to a whole number.
    {"nines round up", 2.9991, false, 3, " 2.9991", 3, " 3", "", "", true, false},
    {"nines to the next power of ten", 9999.9995, false, 10000, " 9999.9995", 10000, " 10000", "", "", true, false},
    {"nines below one", 0.9995, false, 1, " .9995", 1, " 1", "", "", true, false},
    {"five zeros", 2.000001, false, 2, " 2.000001", 2, " 2", "", "", true, false},
    {"twelve zeros", 3.0000000000004, false, 3.0000000000004, " 3.0000000000004", 3, " 3", "", "", true, false},
    // Below 1 the zeros after the point are the value's size: nothing snaps
    // it to 0 and no cut drops its digits; nines and halves still snap.
    {"five zeros below one", 0.000001234, false, 0.000001234, " .000001234", 0, " ", ".000 001 234 ", "", false, false},
    {"micrometres in metres", 5e-6, false, 5e-6, " .000005", 0, " ", ".000 005 ", "", true, false},
    {"only digit behind zeros", 0.0000009, false, 0.0000009, " .0000009", 0, " ", ".000 000 9 ", "", true, false},
    {"twelve zeros below one", 5e-13, false, 5e-13, " .0000000000005", 0, " ", ".000 000 000 000 5 ", "", false, false},
    {"closing nines below one", 0.0999, false, 0.0999, " .0999", 0, " ", ".099 9 ", "", true, false},
    {"closing nines below one behind a digit", 0.1299, false, 0.1299, " .1299", 0, " ", ".129 9 ", "", true, false},
    {"long closing nines below one", 0.1299999999999, false, 0.1299999999999, " .1299999999999", 0, " ",
     ".129 999 999 999 9 ", "", true, false},
    {"half below one", 0.50000001, false, 0.50000001, " .50000001", 0, " ", ".5", "", true, false},
    // Short fractions and fractions without a digit 1 to 8 behind the second
    // digit are exact.
    {"nine digits and .12", 123456789.12, false, 123456789.12, " 123456789.12", 123456789, " 123456789", ".12 ", "",
     true, false},
    {"four digits and .12909", 1234.12909, false, 1234.12909, " 1234.12909", 1234, " 1234", ".129 09 ", "", true,
     false},
    // Closing runs of 0s and 9s are shortened.
    // A cut rounds the digits it keeps by those it cuts off.
    {"closing nines", 7.1299999999999, false, 7.1299999999999, " 7.1299999999999", 7, " 7", ".13 ", "", true, false},
    {"closing nines behind a zero", 1.0999, false, 1.0999, " 1.0999", 1, " 1", ".1 ", "", true, false},
    {"closing nines behind nines", 5.9989999, false, 5.9989999, " 5.9989999", 5, " 5", ".999 ", "", true, false},
    {"closing zeros, not rounded", 7.00009, false, 7.00009, " 7.00009", 7, " 7", ".00 ", "", true, false},
    {"closing zeros behind a digit", 12345.67800009, false, 12345.67800009, " 12345.67800009", 12345, " 12345",
     ".678 0 ", "", true, false},
    {"last digit 1", 7.1200000000001, false, 7.1200000000001, " 7.1200000000001", 7, " 7", ".120 000 000 000 1 ", "",
     false, false},
    // The longest plain texts (17 characters) still snap and stop the scan
    // at a digit 1 to 8.
    {"longest text snaps", 1234567.49999999, false, 1234567.49999999, " 1234567.49999999", 1234567, " 1234567", ".5",
     "", true, false},
    {"longest text stops the scan", 1234567.12001002, false, 1234567.12001002, " 1234567.12001002", 1234567, " 1234567",
     ".120 010 02 ", "", false, false},
    {"longest negative text snaps", -123456.999999999, false, -123457, "-123456.999999999", -123457, "-123457", "", "",
     true, false},
    // Exponent forms.
    {"exponent with fraction", 1.5e20, false, 1.5e20, " 1.5D+20", 1, " 1", ".5 D+20", "D+20", false, false},
    {"exponent alone", 1e20, false, 1e20, " 1D+20", 1, " 1 ", " D+20", "D+20", false, false},
    {"short exponent text", 1.5e15, false, 1.5e15, " 1.5D+15", 1, " 1", ".5 D+15", "D+15", true, false},
    {"small exponent", 1.23456789012345e-20, false, 1.23456789012345e-20, " 1.23456789012345D-20", 1, " 1",
     ".234 567 890 123 45 D-20", "D-20", false, false},
    {"three-digit exponent", 1.5e100, false, 1.5e100, " 1.5D+100", 1, " 1", ".5 D+100", "D+100", false, false},
    {"whole number", 1234, false, 1234, " 1234", 1234, " 1234", "", "", true, false},
    // Money: the fraction rounded to four decimals, or left for the plain
    // form when the cleaning ended early.
    {"money rounded", 6.7234567, true, 6.7234567, " 6.7234567", 6, " 6", ".723 5 ", "", false, false},
    {"money rounded to four digits", 12345.6789, true, 12345.6789, " 12345.6789", 12345, " 12345", ".678 9 ", "", false,
     false},
    // Money rounds on the value of the fraction's double: .12345 and .72345
    // lie above the half, .03125 is an exact tie and goes to the even digit.
    // The rounding changed the amount, so none of them is claimed exact,
    // although their texts are short.
    {"money above a written tie", 5.12345, true, 5.12345, " 5.12345", 5, " 5", ".123 5 ", "", false, false},
    {"money above another written tie", 7.72345, true, 7.72345, " 7.72345", 7, " 7", ".723 5 ", "", false, false},
    {"money on an exact tie", 0.03125, true, 0.03125, " .03125", 0, " ", ".031 2 ", "", false, false},
    {"money whole", 100, true, 100, " 100", 100, " 100", "", "", true, true},
    {"money half", 12.5000001, true, 12.5000001, " 12.5000001", 12, " 12", ".5", "", true, true},
    // Money that fits four decimals keeps its exact mark.
    {"money kept", 5.1234, true, 5.1234, " 5.1234", 5, " 5", ".123 4 ", "", true, false},
    {"money exponent", 1.5e20, true, 1.5e20, " 1.5D+20", 1, " 1", ".5 D+20", "D+20", false, true},
    // Negative values keep their sign and snap towards their own whole part.
    {"negative", -2344.5, false, -2344.5, "-2344.5", -2344, "-2344", ".5 ", "", true, false},
    {"negative above -1", -0.5, false, -0.5, "-.5", 0, "-", ".5 ", "", true, false},
    {"negative five zeros", -2.000001, false, -2, "-2.000001", -2, "-2", "", "", true, false},
    {"negative nines", -2.9991, false, -3, "-2.9991", -3, "-3", "", "", true, false},
    {"negative nines above -1", -0.9995, false, -1, "-.9995", -1, "-1", "", "", true, false},
    {"negative five zeros above -1", -0.000001234, false, -0.000001234, "-.000001234", 0, "-", ".000 001 234 ", "",
     false, false},
    {"negative closing nines", -1.0999, false, -1.0999, "-1.0999", -1, "-1", ".1 ", "", true, false},
    {"negative twelve zeros", -5.0000000000003, false, -5.0000000000003, "-5.0000000000003", -5, "-5", "", "", true,
     false},
    {"negative whole", -7, false, -7, "-7", -7, "-7", "", "", true, false},
    {"negative money", -6.7234567, true, -6.7234567, "-6.7234567", -6, "-6", ".723 5 ", "", false, false},
    {"negative exponent", -1.5e20, false, -1.5e20, "-1.5D+20", -1, "-1", ".5 D+20", "D+20", false, false},
};

TEST(CleanResult, GivesEveryFieldOfTheResult) {
  for (const CleanCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const ResultParts r = cleanResult(c.quantity, c.currency);
    EXPECT_EQ(r.resultValue, c.resultValue);
    EXPECT_EQ(r.resultText, c.resultText);
    EXPECT_EQ(r.integerPart, c.integerPart);
    EXPECT_EQ(r.integerText, c.integerText);
    EXPECT_EQ(r.fractionText, c.fractionText);
    EXPECT_EQ(r.exponentText, c.exponentText);
    EXPECT_EQ(r.exactFlag, c.exact);
    EXPECT_EQ(r.currencyFlag, c.currencyAfter);
  }
}

// A record kept from one result to the next, as the cycle keeps it, holds
// each result as a new record would, whatever came before it.
TEST(CleanResult, AKeptRecordHoldsEachResultAsANewOne) {
  ResultParts kept;
  for (int round = 0; round < 2; ++round) {
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
      const CleanCase& c = kCases[round == 0 ? i : std::size(kCases) - 1 - i];
      SCOPED_TRACE(c.name);
      cleanResult(c.quantity, c.currency, kept);
      const ResultParts fresh = cleanResult(c.quantity, c.currency);
      const auto fields = [](const ResultParts& r) {
        return std::tie(r.resultValue, r.resultText, r.resultTextValue, r.integerPart, r.integerText, r.fractionText,
                        r.exponentText, r.exactFlag, r.currencyFlag);
      };
      EXPECT_EQ(fields(kept), fields(fresh));
    }
  }
}

// A value below 1 keeps its value and sign: nothing snaps it to a zero.
TEST(CleanResult, ValueBelowOneIsNeverSnappedToZero) {
  for (const double v : {-0.000001234, -5e-13, 5e-13, 1e-15, -0.00000123}) {
    const ResultParts r = cleanResult(v, false);
    EXPECT_EQ(r.resultValue, v) << v;
    EXPECT_EQ(std::signbit(r.resultValue), std::signbit(v)) << v;
    EXPECT_EQ(r.integerPart, 0) << v;
    EXPECT_FALSE(r.fractionText.empty()) << v;
  }
}

}  // namespace
}  // namespace zx
