// Doubles to exact decimal digits and decimal numbers to the nearest double,
// with integers of many limbs: a double is m * 2^e for a 53-bit integer m,
// so its decimal expansion is m * 2^e (e >= 0) or m * 5^-e shifted by -e
// places, and a decimal number N * 10^p lies between two doubles that an
// integer division of N * 10^p by a power of two (or of N by 10^-p) tells
// apart. Nothing here uses the C library's conversions.
#include "numbers/exact_decimal.h"

#include <algorithm>
#include <cmath>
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

// A non-negative integer in 32-bit limbs, the lowest first: room for
// 10^1130 shifted by 60 bits, the largest that reading a number needs.
class BinaryInteger {
 public:
  static constexpr int kCapacity = 125;

  explicit BinaryInteger(std::uint64_t v = 0) {
    while (v != 0) {
      limbs_[size_++] = static_cast<std::uint32_t>(v);
      v >>= 32;
    }
  }

  bool isZero() const { return size_ == 0; }
  int bitLength() const {
    if (size_ == 0) return 0;
    int bits = 0;
    for (std::uint32_t top = limbs_[size_ - 1]; top != 0; top >>= 1) ++bits;
    return (size_ - 1) * 32 + bits;
  }

  // this = this * factor + addend, factor and addend below 2^32.
  void multiplyAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (int i = 0; i < size_; ++i) {
      const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
      limbs_[i] = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs_[size_++] = static_cast<std::uint32_t>(carry);
  }
  void multiplyPowerOfTen(int count) {
    for (; count >= 9; count -= 9) multiplyAdd(1000000000, 0);
    std::uint32_t rest = 1;
    for (; count > 0; --count) rest *= 10;
    if (rest != 1) multiplyAdd(rest, 0);
  }

  void shiftLeft(int bits) {
    if (size_ == 0 || bits == 0) return;
    const int whole = bits / 32;
    const int part = bits % 32;
    std::uint32_t shifted[kCapacity + 1] = {};
    for (int i = 0; i < size_; ++i) {
      const std::uint64_t v = std::uint64_t{limbs_[i]} << part;
      shifted[i + whole] |= static_cast<std::uint32_t>(v);
      shifted[i + whole + 1] |= static_cast<std::uint32_t>(v >> 32);
    }
    size_ += whole + 1;
    std::memcpy(limbs_, shifted, sizeof(std::uint32_t) * static_cast<std::size_t>(size_));
    trim();
  }
  void shiftRightOne() {
    for (int i = 0; i < size_; ++i) {
      limbs_[i] = (limbs_[i] >> 1) | (i + 1 < size_ ? limbs_[i + 1] << 31 : 0);
    }
    trim();
  }

  bool atLeast(const BinaryInteger& other) const {
    if (size_ != other.size_) return size_ > other.size_;
    for (int i = size_ - 1; i >= 0; --i) {
      if (limbs_[i] != other.limbs_[i]) return limbs_[i] > other.limbs_[i];
    }
    return true;
  }
  // this -= other; this is at least other.
  void subtract(const BinaryInteger& other) {
    std::int64_t borrow = 0;
    for (int i = 0; i < size_; ++i) {
      std::int64_t v = std::int64_t{limbs_[i]} - (i < other.size_ ? std::int64_t{other.limbs_[i]} : 0) - borrow;
      borrow = v < 0 ? 1 : 0;
      limbs_[i] = static_cast<std::uint32_t>(v + (borrow << 32));
    }
    trim();
  }

 private:
  void trim() {
    while (size_ > 0 && limbs_[size_ - 1] == 0) --size_;
  }

  std::uint32_t limbs_[kCapacity + 1] = {};
  int size_ = 0;
};

// Significant digits beyond these only tell whether the rest is zero: a
// number whose first 800 digits are those of N and whose rest is not zero
// lies strictly between N and N + 1 units of its 800th digit, where no double
// and no midpoint of two doubles lies (those have at most 767 digits).
constexpr int kKeptDigits = 800;

}  // namespace

int exactDigits(double x, char* digits, int& lead) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  int biased = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0) {
    biased = 1;  // subnormal
  } else {
    mantissa |= std::uint64_t{1} << 52;
  }
  const int exponent = biased - 1075;  // |x| = mantissa * 2^exponent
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

double nearestDouble(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  // The significant digits as an integer N and the power p of its last digit.
  BinaryInteger n;
  int kept = 0;
  int power = 0;
  bool restNonZero = false;
  bool point = false;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    const char c = text[i];
    if (c == '.') {
      point = true;
      continue;
    }
    if (point) --power;
    if (kept == 0 && c == '0') continue;
    if (kept < kKeptDigits) {
      n.multiplyAdd(10, static_cast<std::uint32_t>(c - '0'));
      ++kept;
    } else {
      ++power;
      restNonZero = restNonZero || c != '0';
    }
  }
  if (restNonZero) {  // a stand-in inside the same gap between doubles
    n.multiplyAdd(10, 1);
    ++kept;
    --power;
  }
  if (i < text.size()) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    int exponent = 0;
    for (; i < text.size(); ++i) exponent = std::min(exponent * 10 + (text[i] - '0'), 100000);
    power += negativeExponent ? -exponent : exponent;
  }
  const double zero = negative ? -0.0 : 0.0;
  if (kept == 0) return zero;
  const int firstPower = kept - 1 + power;
  if (firstPower > 309) return negative ? -HUGE_VAL : HUGE_VAL;
  if (firstPower < -325) return zero;

  // q = N * 10^p * 2^s rounded down, with s chosen so that q has 54 or 55
  // bits; `rest` says whether anything was rounded away.
  BinaryInteger numerator = n;
  BinaryInteger denominator(1);
  if (power >= 0) {
    numerator.multiplyPowerOfTen(power);
  } else {
    denominator.multiplyPowerOfTen(-power);
  }
  int s = 54 - (numerator.bitLength() - denominator.bitLength());
  if (s > 0) {
    numerator.shiftLeft(s);
  } else {
    denominator.shiftLeft(-s);
  }
  denominator.shiftLeft(54);
  std::uint64_t q = 0;
  for (int bit = 54; bit >= 0; --bit) {
    if (numerator.atLeast(denominator)) {
      numerator.subtract(denominator);
      q |= std::uint64_t{1} << bit;
    }
    denominator.shiftRightOne();
  }
  bool rest = !numerator.isZero();
  if (q >= std::uint64_t{1} << 54) {
    rest = rest || (q & 1) != 0;
    q >>= 1;
    --s;
  }
  // The value is q * 2^-s with q of 54 bits: 53 to keep and one to round
  // on, or more to round away where the value is subnormal (its last kept
  // bit may stand for no less than 2^-1074).
  const int drop = 1 + std::max(0, s - 1075);
  if (drop > 55) return zero;
  const std::uint64_t kept53 = q >> drop;
  const bool half = ((q >> (drop - 1)) & 1) != 0;
  rest = rest || (q & ((std::uint64_t{1} << (drop - 1)) - 1)) != 0;
  const std::uint64_t m = kept53 + ((half && (rest || (kept53 & 1) != 0)) ? 1 : 0);
  const double value = std::ldexp(static_cast<double>(m), drop - s);
  return negative ? -value : value;
}

}  // namespace zx
