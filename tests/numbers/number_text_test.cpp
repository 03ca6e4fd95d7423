// The number/text conversions, case by case.
#include "numbers/number_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "numbers/fault.h"
#include "numbers/nearest_double.h"
#include "support/test_support.h"

namespace zx {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct NumberCase {
  double value;
  const char* text;
};

TEST(NumberText, WritesPlainAndExponentForms) {
  const NumberCase cases[] = {
      {0.0, " 0"},
      {-0.0, " 0"},
      {0.5, " .5"},
      {-0.5, "-.5"},
      {1.5, " 1.5"},
      {123.456, " 123.456"},
      {0.1 + 0.2, " .3"},
      {1.0 / 3.0, " .333333333333333"},
      {2.0 / 3.0, " .666666666666667"},
      {1e-5, " .00001"},
      {1e-15, " .000000000000001"},
      {1e-16, " 1D-16"},
      {-1.5e-16, "-1.5D-16"},
      {1.25e-14, " 1.25D-14"},  // its last digit stands for 10^-16
      {0.0123456789012345, " 1.23456789012345D-02"},
      {123456789012345.0, " 123456789012345"},
      {-123456789012345.0, "-123456789012345"},
      {1234567890123456.0, " 1.23456789012346D+15"},
      {1e14, " 100000000000000"},
      {1e15, " 1D+15"},
      {1e20, " 1D+20"},
      {1.5e20, " 1.5D+20"},
      {1e300, " 1D+300"},
      {5e-324, " 4.94065645841247D-324"},
      {2344.5777777777778, " 2344.57777777778"},
  };
  for (const auto& c : cases) EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

TEST(NumberText, RoundsHalfUpOnTheExactBinaryValue) {
  // Exactly halfway in binary: half up, where round-half-even would keep 0.
  EXPECT_EQ(numberText(100000000000000.5), " 100000000000001");
  EXPECT_EQ(numberText(-100000000000000.5), "-100000000000001");
  // The carry runs into a new leading digit and into the exponent form.
  EXPECT_EQ(numberText(999999999999999.5), " 1D+15");
  // 0.15 is a little below .15 in binary, but far above the 16th digit's half.
  EXPECT_EQ(numberText(0.15), " .15");
}

// The digits and the power of the first digit that a number text shows.
struct ShownDigits {
  bool negative = false;
  std::string digits;  // no leading or trailing zeros
  int lead = 0;
  bool operator==(const ShownDigits&) const = default;
};

ShownDigits readShown(const Text& text) {
  ShownDigits d;
  d.negative = text[0] == '-';
  int exponent = 0;
  std::size_t end = text.find('D');
  if (end != Text::npos) {
    exponent = std::stoi(text.substr(end + 1));
  } else {
    end = text.size();
  }
  int lead = -1;
  for (std::size_t i = 1; i < end; ++i) {
    if (text[i] == '.') break;
    ++lead;
  }
  for (std::size_t i = 1; i < end; ++i) {
    if (text[i] != '.') d.digits.push_back(text[i]);
  }
  lead += exponent;
  std::size_t first = d.digits.find_first_not_of('0');
  d.digits.erase(0, first == std::string::npos ? d.digits.size() : first);
  lead -= static_cast<int>(first == std::string::npos ? 0 : first);
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
  d.lead = lead;
  return d;
}

// |x| rounded half up to `significant` digits from its exact decimal
// expansion, which the C library prints in full when asked for enough
// digits: at most 53 - e behind the point (|x| = f * 2^e, f below 1), and
// here never more than 45 before it.
ShownDigits exactlyRounded(double x, int significant = 15) {
  ShownDigits d;
  d.negative = x < 0;
  int binaryExponent = 0;
  std::frexp(x, &binaryExponent);
  const int digitsAfterFirst = std::max(0, 53 - binaryExponent) + 45;
  char text[1200];
  std::snprintf(text, sizeof text, "%.*e", digitsAfterFirst, std::fabs(x));
  const char* e = std::strchr(text, 'e');
  d.lead = std::atoi(e + 1);
  std::string all(1, text[0]);
  const std::size_t after = static_cast<std::size_t>(significant - 1);
  all.append(text + 2, after);
  if (text[2 + after] >= '5') {
    std::size_t i = all.size();
    while (i > 0 && all[i - 1] == '9') all[--i] = '0';
    if (i == 0) {
      all.insert(all.begin(), '1');
      ++d.lead;
    } else {
      ++all[i - 1];
    }
  }
  d.digits = all.substr(0, all.find_last_not_of('0') + 1);
  return d;
}

// Doubles for the comparisons with the exact expansion: a quarter of them of
// any bits at magnitudes from 1e-40 to 1e40, the rest the double nearest to
// a written tie (the given digits and a 5) or one of its two neighbours;
// either sign.
class DoubleSampler {
 public:
  DoubleSampler(std::uint64_t seed, std::uint64_t lowestDigits, std::uint64_t highestDigits)
      : random_(seed), digits_(lowestDigits, highestDigits) {}

  double next(int i) {
    double x = 0;
    if (i % 4 == 0) {
      const double mantissa = 1 + static_cast<double>(random_() >> 12) / 4503599627370496.0;
      x = std::ldexp(mantissa, exponent_(random_) * 10 / 3);
    } else {
      char tie[40];
      std::snprintf(tie, sizeof tie, "%llu5e%d", static_cast<unsigned long long>(digits_(random_)), exponent_(random_));
      x = std::strtod(tie, nullptr);
      if (i % 4 == 2) x = std::nextafter(x, 0.0);
      if (i % 4 == 3) x = std::nextafter(x, 1e300);
    }
    return (random_() & 1) ? -x : x;
  }

 private:
  std::mt19937_64 random_;
  std::uniform_int_distribution<int> exponent_{-40, 40};
  std::uniform_int_distribution<std::uint64_t> digits_;
};

// A value whose 20 nearest digits cannot tell on which side of the half it
// lies needs its full expansion; a comparison over many doubles, most of
// them next to a written tie, finds any value the shortcuts get wrong.
TEST(NumberText, AgreesWithTheExactExpansion) {
  EXPECT_EQ(numberText(2.715588092313975e-09), " 2.71558809231397D-09");
  EXPECT_EQ(numberText(-2.715588092313975e-09), "-2.71558809231397D-09");

  DoubleSampler sample(20240611, 100000000000000ULL, 999999999999999ULL);
  int failures = 0;
  for (int i = 0; i < 600000 && failures < 10; ++i) {
    const double x = sample.next(i);
    const Text shown = numberText(x);
    if (readShown(shown) != exactlyRounded(x)) {
      ADD_FAILURE() << std::hexfloat << x << " shows " << shown;
      ++failures;
    }
  }
}

// The value given beside the text is the one reading the text gives, bit for
// bit, and it is given wherever the last digit stands for 10^-22 to 10^22.
TEST(NumberTextAndValue, TheTextAndTheValueItReadsBackAs) {
  const double fixed[] = {0.0, -0.0, 0.5, -0.5, 99.779328, 2344.5777777777778, 1e-5, 1e-15, 1.25e-14,
                          0.0123456789012345, 123456789012345.0, 1234567890123456.0, 1e20, 1.5e22, 1.5e23,
                          1e-7, 1.23456789012345e-8, 1e300, 5e-324, 999999999999999.5, 1.7976931348623157e308};
  std::vector<double> values(std::begin(fixed), std::end(fixed));
  DoubleSampler sample(20261221, 1, 999999999999999ULL);
  for (int i = 0; i < 200000; ++i) values.push_back(sample.next(i));
  int given = 0;
  int failures = 0;
  for (const double x : values) {
    const NumberTextAndValue shown = numberTextAndValue(x);
    const Text text = numberText(x);
    const ShownDigits digits = readShown(text);
    const int lastPower = digits.lead - static_cast<int>(digits.digits.size()) + 1;
    const bool expected = digits.digits.empty() || (lastPower >= -22 && lastPower <= 22);
    if (shown.text != text || shown.value.has_value() != expected ||
        (shown.value && test::bitsOf(*shown.value) != test::bitsOf(textNumber(text)))) {
      if (++failures <= 10) ADD_FAILURE() << std::hexfloat << x << " shows " << shown.text;
    }
    given += shown.value ? 1 : 0;
  }
  EXPECT_GT(given, 50000);  // the sample reaches both sides of the range
  EXPECT_EQ(numberTextAndValue(1.5e24).value, std::nullopt);  // its last digit stands for 10^23
  EXPECT_EQ(numberTextAndValue(1.5e23).value, 1.5e23);
  EXPECT_EQ(numberTextAndValue(1.5e22).value, 1.5e22);
  EXPECT_THROW(numberTextAndValue(kNaN), Fault);
}

TEST(NumberText, RefusesNonFiniteValues) {
  EXPECT_THROW(numberText(kInf), Fault);
  EXPECT_THROW(numberText(-kInf), Fault);
  EXPECT_THROW(numberText(kNaN), Fault);
}

TEST(ShortestText, FewestDigitsThatReadBack) {
  const NumberCase cases[] = {
      {99.779328, "99.779328"},
      {454.609, "454.609"},
      {1.609344e20, "1.609344e+20"},
      {-40, "-40"},
      {0, "0"},
      {-0.0, "0"},
      {0.1, "0.1"},
      {0.25, "0.25"},
      {0.0001, "0.0001"},
      {0.00001, "1e-05"},
      {1234567890123456.0, "1234567890123456"},
      {1e16, "1e+16"},
      {1.0 / 3, "0.3333333333333333"},
      {2344.57777777778, "2344.57777777778"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {-1.5e-7, "-1.5e-07"},
  };
  for (const NumberCase& c : cases) EXPECT_EQ(shortestText(c.value), c.text) << c.text;
}

// Every text reads back, as other programs read numbers, to exactly the
// double it was made from, and no text with one digit fewer would.
TEST(ShortestText, ReadsBackToTheSameDouble) {
  std::mt19937_64 random(21);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t bits = random();
    double x = 0;
    std::memcpy(&x, &bits, sizeof x);
    if (!std::isfinite(x)) continue;
    const Text text = shortestText(x);
    ASSERT_EQ(std::strtod(text.c_str(), nullptr), x) << text;
    const std::size_t e = text.find('e');
    std::string digits = text.substr(0, e);
    std::erase_if(digits, [](char c) { return c < '0' || c > '9'; });
    digits.erase(0, digits.find_first_not_of('0'));
    if (digits.size() > 1) {
      char shorter[40];
      std::snprintf(shorter, sizeof shorter, "%.*e", static_cast<int>(digits.size()) - 2, x);
      EXPECT_NE(std::strtod(shorter, nullptr), x) << text;
    }
  }
}

TEST(ShortestText, RefusesNonFiniteValues) {
  EXPECT_THROW(shortestText(kInf), Fault);
  EXPECT_THROW(shortestText(kNaN), Fault);
}

struct ReadCase {
  const char* text;
  double value;
};

TEST(TextNumber, ReadsTheLeadingNumber) {
  const ReadCase cases[] = {
      {"1.5D3x", 1500.0},
      {"abc", 0.0},
      {"", 0.0},
      {"-", 0.0},
      {".", 0.0},
      {"1 2", 12.0},
      {" \t-3.25\r\n", -3.25},
      {"- 5", -5.0},
      {"+7", 7.0},
      {".1", 0.1},
      {"1.2.3", 1.2},
      {"12abc", 12.0},
      {"62 MILES PER HOUR", 62.0},
      {"62 DAYS", 62.0},  // an exponent letter without digits adds nothing
      {"1 D 3", 1000.0},
      {"2.5d-2", 0.025},
      {"1E+2", 100.0},
      {"1e2", 100.0},
      {"1D", 1.0},
      {"1D+", 1.0},
      {"1D18", 1e18},
      {"1D-400", 0.0},
      {"2.47105407259363812302686332303D-4", 2.47105407259363812302686332303e-4},
      {"0.1000000000000000055511151231257827", 0.1},
  };
  for (const auto& c : cases) EXPECT_EQ(textNumber(c.text), c.value) << c.text;
}

TEST(TextNumber, AgreesWithACorrectlyRoundedReadingForManyForms) {
  // Short and long digit runs, points anywhere and exponents either way, on
  // both sides of 2^53 and of 10^22, where the quick reading hands over to
  // the full one.
  const char* const fixed[] = {"9007199254740992",
                               "9007199254740993",
                               "9007199254740995",
                               "1D22",
                               "1D23",
                               "4.5D22",
                               "1D-22",
                               "3D-23",
                               "12345678901234567890",
                               "0.000000000000000000000001"};
  std::vector<std::string> texts(std::begin(fixed), std::end(fixed));
  std::uint64_t seed = 12345;
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    const int length = 1 + static_cast<int>((seed >> 33) % 20);
    std::string digits;
    for (int k = 0; k < length; ++k) digits.push_back(static_cast<char>('0' + (seed >> (k * 3 % 60)) % 10));
    const int point = static_cast<int>((seed >> 20) % (length + 1));
    std::string text = digits.substr(0, point) + "." + digits.substr(point);
    if ((seed >> 40) % 2) text += "D" + std::to_string(static_cast<int>((seed >> 44) % 61) - 30);
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    std::string c = text;
    for (char& ch : c) {
      if (ch == 'D') ch = 'e';
    }
    EXPECT_EQ(textNumber(text), std::strtod(c.c_str(), nullptr)) << text;
  }
}

// The reading a number is defined by: every digit kept and rounded once
// (no digit gives 0, a value beyond the largest double the overflow fault).
std::optional<double> fullReading(std::string_view text) {
  const DecimalNumber number = scanDecimal(text);
  if (!number.anyDigit) return 0.0;
  const double value = nearestDouble(number);
  if (std::isinf(value)) return std::nullopt;
  return value;
}

// Texts of every shape a reading meets, made of the characters that take
// part in a number (signs, points, exponent letters, blanks, tabs and line
// ends) and a few that end one: each must read as the full reading does, bit
// for bit, however the quick reading splits them.
TEST(TextNumber, ReadsTextsOfEveryShapeAsTheFullReadingDoes) {
  const std::string fixed[] = {"62 ", "62 MILES", "62 e2", "62 Days", "62 5", "62 .5", "6.2 .5", "1e 5", "1e- 5",
                               "1e5 3", "1e5 x", "1e+", ". 5", ".e5", "5.81775414098982D-02 Pounds", "99.779328 K",
                               "1 D 3", "1\t\r\n2", "7-2", "1.2.3", "1.2 .3", "-1", " 1", "1D400", "1E308 5", "1e +5", "1e+ 5", "1e5  x", "1e5 \t6", "5.81775414098982D-02 Pounds PER Inches^2"};
  std::vector<std::string> texts(std::begin(fixed), std::end(fixed));
  constexpr std::string_view kAlphabet = "0123456789012345678901234567890.....  \t\n\r+-DdEeKx";
  std::mt19937_64 random(2468);
  for (int i = 0; i < 50000; ++i) {
    std::string text;
    const std::size_t length = random() % 24;
    for (std::size_t k = 0; k < length; ++k) text.push_back(kAlphabet[random() % kAlphabet.size()]);
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    const std::optional<double> expected = fullReading(text);
    if (!expected) {
      EXPECT_THROW(textNumber(text), Fault) << text;
    } else {
      EXPECT_EQ(test::bitsOf(textNumber(text)), test::bitsOf(*expected)) << '"' << text << '"';
    }
  }
}

struct BitsCase {
  std::string text;
  std::uint64_t bits;
};

// Fixed bits, not the C library of the machine that runs the test: a build
// by any compiler reads the same doubles.
TEST(TextNumber, ReadsTheSameBitsOnEveryBuild) {
  const BitsCase cases[] = {
      {"0.1", 0x3FB999999999999AULL},
      {"1e23", 0x44B52D02C7E14AF6ULL},
      {"9007199254740993", 0x4340000000000000ULL},  // 2^53 + 1: a tie, to even
      {"9007199254740995", 0x4340000000000002ULL},
      {"9007199254740993." + std::string(1000, '0') + "1", 0x4340000000000001ULL},  // above the tie, far out
      {"2.2250738585072011e-308", 0x000FFFFFFFFFFFFFULL},  // the largest subnormal
      {"2.2250738585072012e-308", 0x0010000000000000ULL},  // the smallest normal
      {"4.9406564584124654e-324", 0x0000000000000001ULL},
      {"2.4703282292062327e-324", 0x0000000000000000ULL},  // below half the smallest subnormal
      {"2.4703282292062328e-324", 0x0000000000000001ULL},
      {"1.7976931348623157e308", 0x7FEFFFFFFFFFFFFFULL},
      {"1.7976931348623158e308", 0x7FEFFFFFFFFFFFFFULL},
      {"1e-99999999", 0x0000000000000000ULL},
      {"-2.5e-1", 0xBFD0000000000000ULL},
      {"-0.0", 0x8000000000000000ULL},
      {"000123.4500E+2", 0x40C81C8000000000ULL},  // 12345
  };
  for (const auto& c : cases) EXPECT_EQ(test::bitsOf(textNumber(c.text)), c.bits) << c.text.substr(0, 40);
}

TEST(TextNumber, ValueTooLargeIsTheOverflowFault) {
  EXPECT_THROW(textNumber("1D400"), Fault);
  EXPECT_THROW(textNumber("-1E400"), Fault);
  // An exponent beyond any 32-bit count is still too large, not 1D1.
  EXPECT_THROW(textNumber("1D4294967297"), Fault);
  EXPECT_EQ(textNumber("0D400"), 0.0);
}

struct CurrencyCase {
  double value;
  const char* text;
};

TEST(CurrencyText, RoundsToFourDecimalsOnTheExactBinaryValue) {
  const CurrencyCase cases[] = {
      {0.0, " 0"},
      {0.5, " .5"},
      // Written ties are decided by the double: 0.12345 lies above the half,
      // 0.12355 below it.
      {0.12345, " .1235"},
      {0.12355, " .1235"},
      {0.72345, " .7235"},
      {0.123451, " .1235"},
      {0.00005, " .0001"},
      {0.00015, " .0001"},
      {0.99995, " 1"},
      // Exact binary ties go to the even digit.
      {0.03125, " .0312"},
      {1.03125, " 1.0312"},
      {0.09375, " .0938"},
      {0.6789, " .6789"},
      {12.3, " 12.3"},
      {3.0, " 3"},
      {-0.25, "-.25"},
      {-0.00004, " 0"},
  };
  for (const auto& c : cases) EXPECT_EQ(currencyText(c.value), c.text) << c.value;
  EXPECT_THROW(currencyText(kNaN), Fault);
}

struct FixedCase {
  double value;
  const char* picture;
  const char* text;
};

TEST(FixedText, LaysValuesIntoPictures) {
  const FixedCase cases[] = {
      // The exchange-rate picture.
      {1.344, "#.#####", "1.34400"},
      {1.0 / 1.344, "#.#####", "0.74405"},
      {1.5, "#.#####", "1.50000"},
      {0.0, "#.#####", "0.00000"},
      {-0.5, "#.#####", "-.50000"},  // the zero gives way to the sign
      {0.99999999, "#.#####", "1.00000"},
      // The temperature pictures, 22 and 23 characters.
      {0.0, "################,.####", "                0.0000"},
      {300.0, "################,.####", "              300.0000"},
      {1234567.891, "################,.####", "        1,234,567.8910"},
      {-5.0, "################,.####", "               -5.0000"},
      {300.0, "+################,.####", "              +300.0000"},
      {-459.67, "+################,.####", "              -459.6700"},
      {0.0, "+################,.####", "                +0.0000"},
      {9999999999999.0, "+################,.####", "+9,999,999,999,999.0000"},
      // The result display's integer fields: the point closes the field.
      {2344.0, "#####,.", " 2,344."},
      {234.0, "####,.", "  234."},
      {123456789012345.0, "####################,.", "  123,456,789,012,345."},
      // Rounding half away from zero on the exact value.
      {0.125, "#.##", "0.13"},
      {-0.125, "##.##", "-0.13"},
      {2.675, "#.##", "2.67"},  // 2.67499999... in binary
      {2.5, "#", "3"},
      {-2.5, "##", "-3"},
      // A value that rounds to zero carries no minus sign.
      {-0.00001, "#.####", "0.0000"},
      {-0.00001, "+#.####", "+0.0000"},
  };
  for (const auto& c : cases) EXPECT_EQ(fixedText(c.value, c.picture), c.text) << c.value << " " << c.picture;
}

TEST(FixedText, TooWideGivesPercentAndTheNumberText) {
  const FixedCase cases[] = {
      {10.0, "#.#####", "% 10"},
      {-1.5, "#.#####", "%-1.5"},
      {9.999999, "#.#####", "% 9.999999"},  // the rounding carries past the field
      {1e16, "################,.####", "% 1D+16"},
      {99999999999999.0, "+################,.####", "% 99999999999999"},
      {-1e20, "+################,.####", "%-1D+20"},
      {10000.0, "###,.", "% 10000"},
  };
  for (const auto& c : cases) EXPECT_EQ(fixedText(c.value, c.picture), c.text) << c.value << " " << c.picture;
}

TEST(FixedText, RefusesNonFiniteValuesAndOversizedPictures) {
  EXPECT_THROW(fixedText(kInf, "#.#####"), Fault);
  EXPECT_THROW(fixedText(kNaN, "#.#####"), Fault);
  EXPECT_NO_THROW(fixedText(1.0, "########################"));
  EXPECT_THROW(fixedText(1.0, "#########################"), Fault);
}

TEST(ScientificText, SevenDigitsInThePicture) {
  const NumberCase cases[] = {
      {1.5, "1.500 000 E+0  "},
      {0.0, "0.000 000 E+0  "},
      {-2.5, "-2.500 000 E+0  "},
      {static_cast<double>(0.1f), "1.000 000 E-1  "},
      {static_cast<double>(2344.5777777777778f), "2.344 578 E+3  "},
      {123456789.0, "1.234 568 E+8  "},
      {9.9999996, "1.000 000 E+1  "},
      {1e300, "1.000 000 E+300  "},
      {1.5e-300, "1.500 000 E-300  "},
  };
  for (const auto& c : cases) EXPECT_EQ(scientificText(c.value), c.text) << c.value;
  EXPECT_THROW(scientificText(kInf), Fault);
}

// The digits and the power of the first digit in "d.ddd ddd E+p  ".
ShownDigits readScientific(const Text& text) {
  ShownDigits d;
  d.negative = text[0] == '-';
  const std::size_t e = text.find('E');
  for (std::size_t i = d.negative ? 1 : 0; i < e; ++i) {
    if (text[i] >= '0' && text[i] <= '9') d.digits.push_back(text[i]);
  }
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
  d.lead = std::stoi(text.substr(e + 1));
  return d;
}

// Seven digits rounded half up on the exact value, for any bits and for
// doubles next to a written seven-digit tie.
TEST(ScientificText, AgreesWithTheExactExpansion) {
  DoubleSampler sample(20240612, 100000, 999999);
  int failures = 0;
  for (int i = 0; i < 200000 && failures < 10; ++i) {
    const double x = sample.next(i);
    const Text shown = scientificText(x);
    if (readScientific(shown) != exactlyRounded(x, 7)) {
      ADD_FAILURE() << std::hexfloat << x << " shows " << shown;
      ++failures;
    }
  }
}

TEST(ToInt16, RoundsToNearestTiesToEven) {
  const struct {
    double value;
    int result;
  } cases[] = {
      {1.4999, 1}, {1.5, 2},   {2.5, 2},         {3.5, 4},         {-0.5, 0},          {-2.5, -2},
      {-3.5, -4},  {-1.6, -2}, {32767.0, 32767}, {32767.4, 32767}, {-32768.0, -32768}, {-32768.5, -32768},
  };
  for (const auto& c : cases) EXPECT_EQ(toInt16(c.value), c.result) << c.value;
}

TEST(ToInt16, OutOfRangeIsTheOverflowFault) {
  for (const double v : {32767.5, 32768.0, -32768.6, -32769.0, 1e10, kInf, -kInf, kNaN}) {
    EXPECT_THROW(toInt16(v), Fault) << v;
  }
}

}  // namespace
}  // namespace zx
