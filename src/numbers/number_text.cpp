// The number/text conversions: numbers shown on the screen and numbers read
// from typed text, digit for digit by fixed rules.
//
// Every conversion works on decimal digits of its own making, never on the
// C library's rounding, so the texts and the values read are the same from
// every compiler:
// - numberText, fixedText and scientificText start from the exact decimal
//   expansion of the double (every double is a finite binary fraction, so its
//   decimal expansion ends; exactDigits writes it in full, and a 128-bit
//   scaling gives the digits needed for most values without it) and round it
//   half up on the magnitude, that is half away from zero, by hand.
// - currencyText rounds the same exact expansion to four decimals with ties
//   to even, so only a double that lies exactly on the half is a tie
//   (0.03125); 0.12345 lies a little above it and goes up.
//
// The digits and the texts are put together in buffers on the stack, so a
// number text costs one allocation at most: that of the text it returns.
#include "numbers/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "numbers/exact_decimal.h"
#include "numbers/fault.h"
#include "numbers/nearest_double.h"

namespace zx {
namespace {

// A non-negative decimal number: the value is 0.d1 d2 d3 ... scaled so that
// the first digit d1 stands for 10^lead. No leading zeros; no digits at all
// for zero. The digits are held in the record itself: no double has more
// than 767 significant digits.
struct Decimal {
  static constexpr int kCapacity = 800;
  int count = 0;  // the digits held
  int lead = 0;
  // The digits held as one whole number, where they were written from one
  // that fits 64 bits; 0 where that is not known.
  std::uint64_t whole = 0;
  char digits[kCapacity];  // '0' to '9'; only the first `count` mean anything

  bool isZero() const { return count == 0; }
  // The power of ten of the last digit held.
  int lastPower() const { return lead - count + 1; }
  // The digit standing for 10^power (0 outside the digits held).
  int digitAt(int power) const {
    const int index = lead - power;
    if (index < 0 || index >= count) return 0;
    return digits[index] - '0';
  }
  void setZero() {
    count = 0;
    lead = 0;
    whole = 0;
  }
  // One unit of 10^power.
  void setOne(int power) {
    digits[0] = '1';
    count = 1;
    lead = power;
    whole = 0;
  }
};

void dropTrailingZeros(Decimal& d) {
  while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count;
  if (d.count == 0) d.lead = 0;
}

// The exact decimal expansion of |x|.
void exactDecimal(double x, Decimal& d) {
  if (x == 0) {
    d.setZero();
    return;
  }
  d.count = exactDigits(x, d.digits, d.lead);
}

// Adds one unit at the last digit held (the digits are non-empty). A carry
// through every digit leaves one unit of the next power up (the zeros behind
// it are dropped by the rounding that called this).
void incrementLast(Decimal& d) {
  int i = d.count;
  while (i > 0) {
    --i;
    if (d.digits[i] == '9') {
      d.digits[i] = '0';
    } else {
      ++d.digits[i];
      return;
    }
  }
  d.setOne(d.lead + 1);
}

// Keeps the digits down to 10^power, rounding half up on the magnitude.
void roundHalfUp(Decimal& d, int power) {
  if (d.isZero() || d.lastPower() >= power) return;
  const int firstDropped = d.digitAt(power - 1);
  const int keep = d.lead - power + 1;
  if (keep <= 0) {
    // Everything lies below the kept place; only a first dropped digit at
    // 10^(power-1) can round up to one unit of 10^power.
    if (keep == 0 && firstDropped >= 5) {
      d.setOne(power);
    } else {
      d.setZero();
    }
    return;
  }
  d.count = keep;
  d.whole = 0;
  if (firstDropped >= 5) incrementLast(d);
  dropTrailingZeros(d);
}

// Keeps the digits down to 10^power, rounding half to even.
void roundHalfEven(Decimal& d, int power) {
  if (d.isZero() || d.lastPower() >= power) return;
  const int keep = d.lead - power + 1;
  const int firstDropped = d.digitAt(power - 1);
  bool restNonZero = false;
  for (int p = power - 2; p >= d.lastPower(); --p) {
    if (d.digitAt(p) != 0) {
      restNonZero = true;
      break;
    }
  }
  const bool lastOdd = d.digitAt(power) % 2 == 1;
  const bool up = firstDropped > 5 || (firstDropped == 5 && (restNonZero || lastOdd));
  if (keep <= 0) {
    if (keep == 0 && up) {
      d.setOne(power);
    } else {
      d.setZero();
    }
    return;
  }
  d.count = keep;
  d.whole = 0;
  if (up) incrementLast(d);
  dropTrailingZeros(d);
}

// A number text put together in a buffer of its own, then made a Text in
// one piece. The longest text built here is the integer part of a currency
// text (309 digits) with its sign and four decimals; a fixed text checks its
// width before it writes.
class TextBuilder {
 public:
  void add(char c) { buffer_[size_++] = c; }
  void add(std::string_view s) {
    std::memcpy(buffer_ + size_, s.data(), s.size());
    size_ += s.size();
  }
  void addNumber(int n) {
    size_ = static_cast<std::size_t>(std::to_chars(buffer_ + size_, buffer_ + kCapacity, n).ptr - buffer_);
  }
  // The digits of d for the powers from `high` down to `low`, zeros outside
  // the digits held.
  void addDigits(const Decimal& d, int high, int low) {
    int p = high;
    for (; p >= low && p > d.lead; --p) add('0');
    const int first = d.lead - p;
    const int held = std::min(p - low + 1, d.count - first);
    if (held > 0) {
      add(std::string_view(d.digits + first, static_cast<std::size_t>(held)));
      p -= held;
    }
    for (; p >= low; --p) add('0');
  }
  Text text() const { return Text(buffer_, size_); }
  void writeInto(Text& text) const { text.assign(buffer_, size_); }

 private:
  static constexpr std::size_t kCapacity = 400;
  char buffer_[kCapacity];
  std::size_t size_ = 0;
};

// The number of integer digits of d: none for a value below 1.
int integerDigitCount(const Decimal& d) { return d.isZero() || d.lead < 0 ? 0 : d.lead + 1; }

void requireFinite(double x) {
  if (!std::isfinite(x)) throw Fault("overflow");
}

__extension__ typedef unsigned __int128 Wide;

// 10^0 to 10^38: the powers of ten below 2^128.
constexpr std::array<Wide, 39> kWidePowersOfTen = [] {
  std::array<Wide, 39> powers{};
  Wide p = 1;
  for (Wide& entry : powers) {
    entry = p;
    p *= 10;
  }
  return powers;
}();

// The number of decimal digits of v (v > 0). Its bit width b leaves two
// counts, floor(b log10 2) and one more (1233 / 4096 stands for log10 2 and
// gives the floor exactly for every b up to 128); one comparison decides.
int decimalDigitCount(Wide v) {
  const auto high = static_cast<std::uint64_t>(v >> 64);
  const int bits = high != 0 ? 128 - std::countl_zero(high) : 64 - std::countl_zero(static_cast<std::uint64_t>(v));
  const int t = (bits * 1233) >> 12;
  return t + (v >= kWidePowersOfTen[static_cast<std::size_t>(t)] ? 1 : 0);
}

// |x| as a 128-bit integer `scaled` standing for scaled / 10^scale, where
// that is possible: whole numbers below 2^127 exactly (scale 0), and values
// below 2^53 whose binary point lies at most 127 places to the left with
// their digits down to 10^-22, cut off there, not rounded (scale 22). False
// for other doubles.
bool scaledValue(double x, Wide& scaled, int& scale) {
  const auto [mantissa, exponent] = binaryParts(x);
  if (exponent >= 0) {
    if (exponent > 127 - 53) return false;
    scaled = static_cast<Wide>(mantissa) << exponent;
    scale = 0;
    return true;
  }
  if (-exponent > 127) return false;
  // 10^22 is below 2^74 and the mantissa below 2^53: no overflow.
  scaled = (static_cast<Wide>(mantissa) * kWidePowersOfTen[22]) >> -exponent;
  scale = 22;
  return true;
}

// Whether the digit of 10^(power-1) is exact in a scaled value: always for
// a whole number, down to 10^-22 for the others.
bool firstDroppedIsExact(int scale, int power) { return scale == 0 || power - 1 >= -scale; }

// The eight decimal digits of v (below 10^8), leading zeros included, one
// a byte from the first (the lowest byte) on, as the values 0 to 9: the
// halves, quarters and eighths are split in all the lanes of one word at
// once, each division by 100 or 10 a multiplication and a shift that is
// exact for the lane's range.
std::uint64_t eightDigits(std::uint64_t v) {
  const std::uint64_t halves = (v / 10000) | ((v % 10000) << 32);                // two lanes below 10^4
  const std::uint64_t high2 = ((halves * 10486) >> 20) & 0x0000007F0000007FULL;  // each lane / 100
  const std::uint64_t quarters = high2 | ((halves - 100 * high2) << 16);         // four lanes below 100
  const std::uint64_t tens = ((quarters * 103) >> 10) & 0x000F000F000F000FULL;   // each lane / 10
  return tens | ((quarters - 10 * tens) << 8);
}

// d = v units of 10^unitPower for v from 1 to below 10^16: all sixteen
// digits made at once, the leading zeros shifted out and the closing ones
// counted off. The digits go into d as the bytes of one 128-bit number, the
// first digit lowest, which is their order on a little-endian machine.
void setShortDigits(std::uint64_t v, int unitPower, Decimal& d) {
  constexpr std::uint64_t kTenTo8 = 100000000;
  const int n = decimalDigitCount(v);
  const std::uint64_t first = v >= kTenTo8 ? eightDigits(v / kTenTo8) : 0;  // eight zeros below 10^8
  const std::uint64_t last = eightDigits(v % kTenTo8);
  // The closing zeros are the highest bytes that are 0.
  const int zeros = last != 0 ? std::countl_zero(last) / 8 : 8 + std::countl_zero(first) / 8;
  Wide digits = (static_cast<Wide>(last) << 64 | first) >> (8 * (16 - n));
  digits += static_cast<Wide>(0x3030303030303030ULL) << 64 | 0x3030303030303030ULL;
  std::memcpy(d.digits, &digits, sizeof digits);
  d.count = n - zeros;
  d.lead = n - 1 + unitPower;
  d.whole = v / static_cast<std::uint64_t>(kWidePowersOfTen[static_cast<std::size_t>(zeros)]);
}

// d = v units of 10^unitPower for a v of 10^16 or more. A value of 64 bits
// loses its closing zeros before its digits are written (fewer digits to
// write, none to drop); a wider one, below 2^127, is written as two runs,
// the low one of exactly 19 digits, so 64-bit conversions do it. Apart from
// the common short values, so that those keep a small frame.
[[gnu::noinline]] void setLongDigits(Wide v, int unitPower, Decimal& d) {
  char* const start = d.digits;
  if (v <= std::numeric_limits<std::uint64_t>::max()) {
    auto narrow = static_cast<std::uint64_t>(v);
    while (narrow % 10000 == 0) {
      narrow /= 10000;
      unitPower += 4;
    }
    while (narrow % 10 == 0) {
      narrow /= 10;
      ++unitPower;
    }
    d.count = static_cast<int>(std::to_chars(start, start + 20, narrow).ptr - start);
    d.lead = d.count - 1 + unitPower;
    d.whole = narrow;
    return;
  }
  constexpr std::uint64_t kTenTo19 = 10000000000000000000ULL;
  const auto high = static_cast<std::uint64_t>(v / kTenTo19);
  const auto low = static_cast<std::uint64_t>(v - static_cast<Wide>(high) * kTenTo19);
  char* end = std::to_chars(start, start + 20, high).ptr;
  char lowDigits[20];
  char* lowEnd = std::to_chars(lowDigits, lowDigits + 20, low).ptr;
  const auto n = static_cast<std::size_t>(lowEnd - lowDigits);
  std::memset(end, '0', 19 - n);
  std::memcpy(end + (19 - n), lowDigits, n);
  end += 19;
  d.count = static_cast<int>(end - start);
  d.lead = d.count - 1 + unitPower;
  dropTrailingZeros(d);
}

// d = v units of 10^unitPower.
void setDigits(Wide v, int unitPower, Decimal& d) {
  if (v == 0) {
    d.setZero();
  } else if (std::endian::native == std::endian::little && v < kWidePowersOfTen[16]) {
    setShortDigits(static_cast<std::uint64_t>(v), unitPower, d);
  } else {
    setLongDigits(v, unitPower, d);
  }
}

// A scaled value rounded half up at 10^power, its digit at 10^(power-1)
// being exact: only that digit decides, so the digits cut off below it do
// not matter. Most roundings keep at most 19 digits and need no 128-bit
// division beyond the first.
void roundScaled(Wide scaled, int scale, int power, Decimal& d) {
  const int strip = scale + power - 1;  // the digits below the first one dropped
  if (strip < 0) {
    setDigits(scaled, -scale, d);  // nothing to drop
    return;
  }
  if (strip >= static_cast<int>(kWidePowersOfTen.size())) {
    d.setZero();
    return;
  }
  const Wide withDropped = scaled / kWidePowersOfTen[static_cast<std::size_t>(strip)];
  Wide units = 0;
  if (withDropped <= std::numeric_limits<std::uint64_t>::max()) {
    const auto narrow = static_cast<std::uint64_t>(withDropped);
    units = narrow / 10 + (narrow % 10 >= 5 ? 1 : 0);
  } else {
    units = withDropped / 10 + (withDropped % 10 >= 5 ? 1 : 0);
  }
  setDigits(units, power, d);
}

// |x| rounded half up at 10^power on its exact value. Rounding half up needs
// only the first digit dropped, so exact digits cut off below it decide;
// scaledValue gives them for most values.
void roundedHalfUp(double x, int power, Decimal& d) {
  Wide scaled = 0;
  int scale = 0;
  if (scaledValue(x, scaled, scale) && firstDroppedIsExact(scale, power)) {
    roundScaled(scaled, scale, power, d);
    return;
  }
  exactDecimal(x, d);
  roundHalfUp(d, power);
}

// |x| rounded half up to `digits` significant digits (at most 15).
void significantDigits(double x, int digits, Decimal& d) {
  if (x == 0) {
    d.setZero();
    return;
  }
  Wide scaled = 0;
  int scale = 0;
  if (scaledValue(x, scaled, scale) && scaled != 0) {
    const int lead = decimalDigitCount(scaled) - 1 - scale;
    const int power = lead - digits + 1;
    if (firstDroppedIsExact(scale, power)) {
      roundScaled(scaled, scale, power, d);
      return;
    }
  }
  exactDecimal(x, d);
  roundHalfUp(d, d.lead - digits + 1);
}

// The fraction of a plain form: the point and the digits below the units,
// where there are any.
void addFraction(TextBuilder& out, const Decimal& d) {
  if (d.lastPower() < 0) {
    out.add('.');
    out.addDigits(d, -1, d.lastPower());
  }
}

// The scientific form of d: its first digit, the point and the others where
// there are more, then `exponent` (D or e), the exponent's sign and at
// least two digits of it.
void addScientific(TextBuilder& out, const Decimal& d, char exponent) {
  out.add(d.digits[0]);
  if (d.count > 1) {
    out.add('.');
    out.add(std::string_view(d.digits + 1, static_cast<std::size_t>(d.count - 1)));
  }
  out.add(exponent);
  out.add(d.lead < 0 ? '-' : '+');
  const int magnitude = std::abs(d.lead);
  if (magnitude < 10) out.add('0');
  out.addNumber(magnitude);
}

}  // namespace

namespace {

// The powers of ten that are exact doubles.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// numberText of x, whose digits are d, put together in `out`.
void buildNumberText(double x, const Decimal& d, TextBuilder& out) {
  out.add(x < 0 ? '-' : ' ');
  if (d.isZero()) {
    out.add('0');
    return;
  }
  const int n = d.count;
  const int p = d.lastPower();
  if (std::abs(p) <= 15 && n + p <= 15) {
    if (d.lead >= 0) out.addDigits(d, d.lead, 0);
    addFraction(out, d);
    return;
  }
  addScientific(out, d, 'D');
}

// The value of x's 15 significant digits d as a double, where one exact
// operation gives it rounded correctly: the digits (below 10^15, so an
// exact double) times or divided by an exact power of ten. This is the
// value any correctly rounded reading of numberText's text gives.
std::optional<double> digitsValue(double x, const Decimal& d) {
  if (d.isZero()) return 0.0;
  const int power = d.lastPower();
  if (power < -22 || power > 22) return std::nullopt;
  std::uint64_t digits = d.whole;
  if (digits == 0) {
    for (int i = 0; i < d.count; ++i) digits = digits * 10 + static_cast<std::uint64_t>(d.digits[i] - '0');
  }
  const auto whole = static_cast<double>(digits);
  const double value = power >= 0 ? whole * kExactPowersOfTen[power] : whole / kExactPowersOfTen[-power];
  return x < 0 ? -value : value;
}

}  // namespace

Text numberText(double x) {
  requireFinite(x);
  Decimal d;
  significantDigits(x, 15, d);
  TextBuilder out;
  buildNumberText(x, d, out);
  return out.text();
}

std::optional<double> writeNumberText(double x, Text& text) {
  requireFinite(x);
  Decimal d;
  significantDigits(x, 15, d);
  TextBuilder out;
  buildNumberText(x, d, out);
  out.writeInto(text);
  return digitsValue(x, d);
}

Text currencyText(double x) {
  requireFinite(x);
  Decimal d;
  exactDecimal(x, d);
  roundHalfEven(d, -4);
  if (d.isZero()) return " 0";
  TextBuilder out;
  out.add(x < 0 ? '-' : ' ');
  if (d.lead >= 0) out.addDigits(d, d.lead, 0);
  addFraction(out, d);
  return out.text();
}

namespace {

// The common case of textNumber with no digits kept: at most 19
// significant digits whose value is at most 2^53, and a power of ten of at
// most 22 either way. Both are then exact doubles, and the one multiplication
// or division rounds correctly, as the full conversion does. Nothing for
// other numbers.
struct QuickNumber {
  std::uint64_t mantissa = 0;
  int significant = 0;
  int power = 0;
  bool negative = false;
  bool anyDigit = false;
  void addDigit(int d) {
    if (mantissa == 0 && d == 0) return;
    if (++significant <= 19) mantissa = mantissa * 10 + static_cast<std::uint64_t>(d);
  }
};

bool isDecimalDigit(char c) { return static_cast<unsigned char>(c - '0') <= 9; }

// The position of the first character of `text` from `at` on that is not
// passed over inside a number (a blank, tab or line end); the end if none.
std::size_t pastBlanks(std::string_view text, std::size_t at) {
  while (at < text.size() && skippedInNumber(text[at])) ++at;
  return at;
}

// The leading number of the text as scanTypedNumber reads it, by a straight
// loop over the shape numbers mostly have: digits with at most one point
// from the first character on, then an exponent letter with an optional
// sign and digits, or a character (after any blanks) that cannot go on with
// the number. False, with `q` to be read afresh, for every other shape: a
// sign or a blank in front, or a blank inside the number or after it where
// the number might go on.
bool scanPlainNumber(std::string_view text, QuickNumber& q) {
  const char* const chars = text.data();
  const std::size_t n = text.size();
  // The digits before the point, then those after it, each taken into the
  // value as it is passed: leading zeros add nothing, and where more than
  // 19 digits count the value is left to the full reading anyway.
  std::uint64_t mantissa = 0;
  std::size_t i = 0;
  const auto takeDigits = [&] {
    for (unsigned d; i < n && (d = static_cast<unsigned char>(chars[i]) - unsigned{'0'}) <= 9; ++i) {
      mantissa = mantissa * 10 + d;
    }
  };
  takeDigits();
  const std::size_t integerEnd = i;
  const bool point = i < n && chars[i] == '.';
  const std::size_t fractionBegin = point ? ++i : i;
  takeDigits();
  if (i == 0) return false;  // a sign, a blank or no number: the full rules
  const std::size_t fractionDigits = i - fractionBegin;
  q.anyDigit = integerEnd + fractionDigits > 0;
  q.power = -static_cast<int>(fractionDigits);
  q.mantissa = mantissa;
  // The digits that count start at the first that is not 0.
  std::size_t significant = integerEnd + fractionDigits;
  if (chars[0] == '0' || integerEnd == 0) {
    std::size_t k = 0;
    while (k < i && (chars[k] == '0' || chars[k] == '.')) ++k;
    significant = i - k - (k < integerEnd && point ? 1 : 0);
  }
  q.significant = static_cast<int>(std::min<std::size_t>(significant, 20));
  if (i == n) return true;
  if (skippedInNumber(chars[i])) {
    // Blanks are passed over: the number ends unless it goes on after them.
    const std::size_t j = pastBlanks(text, i);
    if (j == n) return true;
    const char next = chars[j];
    return !(isDecimalDigit(next) || (next == '.' && !point) || (exponentLetter(next) && q.anyDigit));
  }
  if (!q.anyDigit || !exponentLetter(chars[i])) return true;
  // The exponent: blanks before its sign or its digits are the full rules'.
  std::size_t k = i + 1;
  if (k < n && skippedInNumber(chars[k])) return false;
  bool negativeExponent = false;
  if (k < n && (chars[k] == '+' || chars[k] == '-')) {
    negativeExponent = chars[k++] == '-';
    if (k < n && skippedInNumber(chars[k])) return false;
  }
  int exponent = 0;  // held below a power that decides anything
  for (; k < n && isDecimalDigit(chars[k]); ++k) {
    if (exponent < 100'000) exponent = exponent * 10 + (chars[k] - '0');
  }
  // Blanks after the digits are passed over: the exponent ends unless more
  // digits follow them.
  if (const std::size_t j = pastBlanks(text, k); j > k && j < n && isDecimalDigit(chars[j])) return false;
  q.power += negativeExponent ? -exponent : exponent;
  return true;
}

std::optional<double> quickTextNumber(std::string_view text) {
  QuickNumber q;
  if (!scanPlainNumber(text, q)) {
    q = QuickNumber{};
    scanTypedNumber(text, q);
  }
  if (!q.anyDigit) return 0.0;
  if (q.significant > 19 || q.mantissa > (std::uint64_t{1} << 53) || q.power < -22 || q.power > 22) {
    return std::nullopt;
  }
  double value = static_cast<double>(q.mantissa);
  value = q.power >= 0 ? value * kExactPowersOfTen[q.power] : value / kExactPowersOfTen[-q.power];
  return q.negative ? -value : value;
}

// Any other number, read digit for digit and rounded once, exactly: in a
// function of its own, so that the common case carries none of its room.
[[gnu::noinline]] double fullTextNumber(std::string_view text) {
  const DecimalNumber number = scanDecimal(text);
  if (!number.anyDigit) return 0.0;
  const double value = nearestDouble(number);
  if (std::isinf(value)) throw Fault("overflow");
  return value;
}

}  // namespace

double textNumber(std::string_view text) {
  if (std::optional<double> quick = quickTextNumber(text)) return *quick;
  return fullTextNumber(text);
}

Text fixedText(double x, std::string_view picture) {
  requireFinite(x);
  // Read the picture: an optional leading "+", digit positions ("#", and
  // one more for each "," left of the point), the point, the decimals.
  const bool signInFront = !picture.empty() && picture.front() == '+';
  if (signInFront) picture.remove_prefix(1);
  int integerPositions = 0;
  int decimals = 0;
  bool comma = false;
  bool point = false;
  for (const char c : picture) {
    if (c == '#') {
      ++(point ? decimals : integerPositions);
    } else if (c == '.' && !point) {
      point = true;
    } else if (c == ',' && !point) {
      comma = true;
      ++integerPositions;
    }
  }
  if (integerPositions + decimals > 24) throw Fault("illegal function call");

  Decimal d;
  roundedHalfUp(x, -decimals, d);
  const bool negative = x < 0 && !d.isZero();
  // The integer digits ("0" for a zero integer part), grouped by threes from
  // the right with "," when the picture asks for it.
  const int integerDigits = integerDigitCount(d);
  const bool zeroInteger = integerDigits == 0;
  const int digitsShown = zeroInteger ? 1 : integerDigits;
  const int groupedWidth = digitsShown + (comma ? (digitsShown - 1) / 3 : 0);

  // The sign stands in the leading positions unless the picture has its own
  // place for it. A zero integer part gives up its "0" when there is no room.
  const bool sign = signInFront || negative;
  const int room = integerPositions + (signInFront ? 1 : 0);
  int field = (sign ? 1 : 0) + groupedWidth;
  const bool dropZero = field > room && zeroInteger;
  if (dropZero) field = sign ? 1 : 0;
  if (field > room) return "%" + numberText(x);

  TextBuilder out;
  out.add(blanks(static_cast<std::size_t>(room - field)));
  if (sign) out.add(negative ? '-' : '+');
  if (zeroInteger) {
    if (!dropZero) out.add('0');
  } else {
    for (int i = 0; i < digitsShown; ++i) {
      if (comma && i > 0 && (digitsShown - i) % 3 == 0) out.add(',');
      out.add(static_cast<char>('0' + d.digitAt(d.lead - i)));
    }
  }
  if (point) {
    out.add('.');
    out.addDigits(d, -1, -decimals);
  }
  return out.text();
}

Text scientificText(double x) {
  requireFinite(x);
  Decimal d;
  significantDigits(x, 7, d);
  if (d.isZero()) return "0.000 000 E+0  ";
  // The seven digits from the first, in the picture's groups.
  // The digits held (at most seven), then zeros.
  char seven[8];
  std::memcpy(seven, d.digits, sizeof seven);
  for (int i = d.count; i < 7; ++i) seven[i] = '0';
  TextBuilder out;
  if (x < 0) out.add('-');
  out.add(seven[0]);
  out.add('.');
  out.add(std::string_view(seven + 1, 3));
  out.add(' ');
  out.add(std::string_view(seven + 4, 3));
  out.add(" E");
  out.add(d.lead < 0 ? '-' : '+');
  out.addNumber(std::abs(d.lead));
  out.add("  ");
  return out.text();
}

std::int16_t toInt16(double x) {
  // With ties to even, -32768.5 still gives -32768 and 32767.5 gives 32768;
  // NaN fails the test too.
  if (!(x >= -32768.5 && x < 32767.5)) throw Fault("overflow");
  // Adding and taking away 1.5 * 2^52 leaves x rounded to a whole number in
  // the processor's rounding, which is to nearest with ties to even (IEEE
  // arithmetic does not let the compiler fold the two away).
  constexpr double kRounder = 6755399441055744.0;
  return static_cast<std::int16_t>((x + kRounder) - kRounder);
}

Text shortestText(double x) {
  requireFinite(x);
  if (x == 0) return "0";
  Decimal exact;
  exactDecimal(x, exact);
  // The fewest significant digits, correctly rounded, whose text reads back
  // to x; 17 always do.
  Decimal d;
  for (int digits = 1; digits <= 17; ++digits) {
    d = exact;
    roundHalfEven(d, d.lead - digits + 1);
    TextBuilder probe;
    if (x < 0) probe.add('-');
    probe.add(std::string_view(d.digits, static_cast<std::size_t>(d.count)));
    probe.add('e');
    probe.addNumber(d.lead - d.count + 1);
    try {
      if (textNumber(probe.text()) == x) break;
    } catch (const Fault&) {
      // Rounded up beyond the largest double: more digits are needed.
    }
  }
  TextBuilder out;
  if (x < 0) out.add('-');
  if (d.lead >= -4 && d.lead < 16) {
    // Plain: the integer digits (0 for a value below 1), then the fraction.
    if (d.lead >= 0) {
      out.addDigits(d, d.lead, 0);
    } else {
      out.add('0');
    }
    addFraction(out, d);
    return out.text();
  }
  addScientific(out, d, 'e');
  return out.text();
}

}  // namespace zx
