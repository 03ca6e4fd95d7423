// The arithmetic of one term of a unit specification: the quantity divided
// by the prefixed unit's factor to the term's power, worked out in IEEE
// quadruple precision (113-bit significands) and rounded once to a double,
// with the same bits on every machine.
#pragma once

#include <limits>

namespace zx {

// Quadruple precision: the long double of AArch64 and WebAssembly is that
// format, and on x86, whose long double has 64-bit significands, the
// compiler's __float128 is (its arithmetic comes with the compiler's
// runtime library, a call for each operation).
#if defined(__x86_64__) || defined(__i386__)
using TermReal = __float128;
#else
using TermReal = long double;
static_assert(std::numeric_limits<long double>::digits == 113, "a long double of quadruple precision");
#endif

// The prefixes taken off a term, in turn: the first one's value as it
// stands, and their product in quadruple precision, made from the second
// on (most terms have one prefix or none, and their value needs no
// quadruple precision).
struct TermPrefixes {
  int count = 0;
  double first = 1;
  TermReal product = 1;  // of two or more prefixes; see wideProduct

  void take(double value) {
    if (count == 0) {
      first = value;
    } else {
      product = (count == 1 ? static_cast<TermReal>(first) : product) * static_cast<TermReal>(value);
    }
    ++count;
  }
  // The product of the prefixes taken, in quadruple precision.
  TermReal wideProduct() const { return count == 1 ? static_cast<TermReal>(first) : product; }
};

// quantity / (factor / prefixes)^e in quadruple precision (the factor
// divided by the prefixes' product, to the power e, the quantity divided by
// that), rounded once to a double; the overflow fault where it lies beyond
// the largest double. Every value that is not 0 or infinite is the double
// that arithmetic gives.
double termValue(double quantity, double factor, const TermPrefixes& prefixes, double e);

}  // namespace zx
