// The exact decimal reading against the C library's reading of the same
// texts (blanks taken out, D read as E): the same double, bit for bit, for short and long texts, ties between two
// doubles and the texts just beside them, subnormals and the ends of the
// range.
#include "numbers/nearest_double.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "numbers/fault.h"
#include "numbers/number_text.h"
#include "support/test_support.h"

namespace zx {
namespace {

double exactReading(std::string_view text) { return nearestDouble(scanDecimal(text)); }

// strtod of the text with the characters the rules skip taken out and the
// exponent letter D made E.
double runTimeReading(const std::string& text) {
  std::string plain;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    plain += (c == 'D' || c == 'd') ? 'e' : c;
  }
  return std::strtod(plain.c_str(), nullptr);
}

void expectSameBits(const std::string& text) {
  const std::uint64_t ours = test::bitsOf(exactReading(text));
  const std::uint64_t theirs = test::bitsOf(runTimeReading(text));
  EXPECT_EQ(ours, theirs) << text;
}

// Works in constant expressions: the compiler itself reads these.
static_assert(nearestDouble(scanDecimal("1D18")) == 1e18);
static_assert(nearestDouble(scanDecimal(".1")) == 0.1);
static_assert(nearestDouble(scanDecimal("2.47105407259363812302686332303D-4")) == 2.47105407259363812302686332303e-4);
static_assert(nearestDouble(scanDecimal(" - 1 2 . 5 e 1")) == -125.0);
static_assert(nearestDouble(scanDecimal("1.5D3x")) == 1500.0);
static_assert(!scanDecimal("abc").anyDigit);

TEST(NearestDouble, ReadsTheTextsOfTheRulesAsTheRunTimeReadingDoes) {
  for (const char* text :
       {"0", "-0", "1", "+7", "12.", ".5", "1 2", "1.5D3x", "1.5d-3", "3E+2", "1e", "1e-", "-.000001", "\t4\r\n2",
        "9007199254740993", "123456789012345678901234567890", ".0000000000011126497821320461607240412686254",
        "6.0225000602250006022500060225D+26", "1.7976931348623157e308", "1.7976931348623159e308", "1e309",
        "-1e400", "2.2250738585072014e-308", "2.2250738585072011e-308", "4.9406564584124654e-324",
        "2.4703282292062327e-324", "2.4703282292062328e-324", "1e-400", "0.000000000000000000000000000000001"}) {
    expectSameBits(text);
  }
}

TEST(NearestDouble, ReadsRandomDecimalsOfUpToFortyDigitsAsTheRunTimeReadingDoes) {
  std::mt19937_64 random(2468);
  for (int i = 0; i < 5000; ++i) {
    const int digits = 1 + static_cast<int>(random() % 40);
    std::string text;
    for (int k = 0; k < digits; ++k) text += static_cast<char>('0' + random() % 10);
    const int point = static_cast<int>(random() % static_cast<unsigned>(digits + 1));
    text.insert(static_cast<std::size_t>(point), ".");
    text += "e" + std::to_string(static_cast<int>(random() % 700) - 350);
    expectSameBits(text);
  }
}

TEST(NearestDouble, RoundsTiesBetweenTwoDoublesAndTheTextsBesideThem) {
  std::mt19937_64 random(1357);
  for (int i = 0; i < 600; ++i) {
    // Doubles from subnormals to the largest, and the exact midpoint to the
    // next one, written out in full (a long double holds it exactly).
    double x = test::doubleOf(random() % 0x7fefffffffffffffu);
    if (i < 50) x = test::doubleOf(static_cast<std::uint64_t>(i + 1));  // the smallest subnormals
    const long double tie = (static_cast<long double>(x) + std::nextafter(x, INFINITY)) / 2;
    char buffer[1200];
    std::snprintf(buffer, sizeof buffer, "%.780Le", tie);
    std::string exact = buffer;
    const std::size_t e = exact.find('e');
    std::string mantissa = exact.substr(0, e);
    const std::string exponent = exact.substr(e);
    while (mantissa.back() == '0') mantissa.pop_back();
    expectSameBits(mantissa + exponent);                      // the tie: to even
    expectSameBits(mantissa + "000000000000000001" + exponent);  // just above it, far past 767 digits
    std::string below = mantissa;
    std::size_t last = below.size() - 1;
    while (below[last] == '0' || below[last] == '.') --last;
    below[last] = static_cast<char>(below[last] - 1);
    expectSameBits(below + "9999999999" + exponent);  // just below it
  }
}

TEST(NearestDouble, TellsAnythingNonZeroPastItsDigitsFromNothing) {
  // The first double above 1 lies 2^-52 away: 1 + 2^-53 is the tie, which
  // goes to even (1); a 1 a thousand digits later takes it up.
  const std::string tie = "1.00000000000000011102230246251565404236316680908203125";
  expectSameBits(tie);
  EXPECT_EQ(exactReading(tie), 1.0);
  const std::string above = tie + std::string(1000, '0') + "1";
  expectSameBits(above);
  EXPECT_EQ(exactReading(above), std::nextafter(1.0, 2.0));
  EXPECT_EQ(exactReading(std::string(2000, '9') + "e-2000"), 1.0);  // 1 - 10^-2000
}

}  // namespace
}  // namespace zx
