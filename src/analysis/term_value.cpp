// The arithmetic of a term. Quadruple precision is a call for each operation
// on x86, so the common terms are found with doubles where that gives the
// same bits, and are worked out wide only where it might not:
//
// - An unprefixed factor to the power 1 or -1 is one division or product of
//   two doubles, which the double arithmetic itself rounds to the same bits:
//   a product of two doubles is exact in quadruple precision, and a quotient
//   rounded to 113 bits and then to 53 rounds as it would at once, 113 being
//   at least twice 53 and 2.
// - A term of one prefix or none, to a power of 1, 2, -1 or -2, is a ratio
//   of products of two or three doubles. Its value is estimated as the sum
//   of two doubles (products without rounding error, one division with its
//   remainder), to within 2^-100 of itself, and the quadruple result lies
//   within 2^-109 of the exact ratio. Rounded to a double, both are the
//   double nearest the ratio unless the ratio lies within those bounds of a
//   point half-way between two doubles: where the estimate stands farther
//   than 2^-90 from every such point its rounding is the result, and only
//   otherwise (about once in 2^37 terms, and for exact ties) is the term
//   worked out wide.
// - Values near the ends of the double range, and every other term, are
//   worked out wide.
#include "analysis/term_value.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>

#include "numbers/fault.h"

namespace zx {

namespace {

// b to the power e. A whole power is made by squaring, in quadruple
// precision on every machine. A power with a fraction (m^0.5) is the one
// value that comes from the C library's powl: of the same precision except
// on x86, where it has 64 significant bits before it is widened.
TermReal termPower(TermReal b, double e) {
  if (e == std::trunc(e) && std::fabs(e) <= 2147483647.0) {
    auto n = static_cast<std::uint64_t>(std::fabs(e));
    // The squares of b for the set bits of n, multiplied in from the
    // lowest. No product with 1 and no square that no bit needs is made:
    // each is a call on x86, and leaving them out changes no bit.
    TermReal result = 1;
    bool first = true;
    TermReal square = b;
    for (;;) {
      if ((n & 1) != 0) {
        result = first ? square : result * square;
        first = false;
      }
      n >>= 1;
      if (n == 0) break;
      square *= square;
    }
    return e < 0 ? 1 / result : result;
  }
  return static_cast<TermReal>(std::pow(static_cast<long double>(b), static_cast<long double>(e)));
}

// The term worked out in quadruple precision. Beyond the largest double is
// the overflow fault: the double the value rounds to tells, but where it is
// the largest double or not finite the exact value is compared.
double wideTermValue(double quantity, double factor, const TermPrefixes& prefixes, double e) {
  TermReal b = static_cast<TermReal>(factor);
  if (prefixes.count > 0) b /= prefixes.wideProduct();
  // The common powers 1 and -1 need no power: one division or product.
  const TermReal wide = static_cast<TermReal>(quantity);
  TermReal q = 0;
  if (e == 1) {
    q = wide / b;
  } else if (e == -1) {
    q = wide * b;
  } else {
    q = wide / termPower(b, e);
  }
  const double rounded = static_cast<double>(q);
  if (!(std::fabs(rounded) < std::numeric_limits<double>::max())) {
    const TermReal largest = static_cast<TermReal>(std::numeric_limits<double>::max());
    if (!(q <= largest && q >= -largest)) throw Fault("overflow");
  }
  return rounded;
}

// A value held as the sum of two doubles, the second far below the first.
struct DoublePair {
  double hi = 0;
  double lo = 0;
};

// a * b as hi + lo exactly (for products far from overflow and underflow).
// With a fused multiply-add the compiler may also use it to contract other
// products, which would spoil Dekker's sums; without one it cannot.
DoublePair exactProduct(double a, double b) {
  const double p = a * b;
#if defined(__FP_FAST_FMA)
  return {p, std::fma(a, b, -p)};
#else
  // Veltkamp's split of each factor into halves of 26 bits, whose products
  // are exact, and Dekker's sum of them less the rounded product.
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const auto split = [](double x) {
    const double c = kSplitter * x;
    const double high = c - (c - x);
    return DoublePair{high, x - high};
  };
  const DoublePair x = split(a);
  const DoublePair y = split(b);
  return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
#endif
}

// The pair times a double, to within about 2^-104 of the product.
DoublePair times(DoublePair a, double b) {
  DoublePair p = exactProduct(a.hi, b);
  p.lo += a.lo * b;
  return p;
}

// Whether every value lies well inside the doubles' range (from 2^-200 to
// 2^200), so that no product of three of them, nor their rounding errors,
// comes near overflow or the subnormals.
bool wellInside(std::initializer_list<double> values) {
  for (const double v : values) {
    const double size = std::fabs(v);
    if (!(size > 0x1p-200 && size < 0x1p200)) return false;
  }
  return true;
}

// The double nearest n / d, where the sum of each pair lies within about
// 2^-103 of the value it stands for; nothing where the quotient lies too
// near a point half-way between two doubles to tell.
std::optional<double> nearestQuotient(DoublePair n, DoublePair d) {
  const double q1 = n.hi / d.hi;
  // The remainder n - q1 * d: n.hi less the exact product q1 * d.hi is exact
  // (the two are within a factor of 2 of each other), the rest is far
  // smaller.
  const DoublePair p = exactProduct(q1, d.hi);
  const double remainder = (((n.hi - p.hi) - p.lo) + n.lo) - q1 * d.lo;
  const double q2 = remainder / d.hi;
  // q1 + q2 as its rounding s and what the rounding left out, t (exactly:
  // |q2| is far below |q1|).
  const double s = q1 + q2;
  const double t = q2 - (s - q1);
  if (!std::isnormal(s)) return std::nullopt;
  // The neighbour of s on the side of t, and the half-way point between
  // them: the estimate must stand clear of it by more than its own error and
  // that of the quadruple result. With t = 0 it is the nearer of the two,
  // the one towards 0. On the magnitudes, the neighbours are the doubles
  // whose bits are one more and one less.
  const double size = std::fabs(s);
  const bool outwards = (t > 0) == (s > 0) && t != 0;
  const auto bits = __builtin_bit_cast(std::uint64_t, size);
  const double neighbour = __builtin_bit_cast(double, outwards ? bits + 1 : bits - 1);
  const double halfGap = std::fabs(neighbour - size) * 0.5;
  if (!(std::fabs(t) < halfGap - size * 0x1p-90)) return std::nullopt;
  return s;
}

// The term of one prefix or none, to the power 1, 2, -1 or -2, from the
// estimate, where it decides.
std::optional<double> estimatedTermValue(double quantity, double factor, const TermPrefixes& prefixes, double e) {
  if (prefixes.count > 1 || !(e == 1 || e == -1 || e == 2 || e == -2)) return std::nullopt;
  const double prefix = prefixes.first;
  if (!wellInside({quantity, factor, prefix})) return std::nullopt;
  // quantity / (factor / prefix)^e = quantity * up^|e| / down^|e|.
  const double up = e > 0 ? prefix : factor;
  const double down = e > 0 ? factor : prefix;
  const bool squared = e == 2 || e == -2;
  // Without a prefix one of them is 1, and its products are exact too.
  DoublePair n = exactProduct(quantity, up);
  if (squared) n = times(n, up);
  const DoublePair d = squared ? exactProduct(down, down) : DoublePair{down, 0};
  return nearestQuotient(n, d);
}

}  // namespace

namespace {

// Every term but an unprefixed one to the power 1 or -1 whose value is a
// normal double: in a function of its own, so that the common term carries
// none of its room.
[[gnu::noinline]] double otherTermValue(double quantity, double factor, const TermPrefixes& prefixes, double e) {
  if (!(prefixes.count == 0 && (e == 1 || e == -1))) {
    if (std::optional<double> estimated = estimatedTermValue(quantity, factor, prefixes, e)) return *estimated;
  }
  return wideTermValue(quantity, factor, prefixes, e);
}

}  // namespace

double termValue(double quantity, double factor, const TermPrefixes& prefixes, double e) {
  if (prefixes.count == 0 && (e == 1 || e == -1)) {
    const double r = e == 1 ? quantity / factor : quantity * factor;
    if (std::isnormal(r) && std::fabs(r) < std::numeric_limits<double>::max()) return r;
  }
  return otherTermValue(quantity, factor, prefixes, e);
}

}  // namespace zx
