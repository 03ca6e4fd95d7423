// The result block on the screen: the grouped and plain forms, the exact and
// plain endings, the single-precision and raw lines, the Verbose closing line
// and the answer text kept for reuse.
#include "results/show_result.h"

#include <gtest/gtest.h>

#include <string>

#include "numbers/number_text.h"
#include "results/clean_result.h"
#include "support/test_support.h"

namespace zx {
namespace {

constexpr const char* kExact = ", (±Absolutely or effectively so);";

// A conversion whose answer is `value` in `unit`, as the dimension check
// leaves it for the block.
ConversionState conversionTo(double value, const Text& unit, const Text& source = "Source") {
  ConversionState state;
  state.quantity = value;
  state.toUnitText = unit;
  state.sourceUnitText = source;
  const Text text = numberText(value);
  state.rawAnswerText = text.substr(text[0] == ' ' ? 1 : 0) + " " + unit;
  return state;
}

// The block printed from row 10, as it follows the echoed target line.
struct Block {
  test::TestConsole t;
  Text answerText;
  ResultParts parts;

  Block(double value, bool currency, const Text& unit, bool verbose = false, const Text& source = "Source") {
    t.console.locate(10, 1);
    parts = cleanResult(value, currency);
    ShownLines block;
    showResult(parts, conversionTo(value, unit, source), verbose, answerText, block);
    printLines(t.console, block);
  }
};

struct BlockCase {
  const char* name;
  double value;
  bool currency;
  const char* resultLine;
  const char* orLine;
  const char* answer;
};

TEST(ShowResult, ResultLineOrLineAndAnswerText) {
  const std::string exact = std::string("Unit") + kExact;
  const BlockCase cases[] = {
      {"help sample, not exact", 2344.5777777777777, false, " RESULT is:  2,344.577 777 777 78   Unit;",
       "2.344 578 E+3  ", "2344.57777777778 Unit"},
      {"four-character integer text", 234.5, false, " RESULT is:   234.5  ", "2.345 000 E+2  ", "234.5 Unit"},
      {"plain form", 23.5, false, " RESULT is:  23.5  ", "2.350 000 E+1  ", "23.5 Unit"},
      {"below one", 0.5, false, " RESULT is:  0.5  ", "5.000 000 E-1  ", "0.5 Unit"},
      {"small, below one", 5e-6, false, " RESULT is:  0.000 005  ", "5.000 000 E-6  ", "0.000005 Unit"},
      {"closing nines rounded", 1.0999, false, " RESULT is:  1.1  ", "1.099 900 E+0  ", "1.1 Unit"},
      {"whole, grouped", 1234, false, " RESULT is:  1,234. ", "1.234 000 E+3  ", "1234. Unit"},
      {"whole, plain", 3, false, " RESULT is:  3. ", "3.000 000 E+0  ", "3. Unit"},
      {"snapped", 2.9991, false, " RESULT is:  3. ", "2.999 100 E+0  ", "3. Unit"},
      {"exponent", 1e20, false, " RESULT is:  1.D+20  Unit;", "1.000 000 E+20  ", "1.D+20 Unit"},
      {"exponent with fraction", 1.5e20, false, " RESULT is:  1.5 D+20  Unit;", "1.500 000 E+20  ", "1.5D+20 Unit"},
      {"fifteen digits", 123456789012345, false, " RESULT is:   123,456,789,012,345. ", "1.234 568 E+14  ",
       "123456789012345. Unit"},
      {"eight digits", 12345678, false, " RESULT is:   12,345,678. ", "1.234 568 E+7  ", "12345678. Unit"},
      // The field grows by one position more at each step of the table, so
      // each integer text length on either side of a step keeps one or two
      // leading blanks.
      {"integer text of 6", 12345, false, " RESULT is:   12,345. ", "1.234 500 E+4  ", "12345. Unit"},
      {"integer text of 8", 1234567, false, " RESULT is:  1,234,567. ", "1.234 567 E+6  ", "1234567. Unit"},
      {"integer text of 11", 1234567890, false, " RESULT is:  1,234,567,890. ", "1.234 568 E+9  ", "1234567890. Unit"},
      {"integer text of 12", 12345678901, false, " RESULT is:   12,345,678,901. ", "1.234 568 E+10  ",
       "12345678901. Unit"},
      {"integer text of 14", 1234567890123, false, " RESULT is:  1,234,567,890,123. ", "1.234 568 E+12  ",
       "1234567890123. Unit"},
      {"integer text of 15", 12345678901234, false, " RESULT is:   12,345,678,901,234. ", "1.234 568 E+13  ",
       "12345678901234. Unit"},
      {"money with fraction", 12345.6789, true, " RESULT is:   12,345.678 9   Unit;", "1.234 568 E+4  ",
       "12345.6789 Unit"},
      {"money whole, plain", 12345, true, " RESULT is:  12345. ", "1.234 500 E+4  ", "12345. Unit"},
      {"money half, plain", 2345.5000001, true, " RESULT is:  2345.5 ", "2.345 500 E+3  ", "2345.5 Unit"},
      {"negative, grouped", -2344.5, false, " RESULT is: -2,344.5  ", "-2.344 500 E+3  ", "-2344.5 Unit"},
      {"negative above -1", -0.5, false, " RESULT is:  -0.5  ", "-5.000 000 E-1  ", "-0.5 Unit"},
      {"negative, not exact", -0.123456789, false, " RESULT is:  -0.123 456 789   Unit;", "-1.234 568 E-1  ",
       "-0.123456789 Unit"},
      {"negative snapped", -2.000001, false, " RESULT is:  -2. ", "-2.000 001 E+0  ", "-2. Unit"},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.name);
    Block b(c.value, c.currency, "Unit");
    std::string line = b.t.row(10);
    const bool claimed = line.size() > exact.size() && line.ends_with(exact);
    if (claimed) line = line.substr(0, line.size() - exact.size());
    EXPECT_EQ(line, c.resultLine);
    EXPECT_EQ(b.t.row(11), std::string("        or:  ") + c.orLine + "Unit,  (Single Precision);");
    EXPECT_EQ(b.t.row(12), "         x:  " + toUtf8(conversionTo(c.value, "Unit").rawAnswerText) + ",  (RAW answer!).");
    EXPECT_EQ(b.answerText, c.answer);
    EXPECT_EQ(b.t.console.cursorRow(), 13);
  }
}

TEST(ShowResult, EndingsWithTheirBlanks) {
  Block plain(2344.5777777777777, false, "Watts");
  EXPECT_EQ(plain.t.fullRow(10).substr(0, 56), " RESULT is:  2,344.577 777 777 78   Watts;              ");
  Block claimed(234.5, false, "Watts");
  EXPECT_EQ(claimed.t.row(10), " RESULT is:   234.5  Watts, (±Absolutely or effectively so);");
  Block whole(3, false, "Watts");
  EXPECT_EQ(whole.t.row(10), " RESULT is:  3. Watts, (±Absolutely or effectively so);");
}

TEST(ShowResult, SinglePrecisionLine) {
  struct OrCase {
    double value;
    const char* text;
  };
  const OrCase cases[] = {
      // Narrowed to single precision first: 8589934.5 is 8589934 there.
      {8589934.5, "8.589 934 E+6  "},
      // Beyond the single-precision range: seven digits of the value itself.
      {1e300, "1.000 000 E+300  "},
      {-2.5e39, "-2.500 000 E+39  "},
      {1e-300, "1.000 000 E-300  "},
      {1e-46, "1.000 000 E-46  "},
      {1.7976931348623157e308, "1.797 693 E+308  "},
      // Single precision's subnormal range narrows too, to fewer digits.
      {1.23456789e-42, "1.234 544 E-42  "},
      {-1.2345678e-40, "-1.234 572 E-40  "},
      {1e-45, "1.401 298 E-45  "},
  };
  for (const OrCase& c : cases) {
    SCOPED_TRACE(c.value);
    Block b(c.value, false, "Unit");
    EXPECT_EQ(b.t.row(11), std::string("        or:  ") + c.text + "Unit,  (Single Precision);");
  }
}

// The single-precision line is the raw answer's leading number narrowed: a
// target that the reading of that number takes in (an exponent, digits
// after a point) changes the value it shows, as it always has.
TEST(ShowResult, SinglePrecisionLineReadsTheRawAnswer) {
  struct TargetCase {
    double value;
    const char* target;
    const char* text;
  };
  const TargetCase cases[] = {
      {12.5, "Days", "1.250 000 E+1  "},        {12.5, "ExaMetres", "1.250 000 E+1  "},
      {12.5, "E3", "1.250 000 E+4  "},          {12.5, "d-2", "1.250 000 E-1  "},
      {12.5, "E", "1.250 000 E+1  "},           {12, ".5", "1.250 000 E+1  "},
      {1.5e20, "E3", "1.500 000 E+20  "},      {12.5, "e 2 Feet", "1.250 000 E+3  "},
      {2344.5777777777777, "Watts", "2.344 578 E+3  "},
  };
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(c.target);
    Block b(c.value, false, c.target);
    EXPECT_EQ(b.t.row(11), std::string("        or:  ") + c.text + c.target + ",  (Single Precision);");
  }
}

TEST(ShowResult, VerboseClosingLine) {
  Block same(5, false, "KiloMetres PER Hour", true, "KiloMetres PER Hour");
  EXPECT_EQ(same.t.row(13), "KiloMetres PER Hour.");
  EXPECT_EQ(same.t.console.cursorRow(), 14);

  // The comparison is exact: a different spelling is a different text.
  Block other(5, false, "KiloMetres PER Hour", true, "KILOMETRES PER HOUR");
  EXPECT_EQ(other.t.row(13), "");
  EXPECT_EQ(other.t.console.cursorRow(), 14);

  Block brief(5, false, "KiloMetres PER Hour", false, "KiloMetres PER Hour");
  EXPECT_EQ(brief.t.row(13), "");
  EXPECT_EQ(brief.t.console.cursorRow(), 13);
}

// The whole block in Verbose mode, converting to the source's own units: four
// lines from the cursor's row, nothing else on the screen touched.
TEST(ShowResult, WholeBlockOnTheScreen) {
  Block b(62, false, "Miles PER Hour", true, "Miles PER Hour");
  EXPECT_EQ(test::screenWithColours(b.t.screen),
            test::fixture("results/fixtures/verbose_block.txt", test::screenWithColours(b.t.screen)));
}

}  // namespace
}  // namespace zx
