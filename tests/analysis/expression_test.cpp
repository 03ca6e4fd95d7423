// The number-part evaluator: left to right without precedence, bracket
// groups reduced as text in the line, and its faults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/expression.h"
#include "numbers/fault.h"

namespace zx {
namespace {

struct Case {
  const char* line;
  double quantity;
  const char* rewritten;  // the line afterwards; nullptr when unchanged
};

class Evaluates : public ::testing::TestWithParam<Case> {};

TEST_P(Evaluates, QuantityAndRewrittenLine) {
  const Case& c = GetParam();
  const NumberPart part = evaluateNumberPart(c.line);
  EXPECT_DOUBLE_EQ(part.quantity, c.quantity) << c.line;
  EXPECT_EQ(part.line, c.rewritten ? c.rewritten : c.line);
  EXPECT_EQ(part.refusal, std::nullopt) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Evaluates,
    ::testing::Values(
        // Strictly left to right; brackets are the only grouping.
        Case{"6+5*4-2/2 M", 21, nullptr}, Case{"2+3*4 M", 20, nullptr}, Case{"((6+(5*4)-2)/2) M", 12, "12 M"},
        Case{"[2*(3+4)] M", 14, "14 M"}, Case{"{[(1+1)*2]+1}*2 M", 10, "5*2 M"},
        // Plain numbers and exponent letters.
        Case{"62 MILES", 62, nullptr}, Case{".306 M", 0.306, nullptr}, Case{"1D3 M", 1000, nullptr},
        Case{"1E3 M", 1000, nullptr}, Case{"1e3*2 M", 2000, nullptr}, Case{"2*3.5 FEET^3", 7, nullptr},
        Case{"1E-3*2 M", 0.002, nullptr}, Case{"1d-3-1 M", -0.999, nullptr},
        // A number too small to read as anything but 0 is 0.
        Case{"1E-400 M", 0, nullptr}, Case{"1E-400*5 M", 0, nullptr},
        // Signs and points belong to the operand after an operator.
        Case{"2^-2 M", 0.25, nullptr}, Case{"5*-3 M", -15, nullptr}, Case{"5/-2 M", -2.5, nullptr},
        Case{"5+-1 M", 4, nullptr}, Case{"5--2 M", 7, nullptr}, Case{"5-.5 M", 4.5, nullptr},
        Case{"+5*2 M", 10, nullptr},
        // A group's value goes back into the line as number text.
        Case{"(1-3)*2 M", -4, "-2*2 M"}, Case{"(2 + 3) METRES", 5, "5 METRES"}, Case{"( 2 )*3 M", 6, "2*3 M"},
        Case{"(1/3)*3 M", 0.999999999999999, ".333333333333333*3 M"}, Case{"1/3*3 M", 1, nullptr},
        Case{"(1E20*3)+1 M", 3e20, "3D+20+1 M"}, Case{"(1/1E16)*2 M", 2e-16, "1D-16*2 M"},
        // The unit part is reduced too, but takes no part in the value: no
        // number is read on across the blank, not even after an exponent
        // letter or an operator at the end of the number part.
        Case{"2 12Faraday", 2, nullptr}, Case{"1 12CarbonFaraday", 1, nullptr}, Case{"2D FT^2", 2, nullptr},
        Case{"2* 3 M", 0, nullptr}, Case{"(1+1) 5 M", 2, "2 5 M"}, Case{"2E 5 M", 2, nullptr},
        Case{"1 METRE^(1+1)", 1, "1 METRE^2"}, Case{"2 M^(1+1) PER S^[3-1]", 2, "2 M^2 PER S^2"},
        // Integer division rounds both operands to even and truncates.
        Case{"7\\2 M", 3, nullptr}, Case{"7.5\\2 M", 4, nullptr}, Case{"6.5\\2 M", 3, nullptr},
        Case{"(0-7)\\2 M", -3, "-7\\2 M"}, Case{"7\\2.5 M", 3, nullptr},
        Case{"(0-2147483648)\\-1 M", 2147483648.0, "-2147483648\\-1 M"},
        // A result of exactly 0 is 0, whatever the leading number.
        Case{"2-2 M", 0, nullptr}, Case{"2*0 M", 0, nullptr}, Case{"1\\2 M", 0, nullptr}, Case{"0^0 M", 1, nullptr}));

const Text kUnpairedMessage = "ERROR! ... Parentheses (), brackets[] or braces {} are not properly paired.";

// Unpaired brackets: the refusal, and no quantity.
void expectUnpaired(const Text& input) {
  const NumberPart part = evaluateNumberPart(input);
  EXPECT_EQ(part.quantity, 0) << input.substr(0, 40);
  ASSERT_TRUE(part.refusal.has_value()) << input.substr(0, 40);
  EXPECT_EQ(part.refusal->kind, RefusalKind::UnpairedBrackets);
  EXPECT_EQ(part.refusal->lines, std::vector<Text>{kUnpairedMessage});
}

TEST(Evaluates, UnpairedBracketsAreRefusedWithNoQuantity) {
  for (const char* input : {"(5] M", "[2*(3]+4) M", "(5 M", "5) M", ")5 M", "() M", "(2*(3) M", "2 M^(2",
                            // Brackets of different kinds that cross.
                            "[2+(3] M", "[2*(3] M", "[(3] M", "[(] M", "{1+[2+(3}) M", "[2+( 3] M", "5 M^[(2]"}) {
    expectUnpaired(input);
  }
}

TEST(Evaluates, ArithmeticFaults) {
  for (const char* input : {"5/0 M", "5\\0 M", "5\\0.4 M", "0^-1 M", "(0-8)^.5 M", "9^999 M", "1D300*1D300 M",
                            "3000000000\\2 M", "1\\3000000000 M", "2147483647.5\\1 M", "(5/0) M",
                            // Underflow: below the normal doubles, or 0 from numbers that are not.
                            "1E-310 M", "5*1E-310 M", "1E300*1E-310 M", "1D-200*1D-200 M", "1D-300/1D10 M",
                            "10^-400 M", "3D-308-2D-308 M"}) {
    EXPECT_THROW(evaluateNumberPart(input), Fault) << input;
  }
}

TEST(Evaluates, DeepNestingAndLongLines) {
  // Ten thousand levels need no deep stack.
  const int depth = 10000;
  NumberPart nested = evaluateNumberPart(std::string(depth, '(') + "1" + std::string(depth, ')') + " M");
  EXPECT_EQ(nested.quantity, 1);
  EXPECT_EQ(nested.line, "1 M");

  // All three kinds, nested in turn and each closed by its partner.
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    open += "([{"[i % 3];
    close.insert(close.begin(), ")]}"[i % 3]);
  }
  EXPECT_EQ(evaluateNumberPart(open + "2*3" + close + " M").quantity, 6);

  // Unpaired at that depth.
  expectUnpaired(std::string(depth, '(') + "7 M");
  expectUnpaired("7" + std::string(depth, ')') + " M");

  // Each level adds one: (((1+1)+1)+1)...
  const int levels = 2000;
  Text chain = std::string(levels, '(') + "1";
  for (int i = 0; i < levels; ++i) chain += "+1)";
  chain += " M";
  const NumberPart chained = evaluateNumberPart(chain);
  EXPECT_EQ(chained.quantity, levels + 1);
  EXPECT_EQ(chained.line, "2001 M");

  // A full-length line of mixed groups.
  Text line;
  while (line.size() < 240) line += "[(2*3)-(4/2)]+";
  line += "0 M";
  double expected = static_cast<double>((line.size() - 3) / 14) * 4;
  EXPECT_EQ(evaluateNumberPart(line).quantity, expected);
}

}  // namespace
}  // namespace zx
