// A decimal number's nearest double, worked out exactly, in constant
// expressions as well as at run time: the catalogue's records become their
// numbers while the program is compiled, with the bits the run-time reading
// of their text gives.
//
// The number is gathered as its significant digits and a power of ten
// (`DecimalNumber`, filled from a text by `scanDecimal`); `nearestDouble`
// then divides or multiplies in integers as long as the number needs, so it
// rounds correctly (to nearest, ties to even) for any count of digits,
// subnormal results and overflow to infinity included. Digits past the
// first kMaxDigits only tell whether anything non-zero follows, which is
// all that the rounding of a double can depend on beyond them. Nothing here
// needs the library's floating-point conversions.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

namespace zx {

struct DecimalNumber {
  // Enough digits to tell any decimal number from every midpoint between
  // two doubles (none has more than 767 significant digits).
  static constexpr int kMaxDigits = 800;
  std::array<std::uint8_t, kMaxDigits + 1> digits{};  // the significant digits, no leading zero
  int count = 0;                                      // how many; a last digit 1 past kMaxDigits stands for the rest
  int power = 0;                                      // the value is digits x 10^power
  bool negative = false;
  bool anyDigit = false;  // the text had a digit at all

  constexpr void addDigit(int d) {
    if (count == 0 && d == 0) return;
    if (count < kMaxDigits) {
      digits[static_cast<std::size_t>(count++)] = static_cast<std::uint8_t>(d);
    } else {
      ++power;  // a digit dropped: only whether it is zero counts
      if (d != 0 && count == kMaxDigits) digits[static_cast<std::size_t>(count++)] = 1, --power;
    }
  }
};

// The characters a typed number passes over wherever they stand.
constexpr bool skippedInNumber(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// The letters that begin a typed number's exponent.
constexpr bool exponentLetter(char c) { return c == 'D' || c == 'd' || c == 'E' || c == 'e'; }

// The leading number of a text read by the rules of typed numbers: an
// optional sign, digits with at most one ".", an optional exponent letter D,
// d, E or e with an optional sign and digits; blanks, tabs, line feeds and
// carriage returns are skipped wherever they stand; reading stops at the
// first other character that cannot continue the number. The number goes
// into `d`, which takes its digits one by one (`addDigit`) and keeps its
// `negative`, `anyDigit` and `power` (the value is its digits x 10^power).
template <typename Number>
constexpr void scanTypedNumber(std::string_view text, Number& d) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  const auto skip = [&] {
    while (i < n && skippedInNumber(text[i])) ++i;
  };
  const auto isDigit = [&] { return i < n && text[i] >= '0' && text[i] <= '9'; };
  skip();
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    d.negative = text[i++] == '-';
    skip();
  }
  bool point = false;
  for (; i < n; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      d.anyDigit = true;
      d.addDigit(c - '0');
      if (point) --d.power;
    } else if (c == '.' && !point) {
      point = true;
    } else if (!skippedInNumber(c)) {
      break;
    }
  }
  if (!d.anyDigit || i >= n) return;
  if (!exponentLetter(text[i])) return;
  ++i;
  skip();
  bool negativeExponent = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negativeExponent = text[i++] == '-';
    skip();
  }
  int exponent = 0;  // held below a power that decides anything
  for (; isDigit(); skip()) {
    if (exponent < 100'000) exponent = exponent * 10 + (text[i] - '0');
    ++i;
  }
  d.power += negativeExponent ? -exponent : exponent;
}

// The leading number of a text, all its digits kept.
constexpr DecimalNumber scanDecimal(std::string_view text) {
  DecimalNumber d;
  scanTypedNumber(text, d);
  return d;
}

namespace nearest_detail {

// An unsigned integer of up to kLimbs 32-bit limbs, lowest first: room for
// 10^1124 shifted by 55 bits, the largest that nearestDouble meets.
class Natural {
 public:
  static constexpr int kLimbs = 130;

  constexpr bool isZero() const { return size_ == 0; }
  constexpr int bitLength() const {
    if (size_ == 0) return 0;
    std::uint32_t top = limbs_[static_cast<std::size_t>(size_ - 1)];
    int bits = 0;
    while (top != 0) {
      ++bits;
      top >>= 1;
    }
    return (size_ - 1) * 32 + bits;
  }
  // this = this * m + a
  constexpr void multiplyAdd(std::uint32_t m, std::uint32_t a) {
    std::uint64_t carry = a;
    for (int i = 0; i < size_; ++i) {
      const std::uint64_t v = std::uint64_t{limbs_[static_cast<std::size_t>(i)]} * m + carry;
      limbs_[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(v);
      carry = v >> 32;
    }
    if (carry != 0) limbs_[static_cast<std::size_t>(size_++)] = static_cast<std::uint32_t>(carry);
  }
  constexpr void multiplyByPowerOfTen(int n) {
    for (; n >= 9; n -= 9) multiplyAdd(1'000'000'000u, 0);
    std::uint32_t m = 1;
    for (; n > 0; --n) m *= 10;
    if (m != 1) multiplyAdd(m, 0);
  }
  constexpr void shiftLeft(int bits) {
    if (size_ == 0 || bits == 0) return;
    const int whole = bits / 32, part = bits % 32;
    std::array<std::uint32_t, kLimbs> moved{};
    for (int i = 0; i < size_; ++i) {
      const std::uint64_t v = std::uint64_t{limbs_[static_cast<std::size_t>(i)]} << part;
      moved[static_cast<std::size_t>(i + whole)] |= static_cast<std::uint32_t>(v);
      if (i + whole + 1 < kLimbs) moved[static_cast<std::size_t>(i + whole + 1)] |= static_cast<std::uint32_t>(v >> 32);
    }
    limbs_ = moved;
    size_ = std::min(size_ + whole + 1, kLimbs);
    trim();
  }
  constexpr void shiftRightOne() {
    for (int i = 0; i < size_; ++i) {
      std::uint32_t v = limbs_[static_cast<std::size_t>(i)] >> 1;
      if (i + 1 < size_) v |= limbs_[static_cast<std::size_t>(i + 1)] << 31;
      limbs_[static_cast<std::size_t>(i)] = v;
    }
    trim();
  }
  constexpr bool lessThan(const Natural& other) const {
    if (size_ != other.size_) return size_ < other.size_;
    for (int i = size_ - 1; i >= 0; --i) {
      const std::size_t k = static_cast<std::size_t>(i);
      if (limbs_[k] != other.limbs_[k]) return limbs_[k] < other.limbs_[k];
    }
    return false;
  }
  // this -= other, where other <= this.
  constexpr void subtract(const Natural& other) {
    std::int64_t borrow = 0;
    for (int i = 0; i < size_; ++i) {
      const std::size_t k = static_cast<std::size_t>(i);
      std::int64_t v = std::int64_t{limbs_[k]} - borrow - (i < other.size_ ? std::int64_t{other.limbs_[k]} : 0);
      borrow = v < 0 ? 1 : 0;
      limbs_[k] = static_cast<std::uint32_t>(v + (borrow << 32));
    }
    trim();
  }

 private:
  constexpr void trim() {
    while (size_ > 0 && limbs_[static_cast<std::size_t>(size_ - 1)] == 0) --size_;
  }
  std::array<std::uint32_t, kLimbs> limbs_{};
  int size_ = 0;
};

// floor(a / b) for a quotient below 2^56; `a` keeps the remainder.
constexpr std::uint64_t divide(Natural& a, Natural b) {
  b.shiftLeft(55);
  std::uint64_t q = 0;
  for (int bit = 55; bit >= 0; --bit) {
    if (!a.lessThan(b)) {
      a.subtract(b);
      q |= std::uint64_t{1} << bit;
    }
    b.shiftRightOne();
  }
  return q;
}

constexpr double fromBits(std::uint64_t bits) { return __builtin_bit_cast(double, bits); }

}  // namespace nearest_detail

// The double nearest to the number (ties to even); beyond the largest
// double it is infinity, below half the smallest it is zero, both with the
// number's sign.
constexpr double nearestDouble(const DecimalNumber& d) {
  using namespace nearest_detail;
  constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
  const std::uint64_t sign = d.negative ? kSignBit : 0;
  if (d.count == 0) return fromBits(sign);
  // 10^(count + power - 1) <= value < 10^(count + power).
  const int magnitude = d.count + d.power;
  if (magnitude - 1 > 308) return fromBits(sign | 0x7ff0000000000000u);
  if (magnitude <= -324) return fromBits(sign);  // below 10^-324, under half the smallest double
  Natural n, m;
  for (int i = 0; i < d.count; ++i) n.multiplyAdd(10, d.digits[static_cast<std::size_t>(i)]);
  m.multiplyAdd(1, 1);
  if (d.power >= 0) {
    n.multiplyByPowerOfTen(d.power);
  } else {
    m.multiplyByPowerOfTen(-d.power);
  }
  // The quotient n * 2^s / m taken with 54 bits (53 and one to round by), or
  // with the fewer bits a subnormal has (s at most 1075: units of 2^-1075).
  int s = 54 - (n.bitLength() - m.bitLength());
  if (s > 1075) s = 1075;
  if (s >= 0) {
    n.shiftLeft(s);
  } else {
    m.shiftLeft(-s);
  }
  std::uint64_t q = divide(n, m);
  bool sticky = !n.isZero();
  if (q >= std::uint64_t{1} << 54) {
    sticky = sticky || (q & 1) != 0;
    q >>= 1;
    --s;
  }
  std::uint64_t mantissa = q >> 1;
  if ((q & 1) != 0 && (sticky || (mantissa & 1) != 0)) ++mantissa;
  constexpr std::uint64_t kHidden = std::uint64_t{1} << 52;
  if (mantissa < kHidden) return fromBits(sign | mantissa);  // subnormal (or the smallest normal reached)
  int exponent = 1076 - s;                                   // biased
  if (mantissa == kHidden << 1) {
    mantissa >>= 1;
    ++exponent;
  }
  if (exponent >= 2047) return fromBits(sign | 0x7ff0000000000000u);
  return fromBits(sign | (static_cast<std::uint64_t>(exponent) << 52) | (mantissa - kHidden));
}

}  // namespace zx
