// The arithmetic of a term: whichever way it is found, the value is the one
// quadruple precision gives, rounded once to a double, bit for bit.
#include "analysis/term_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "numbers/fault.h"
#include "support/test_support.h"

namespace zx {
namespace {

// The term as quadruple precision works it out, step by step: the factor
// divided by the prefixes' product, to the power (b^2 as b * b, b^3 as
// b * (b * b), and one division for a negative power), the quantity divided
// by that; for the power -1 the quantity times b.
double wideReference(double quantity, double factor, const std::vector<double>& prefixes, int e) {
  TermReal b = factor;
  if (!prefixes.empty()) {
    TermReal product = prefixes[0];
    for (std::size_t i = 1; i < prefixes.size(); ++i) product = product * static_cast<TermReal>(prefixes[i]);
    b /= product;
  }
  if (e == -1) return static_cast<double>(quantity * b);
  const int n = e < 0 ? -e : e;
  const TermReal power = n == 1 ? b : n == 2 ? b * b : b * (b * b);
  return static_cast<double>(quantity / (e < 0 ? 1 / power : power));
}

TermPrefixes taken(const std::vector<double>& values) {
  TermPrefixes prefixes;
  for (const double v : values) prefixes.take(v);
  return prefixes;
}

void expectSameAsWide(double quantity, double factor, const std::vector<double>& prefixes, int e) {
  const double expected = wideReference(quantity, factor, prefixes, e);
  const double found = termValue(quantity, factor, taken(prefixes), e);
  EXPECT_EQ(test::bitsOf(found), test::bitsOf(expected))
      << quantity << " and " << factor << " over " << prefixes.size() << " prefixes to " << e << ": " << found
      << " for " << expected;
}

// A double of random significand between 2^low and 2^high.
double randomDouble(std::mt19937_64& random, int low, int high) {
  const double mantissa = 1 + static_cast<double>(random() >> 11) * 0x1p-53;
  return std::ldexp(mantissa, low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1)));
}

TEST(TermValue, RandomTermsRoundAsQuadruplePrecisionDoes) {
  std::mt19937_64 random(2024);
  const std::vector<double> prefixValues = {1e18, 1e3, 1e2, 1e1, 1e-1, 1e-2, 1e-3, 1e-6, 1e-18, 1e-24};
  for (int i = 0; i < 40000; ++i) {
    const double quantity = randomDouble(random, -70, 70);
    const double factor = randomDouble(random, -60, 60);
    std::vector<double> prefixes;
    for (unsigned k = static_cast<unsigned>(random() % 4); k-- > 1;) {
      prefixes.push_back(prefixValues[random() % prefixValues.size()]);
    }
    const int powers[] = {1, -1, 2, -2, 3, -3};
    expectSameAsWide(quantity, factor, prefixes, powers[random() % 6]);
  }
}

TEST(TermValue, RatiosOnAndBesideThePointsHalfWayBetweenTwoDoubles) {
  // quantity * 3 / 2 for an odd quantity of 53 bits is exactly half-way
  // between two doubles; quantity * 3 / 4 (a prefix of 4 over a factor of 3,
  // to the power -1) too, and the quantities beside them give ratios just
  // off those points.
  std::mt19937_64 random(77);
  for (int i = 0; i < 2000; ++i) {
    const double odd = std::ldexp(static_cast<double>((random() >> 11) | 1 | (std::uint64_t{1} << 52)), -40);
    for (const double quantity : {odd, std::nextafter(odd, 0.0), std::nextafter(odd, 1e300)}) {
      expectSameAsWide(quantity, 3, {2}, -1);
      expectSameAsWide(quantity, 3, {4}, -1);
      expectSameAsWide(quantity, 1.0 / 3, {2}, 1);
      expectSameAsWide(quantity, 3, {}, -2);
    }
  }
}

TEST(TermValue, ExactRatiosAndTheCommonPrefixes) {
  const struct {
    double quantity;
    double factor;
    std::vector<double> prefixes;
    int e;
    double value;
  } cases[] = {
      {62, 1, {1e3}, -1, 0.062},     // 62 m in km
      {5, 1, {1e3}, 1, 5000},        // 5 km in m
      {3.8, 1000, {1e3}, 1, 3.8},    // 3.8 kg in kg
      {2, 39.37007874015748, {}, 2, 2 * 0.00064516},
      {100, 1, {1e-2}, 2, 0.01},     // 100 cm^2 in m^2
  };
  for (const auto& c : cases) {
    expectSameAsWide(c.quantity, c.factor, c.prefixes, c.e);
    EXPECT_NEAR(termValue(c.quantity, c.factor, taken(c.prefixes), c.e), c.value, c.value * 1e-15);
  }
}

TEST(TermValue, NearTheEndsOfTheDoublesAsQuadruplePrecisionDoes) {
  // Past the largest double the overflow fault; just below it, and down to
  // the subnormals, the wide value.
  EXPECT_THROW(static_cast<void>(termValue(1e300, 1e-10, {}, 1)), Fault);
  EXPECT_THROW(static_cast<void>(termValue(1e300, 1e-10, taken({1e3}), 1)), Fault);
  const double largest = std::numeric_limits<double>::max();
  for (const double quantity : {largest, largest / 1000, 1e-300, 3e-310, 1e250, 1e-250}) {
    for (const int e : {1, -1, 2, -2}) {
      for (const std::vector<double>& prefixes : {std::vector<double>{}, std::vector<double>{1e3}}) {
        const double expected = wideReference(quantity, 1.5, prefixes, e);
        if (!std::isfinite(expected) || std::fabs(expected) >= largest) continue;
        expectSameAsWide(quantity, 1.5, prefixes, e);
      }
    }
  }
}

}  // namespace
}  // namespace zx
