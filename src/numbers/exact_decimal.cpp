// Doubles to their exact decimal digits with an integer of many decimal
// limbs: a double is m * 2^e for a 53-bit integer m, so its decimal
// expansion is the digits of m * 2^e (e >= 0), or of m * 5^-e with the point
// -e places from the right. Nothing here uses the C library's conversions.
#include "numbers/exact_decimal.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zx {
namespace {

// A non-negative integer in limbs of nine decimal digits, the lowest first.
// m * 5^1074 has 767 digits: 86 limbs.
class DecimalInteger {
 public:
  explicit DecimalInteger(std::uint64_t v) {
    while (v != 0) {
      limbs_[size_++] = static_cast<std::uint32_t>(v % kBase);
      v /= kBase;
    }
  }

  // Multiplies by a factor below 2^32.
  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < size_; ++i) {
      const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
      limbs_[i] = static_cast<std::uint32_t>(product % kBase);
      carry = product / kBase;
    }
    while (carry != 0) {
      limbs_[size_++] = static_cast<std::uint32_t>(carry % kBase);
      carry /= kBase;
    }
  }
  // Multiplies by base^count, `batch` being the largest power of base below
  // 2^32 and `perBatch` its exponent.
  void multiplyPower(std::uint32_t base, std::uint32_t batch, int perBatch, int count) {
    for (; count >= perBatch; count -= perBatch) multiply(batch);
    std::uint32_t rest = 1;
    for (; count > 0; --count) rest *= base;
    if (rest != 1) multiply(rest);
  }

  // The digits, the first not zero; returns how many.
  int write(char* out) const {
    char top[10];
    int n = 0;
    for (std::uint32_t v = limbs_[size_ - 1]; v != 0; v /= 10) top[n++] = static_cast<char>('0' + v % 10);
    int count = 0;
    while (n > 0) out[count++] = top[--n];
    for (int i = size_ - 2; i >= 0; --i) {
      std::uint32_t v = limbs_[i];
      for (int k = 8; k >= 0; --k) {
        out[count + k] = static_cast<char>('0' + v % 10);
        v /= 10;
      }
      count += 9;
    }
    return count;
  }

 private:
  static constexpr std::uint64_t kBase = 1000000000;
  std::uint32_t limbs_[90] = {};
  int size_ = 0;
};

}  // namespace

BinaryParts binaryParts(double x) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  int biased = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0) {
    biased = 1;  // subnormal
  } else {
    mantissa |= std::uint64_t{1} << 52;
  }
  return {mantissa, biased - 1075};
}

int exactDigits(double x, char* digits, int& lead) {
  const auto [mantissa, exponent] = binaryParts(x);
  DecimalInteger n(mantissa);
  if (exponent >= 0) {
    n.multiplyPower(2, 1u << 31, 31, exponent);
  } else {
    n.multiplyPower(5, 1220703125u, 13, -exponent);  // 5^13
  }
  int count = n.write(digits);
  lead = count - 1 + std::min(exponent, 0);
  while (count > 0 && digits[count - 1] == '0') --count;
  return count;
}

}  // namespace zx
