// The exact decimal digits of a double, by integer arithmetic of the
// program's own: the same digits from every compiler and C library.
#pragma once

namespace zx {

// No double has more significant decimal digits than this in its exact
// expansion (the smallest subnormal times an odd 53-bit integer has 767).
inline constexpr int kMaxExactDigits = 767;

// The exact decimal expansion of |x| (x finite and not zero): its
// significant digits, '0' to '9' with no leading or trailing zeros, written
// to `digits` (room for kMaxExactDigits), and the power of ten of the first
// digit in `lead`. Returns how many digits were written.
int exactDigits(double x, char* digits, int& lead);

}  // namespace zx
