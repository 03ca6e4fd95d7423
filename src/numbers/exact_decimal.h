// Exact conversions between doubles and decimal digits, by integer
// arithmetic of the program's own: the same digits and the same bits from
// every compiler and C library.
#pragma once

#include <string_view>

namespace zx {

// No double has more significant decimal digits than this in its exact
// expansion (the smallest subnormal times an odd 53-bit integer has 767).
inline constexpr int kMaxExactDigits = 767;

// The exact decimal expansion of |x| (x finite and not zero): its
// significant digits, '0' to '9' with no leading or trailing zeros, written
// to `digits` (room for kMaxExactDigits), and the power of ten of the first
// digit in `lead`. Returns how many digits were written.
int exactDigits(double x, char* digits, int& lead);

// The double nearest to a decimal number written as an optional sign, digits
// with at most one ".", and an optional "e" or "E" with an optional sign and
// digits (the text holds nothing else and at least one digit). Ties go to
// the even double, as IEEE reading does; a value beyond the largest double
// is infinity of its sign, one below half the smallest subnormal is zero.
double nearestDouble(std::string_view text);

}  // namespace zx
