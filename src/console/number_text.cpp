// The number/text conversions: numbers shown on the screen and numbers read
// from typed text, digit for digit by fixed rules.
//
// Every conversion that writes a number works on decimal digits, never on
// printf's rounding:
// - numberText, fixedText and scientificText start from the exact decimal
//   expansion of the double (every double is a finite binary fraction, so its
//   decimal expansion ends; glibc's "%.*e" with enough digits writes it in
//   full) and round it half up on the magnitude, that is half away from
//   zero, by hand.
// - currencyText rounds the same exact expansion to four decimals with ties
//   to even, so only a double that lies exactly on the half is a tie
//   (0.03125); 0.12345 lies a little above it and goes up.
#include "console/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "console/fault.h"

namespace zx {
namespace {

// A non-negative decimal number: the value is 0.d1 d2 d3 ... scaled so that
// the first digit d1 stands for 10^lead. No leading zeros; no digits at all
// for zero.
struct Decimal {
  std::string digits;
  int lead = 0;

  bool isZero() const { return digits.empty(); }
  // The power of ten of the last digit held.
  int lastPower() const { return lead - static_cast<int>(digits.size()) + 1; }
  // The digit standing for 10^power (0 outside the digits held).
  int digitAt(int power) const {
    const int index = lead - power;
    if (index < 0 || index >= static_cast<int>(digits.size())) return 0;
    return digits[static_cast<std::size_t>(index)] - '0';
  }
};

void dropTrailingZeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.lead = 0;
}

// Splits a text of the form "d.ddd...e+XX" (as printf and to_chars write it)
// into digits and the power of the first digit.
Decimal fromScientific(std::string_view text) {
  Decimal d;
  const std::size_t e = text.find('e');
  for (std::size_t i = 0; i < e; ++i) {
    if (text[i] >= '0' && text[i] <= '9') d.digits.push_back(text[i]);
  }
  int exponent = 0;
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
  d.lead = exponent;
  // Strip leading zeros (only zero itself has one).
  while (!d.digits.empty() && d.digits.front() == '0') {
    d.digits.erase(d.digits.begin());
    --d.lead;
  }
  dropTrailingZeros(d);
  return d;
}

// The exact decimal expansion of |x|. |x| = f * 2^e with f below 1 holds 53
// binary digits, so it is a multiple of 2^(e-53) and has at most 53 - e
// decimal digits behind the point; with its first digit at 10^L that makes
// at most (53 - e) + L digits after the first. Asking printf for that many
// (and a margin for the estimate of L) prints the expansion in full; no
// double needs more than 767 significant digits.
Decimal exactDecimal(double x) {
  const double magnitude = std::fabs(x);
  if (magnitude == 0) return Decimal{};
  int binaryExponent = 0;
  std::frexp(magnitude, &binaryExponent);
  const int lead = static_cast<int>(std::floor(std::log10(magnitude)));
  const int fractionDigits = std::max(0, 53 - binaryExponent);
  const int precision = std::clamp(fractionDigits + lead + 2, 17, 780);
  char buffer[820];
  std::snprintf(buffer, sizeof buffer, "%.*e", precision, magnitude);
  return fromScientific(buffer);
}

// Adds one unit at the last digit held (the digits are non-empty).
void incrementLast(Decimal& d) {
  std::size_t i = d.digits.size();
  while (i > 0) {
    --i;
    if (d.digits[i] == '9') {
      d.digits[i] = '0';
    } else {
      ++d.digits[i];
      return;
    }
  }
  d.digits.insert(d.digits.begin(), '1');
  ++d.lead;
}

// Keeps the digits down to 10^power, rounding half up on the magnitude.
Decimal roundHalfUp(Decimal d, int power) {
  if (d.isZero() || d.lastPower() >= power) return d;
  const int firstDropped = d.digitAt(power - 1);
  const int keep = d.lead - power + 1;
  if (keep <= 0) {
    // Everything lies below the kept place; only a first dropped digit at
    // 10^(power-1) can round up to one unit of 10^power.
    Decimal out;
    if (keep == 0 && firstDropped >= 5) out = Decimal{"1", power};
    return out;
  }
  d.digits.resize(static_cast<std::size_t>(keep));
  if (firstDropped >= 5) incrementLast(d);
  dropTrailingZeros(d);
  return d;
}

// Keeps the digits down to 10^power, rounding half to even.
Decimal roundHalfEven(Decimal d, int power) {
  if (d.isZero() || d.lastPower() >= power) return d;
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
    Decimal out;
    if (keep == 0 && up) out = Decimal{"1", power};
    return out;
  }
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) incrementLast(d);
  dropTrailingZeros(d);
  return d;
}

// The digits for the powers from `high` down to `low` (zeros outside).
std::string digitRun(const Decimal& d, int high, int low) {
  std::string out;
  for (int p = high; p >= low; --p) out.push_back(static_cast<char>('0' + d.digitAt(p)));
  return out;
}

// The integer digits of d without leading zeros, "" for a value below 1.
std::string integerDigits(const Decimal& d) {
  if (d.isZero() || d.lead < 0) return "";
  return digitRun(d, d.lead, 0);
}

// Groups a run of digits by three from the right with ",".
std::string grouped(const std::string& digits) {
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

void requireFinite(double x) {
  if (!std::isfinite(x)) throw Fault("overflow");
}

bool isSkipped(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The exact decimal digits of |x|, made with 128-bit integers where that is
// possible: for whole numbers below 2^127 (all their digits), and for values
// below 2^53 whose binary point lies at most 127 places to the left (their
// digits down to 10^-22, cut off there, not rounded). `exactDownTo` tells the
// lowest power of ten whose digit is known. False for other doubles.
bool integerDecimal(double x, Decimal& d, int& exactDownTo) {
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
  __extension__ typedef unsigned __int128 Wide;
  Wide scaled = 0;
  int scale = 0;
  if (exponent >= 0) {
    if (exponent > 127 - 53) return false;
    scaled = static_cast<Wide>(mantissa) << exponent;
    exactDownTo = std::numeric_limits<int>::min();
  } else {
    if (-exponent > 127) return false;
    // 10^22 is below 2^74 and the mantissa below 2^53: no overflow.
    const Wide tenTo22 = static_cast<Wide>(10000000000ULL) * 1000000000000ULL;
    scaled = (static_cast<Wide>(mantissa) * tenTo22) >> -exponent;
    scale = 22;
    exactDownTo = -22;
  }
  d = Decimal{};
  if (scaled == 0) return true;
  constexpr std::uint64_t kTenTo19 = 10000000000000000000ULL;
  // Most values fit 64 bits: no 128-bit division for them.
  const bool wide = scaled >= kTenTo19;
  const std::uint64_t high = wide ? static_cast<std::uint64_t>(scaled / kTenTo19) : 0;
  const std::uint64_t low = wide ? static_cast<std::uint64_t>(scaled % kTenTo19) : static_cast<std::uint64_t>(scaled);
  char buffer[48];
  char* end = buffer;
  if (high != 0) {
    end = std::to_chars(buffer, buffer + 20, high).ptr;
    char lowDigits[20];
    char* lowEnd = std::to_chars(lowDigits, lowDigits + 20, low).ptr;
    const std::size_t n = static_cast<std::size_t>(lowEnd - lowDigits);
    std::memset(end, '0', 19 - n);
    std::memcpy(end + (19 - n), lowDigits, n);
    end += 19;
  } else {
    end = std::to_chars(buffer, buffer + 20, low).ptr;
  }
  d.lead = static_cast<int>(end - buffer) - 1 - scale;
  while (end > buffer && end[-1] == '0') --end;  // before the copy: fewer digits need no heap
  d.digits.assign(buffer, end);
  if (d.digits.empty()) d.lead = 0;
  return true;
}

// |x| correctly rounded to 20 significant digits (to_chars rounds on the
// exact value).
Decimal nearDecimal(double x) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x), std::chars_format::scientific, 19);
  return fromScientific(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

// |x| rounded half up at 10^power from `near`, its nearDecimal: those 20
// digits decide when the rounding place is among their first 15, unless the
// five behind it read 50000: only then can the exact tail lie on either side
// of the half, and the full expansion is made.
Decimal roundedFromNear(double x, const Decimal& near, int power) {
  if (near.isZero()) return near;
  if (near.lead - power + 1 <= 15) {
    bool tie = near.digitAt(power - 1) == 5;
    for (int p = power - 2; tie && p >= power - 5; --p) tie = near.digitAt(p) == 0;
    if (!tie) return roundHalfUp(near, power);
  }
  return roundHalfUp(exactDecimal(x), power);
}

// |x| rounded half up at 10^power on its exact value. Rounding half up needs
// only the first digit dropped, so exact digits cut off below it decide;
// integerDecimal gives them for most values.
Decimal roundedHalfUp(double x, int power) {
  Decimal d;
  int exactDownTo = 0;
  if (integerDecimal(x, d, exactDownTo) && power - 1 >= exactDownTo) return roundHalfUp(d, power);
  return roundedFromNear(x, nearDecimal(x), power);
}

// |x| rounded half up to `digits` significant digits (at most 15).
Decimal significantDigits(double x, int digits) {
  Decimal d;
  int exactDownTo = 0;
  if (integerDecimal(x, d, exactDownTo)) {
    if (x == 0) return d;
    if (!d.isZero() && d.lead - digits >= exactDownTo) return roundHalfUp(d, d.lead - digits + 1);
  }
  const Decimal near = nearDecimal(x);
  return roundedFromNear(x, near, near.lead - digits + 1);
}

}  // namespace

Text numberText(double x) {
  requireFinite(x);
  Text out(1, x < 0 ? '-' : ' ');
  Decimal d = significantDigits(x, 15);
  if (d.isZero()) return out + "0";
  const int n = static_cast<int>(d.digits.size());
  const int p = d.lastPower();
  if (std::abs(p) <= 15 && n + p <= 15) {
    if (d.lead >= 0) out += digitRun(d, d.lead, 0);
    if (p < 0) out += "." + digitRun(d, -1, p);
    return out;
  }
  out.push_back(d.digits[0]);
  if (n > 1) out += "." + d.digits.substr(1);
  out += d.lead < 0 ? "D-" : "D+";
  const int magnitude = std::abs(d.lead);
  if (magnitude < 10) out.push_back('0');
  out += std::to_string(magnitude);
  return out;
}

Text currencyText(double x) {
  requireFinite(x);
  const Decimal d = roundHalfEven(exactDecimal(x), -4);
  if (d.isZero()) return " 0";
  Text out(1, x < 0 ? '-' : ' ');
  out += integerDigits(d);
  if (d.lastPower() < 0) out += "." + digitRun(d, -1, d.lastPower());
  return out;
}

namespace {

// The common case of textNumber without building a text: at most 19
// significant digits whose value is at most 2^53, and a power of ten of at
// most 22 either way. Both are then exact doubles, and the one multiplication
// or division rounds correctly, as the full conversion does. Nothing for
// other numbers.
std::optional<double> quickTextNumber(std::string_view text) {
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const std::size_t n = text.size();
  std::size_t i = 0;
  auto skip = [&] {
    while (i < n && isSkipped(text[i])) ++i;
  };
  skip();
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i++] == '-';
    skip();
  }
  std::uint64_t mantissa = 0;
  int significant = 0;
  int power = 0;
  bool anyDigit = false;
  bool point = false;
  while (i < n) {
    const char c = text[i];
    if (isDigit(c)) {
      anyDigit = true;
      if (mantissa != 0 || c != '0') {
        if (++significant > 19) return std::nullopt;
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
      }
      if (point) --power;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    ++i;
    skip();
  }
  if (!anyDigit) return 0.0;
  if (i < n && (text[i] == 'D' || text[i] == 'd' || text[i] == 'E' || text[i] == 'e')) {
    ++i;
    skip();
    bool negativeExponent = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
      negativeExponent = text[i++] == '-';
      skip();
    }
    int exponent = 0;
    while (i < n && isDigit(text[i])) {
      if (exponent < 10000) exponent = exponent * 10 + (text[i] - '0');
      ++i;
      skip();
    }
    power += negativeExponent ? -exponent : exponent;
  }
  if (mantissa > (std::uint64_t{1} << 53) || power < -22 || power > 22) return std::nullopt;
  double value = static_cast<double>(mantissa);
  value = power >= 0 ? value * kPowersOfTen[power] : value / kPowersOfTen[-power];
  return negative ? -value : value;
}

}  // namespace

double textNumber(std::string_view text) {
  if (std::optional<double> quick = quickTextNumber(text)) return *quick;
  // Gather the number's characters with the skipped ones left out, then
  // convert them with correct rounding.
  std::string clean;
  std::size_t i = 0;
  auto skip = [&] {
    while (i < text.size() && isSkipped(text[i])) ++i;
  };
  skip();
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    clean.push_back(text[i++]);
    skip();
  }
  bool anyDigit = false;
  bool point = false;
  while (i < text.size()) {
    const char c = text[i];
    if (isDigit(c)) {
      anyDigit = true;
      clean.push_back(c);
    } else if (c == '.' && !point) {
      point = true;
      clean.push_back(c);
    } else {
      break;
    }
    ++i;
    skip();
  }
  if (!anyDigit) return 0.0;
  if (i < text.size() && (text[i] == 'D' || text[i] == 'd' || text[i] == 'E' || text[i] == 'e')) {
    ++i;
    skip();
    std::string exponent = "e";
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      exponent.push_back(text[i++]);
      skip();
    }
    bool exponentDigit = false;
    while (i < text.size() && isDigit(text[i])) {
      exponentDigit = true;
      exponent.push_back(text[i++]);
      skip();
    }
    if (exponentDigit) clean += exponent;
  }
  // from_chars rounds correctly and quickly; a value beyond the range of a
  // double (too large, or so small that it reads as zero) is left to strtod,
  // which tells the two apart.
  const char* first = clean.data();
  if (*first == '+') ++first;
  double value = 0;
  const auto result = std::from_chars(first, clean.data() + clean.size(), value);
  if (result.ec != std::errc()) value = std::strtod(clean.c_str(), nullptr);
  if (std::isinf(value)) throw Fault("overflow");
  return value;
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
    if (c == '.' && !point) {
      point = true;
    } else if (c == '#') {
      ++(point ? decimals : integerPositions);
    } else if (c == ',' && !point) {
      comma = true;
      ++integerPositions;
    }
  }
  if (integerPositions + decimals > 24) throw Fault("illegal function call");

  const Decimal d = roundedHalfUp(x, -decimals);
  const bool negative = x < 0 && !d.isZero();
  std::string digits = integerDigits(d);
  const bool zeroInteger = digits.empty();
  if (zeroInteger) digits = "0";
  if (comma) digits = grouped(digits);

  // The sign stands in the leading positions unless the picture has its own
  // place for it. A zero integer part gives up its "0" when there is no room.
  const std::string sign = signInFront ? (negative ? "-" : "+") : (negative ? "-" : "");
  const int room = integerPositions + (signInFront ? 1 : 0);
  std::string field = sign + digits;
  if (static_cast<int>(field.size()) > room && zeroInteger) field = sign;
  if (static_cast<int>(field.size()) > room) return "%" + numberText(x);

  Text out = withBlanks("", static_cast<std::size_t>(room) - field.size()) + field;
  if (point) out += "." + digitRun(d, -1, -decimals);
  return out;
}

Text scientificText(double x) {
  requireFinite(x);
  const Decimal d = significantDigits(x, 7);
  if (d.isZero()) return "0.000 000 E+0  ";
  const std::string seven = digitRun(d, d.lead, d.lead - 6);
  Text out = x < 0 ? "-" : "";
  out += seven.substr(0, 1) + "." + seven.substr(1, 3) + " " + seven.substr(4, 3) + " E";
  out += d.lead < 0 ? "-" : "+";
  out += std::to_string(std::abs(d.lead)) + "  ";
  return out;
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

}  // namespace zx
