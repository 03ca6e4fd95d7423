// The exact decimal digits of a double, by integer arithmetic of the
// program's own: the same digits from every compiler and C library.
#pragma once

#include <cstdint>

namespace zx {

// No double has more significant decimal digits than this in its exact
// expansion (the smallest subnormal times an odd 53-bit integer has 767).
inline constexpr int kMaxExactDigits = 767;

// |x| = mantissa * 2^exponent, for a finite x: the mantissa with its
// leading bit (below 2^53), the exponent that of its last bit.
struct BinaryParts {
  std::uint64_t mantissa;
  int exponent;
};
BinaryParts binaryParts(double x);

// The exact decimal expansion of |x| (x finite and not zero): its
// significant digits, '0' to '9' with no leading or trailing zeros, written
// to `digits` (room for kMaxExactDigits), and the power of ten of the first
// digit in `lead`. Returns how many digits were written.
int exactDigits(double x, char* digits, int& lead);

}  // namespace zx
