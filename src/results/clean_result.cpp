// Cleaning a converted value: the value's number text is cut into the whole
// part, the fraction grouped by threes and the exponent that the result block
// prints, with the snaps to a whole number or a half, the trimming of closing
// runs of 0s and 9s, the four-decimal rounding of money and the exact flag
// that makes the result line claim exactness.
#include "results/clean_result.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "numbers/nearest_double.h"
#include "numbers/number_text.h"

namespace zx {
namespace {

// Where the first character of `text` that `is` accepts stands; the size of
// the text when there is none.
template <typename Test>
std::size_t firstWhere(std::string_view text, Test is) {
  return static_cast<std::size_t>(std::find_if(text.begin(), text.end(), is) - text.begin());
}

// The whole part of a value towards zero. For the positive values the
// cleaning was made for this is the largest whole number not above the
// value; a negative value keeps its whole part and sign (-2.000001 snaps to
// -2, not to -3).
double wholePart(double v) { return std::trunc(v); }

// The next whole number away from zero: 2.9991 gives 3, -2.9991 gives -3.
double nextWholeAway(double v) { return v < 0 ? wholePart(v) - 1.0 : wholePart(v) + 1.0; }

// The fraction made its first 4 characters, then its digits by threes
// behind blanks (up to position 25), trailing blanks removed, then one blank
// and the exponent text. The grouped digits are put together on the stack
// and written back into the fraction's own room.
void groupFraction(Text& fraction, std::string_view exponent) {
  constexpr std::size_t kHead = 4;
  constexpr std::size_t kShown = kHead + 3 * 7;  // the head and seven groups of three
  std::array<char, kShown + 7 + 1> grouped;
  const std::size_t shown = std::min(fraction.size(), kShown);
  std::size_t n = 0;
  for (std::size_t i = 0; i < shown && i < kHead; ++i) grouped[n++] = fraction[i];
  for (std::size_t at = kHead; at < shown; at += 3) {
    grouped[n++] = ' ';
    for (std::size_t i = at; i < shown && i < at + 3; ++i) grouped[n++] = fraction[i];
  }
  while (n > 0 && grouped[n - 1] == ' ') --n;
  grouped[n++] = ' ';
  fraction.assign(grouped.data(), n);
  if (!exponent.empty()) fraction.append(exponent);
}

// The value of a number text's whole part: its sign character and the
// digits before the point or the exponent, at most fifteen of them (none
// for a value below 1), which a double holds exactly, as reading the text
// gives it.
double wholePartValue(std::string_view signAndDigits) {
  if (signAndDigits.size() > 16) return textNumber(signAndDigits);
  std::uint64_t digits = 0;
  for (const char c : signAndDigits.substr(1)) {
    if (c < '0' || c > '9') return textNumber(signAndDigits);
    digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
  }
  const auto value = static_cast<double>(digits);
  return signAndDigits[0] == '-' && digits != 0 ? -value : value;
}

// The value made the whole number `whole`, exactly.
void snapToWhole(ResultParts& r, double whole) {
  r.integerPart = whole;
  r.resultValue = whole;
  r.integerText = numberText(whole);
  r.fractionText.clear();
  r.exactFlag = true;
}

// Snaps a fraction that begins with runs of zeros or nines, or with .5000 or
// .4999; true when one of the rules applied. A value below 1 has no whole
// part to snap to: the runs of zeros at the start of its fraction are its
// magnitude, so only the nines and the halves apply to it. (The value's text
// has no exponent here, so it is at most 17 characters long.)
bool snap(ResultParts& r) {
  const Text& f = r.fractionText;
  const bool belowOne = r.integerPart == 0;
  if (!belowOne && f.starts_with(".000000000000")) {
    r.integerPart = wholePart(r.resultValue);
    r.fractionText.clear();
    r.exactFlag = true;
    return true;
  }
  if (!belowOne && f.starts_with(".00000")) {
    snapToWhole(r, wholePart(r.resultValue));
    return true;
  }
  if (f.starts_with(".999")) {
    snapToWhole(r, nextWholeAway(r.resultValue));
    return true;
  }
  if (f.starts_with(".5000") || f.starts_with(".4999")) {
    r.fractionText = ".5";
    r.exactFlag = true;
    return true;
  }
  return false;
}

// Cuts the fraction `f` to its first `keep` characters (the point and at
// least two digits), rounding the kept digits half up at their last place by
// the first digit cut off; zeros that the carry leaves at the end are
// dropped. The carry never reaches the point: the digits kept are not all
// nines, since a fraction that begins .999 has been snapped before.
void cutRounded(Text& f, std::size_t keep) {
  const bool up = keep < f.size() && f[keep] >= '5';
  f.resize(keep);
  if (!up) return;
  std::size_t i = f.size();
  while (f[i - 1] == '9') f[--i] = '0';
  ++f[i - 1];
  f.erase(f.find_last_not_of('0') + 1);
}

// Shortens closing runs of 0s and 9s of the fraction; a fraction with no
// digit 1 to 8 behind its second digit is exact when short enough.
//
// The scan goes from the right over the digits as they stand and finds
// where the closing runs begin; the cut there rounds the kept digits by all
// that it cuts off, once, so 1.0999 gives 1.1 and 7.1299999999999 gives
// 7.13, while 7.00009 keeps 7.00. A value below 1 keeps all its digits: a
// cut there would drop digits that carry its size, even its only
// significant one. Its scan still decides the exact mark.
void trimTail(ResultParts& r) {
  Text& f = r.fractionText;
  std::size_t keep = f.size();
  bool stopped = false;
  for (std::size_t j = f.size(); j >= 4; --j) {
    const char c = f[j - 1];
    if (c >= '1' && c <= '8') {
      stopped = true;
      break;
    }
    const std::string_view pair = std::string_view(f).substr(j - 2, 2);
    if (pair == "00" || pair == "99") {
      keep = j - 1;
      r.exactFlag = true;
    }
  }
  if (keep < f.size() && r.integerPart != 0) cutRounded(f, keep);
  if (!stopped && r.integerText.size() + r.fractionText.size() <= 17) r.exactFlag = true;
}

}  // namespace

void cleanResult(double quantity, bool currencyFlag, ResultParts& r) {
  r.clear();
  r.currencyFlag = currencyFlag;
  r.resultValue = quantity;
  r.resultTextValue = writeNumberText(r.resultValue, r.resultText);

  if (r.resultValue > 1E-16 && r.resultValue < 1E16 && r.resultText.size() <= 9) r.exactFlag = true;

  const std::string_view text = r.resultText;
  const std::size_t split = firstWhere(text, [](char c) { return c == '.' || exponentLetter(c); });
  if (split != text.size()) {
    r.integerText.assign(text.substr(0, split));
    if (exponentLetter(text[split])) r.integerText += ' ';
    r.integerPart = wholePartValue(text.substr(0, split));
    r.fractionText.assign(text.substr(split));

    const std::size_t n = text.size();
    const auto isD = [](char c) { return c == 'D' || c == 'd'; };
    const bool exponentForm = n > 4 && (isD(text[n - 4]) || isD(text[n - 5]));
    if (exponentForm) {
      const std::size_t k = firstWhere(r.fractionText, exponentLetter);
      if (k != r.fractionText.size()) {
        r.exponentText.assign(std::string_view(r.fractionText).substr(k));
        r.fractionText.resize(k);
      }
      groupFraction(r.fractionText, r.exponentText);
    } else if (!snap(r)) {
      trimTail(r);
      if (r.currencyFlag) {
        // Money is shown to four decimals. When that rounding changes the
        // fraction, the shown amount is no longer the value, so it is not
        // claimed exact, however short the value's own text was.
        const double fraction = textNumber(r.fractionText);
        r.fractionText = Text(trimmed(currencyText(fraction)));
        if (textNumber(r.fractionText) != fraction) r.exactFlag = false;
        r.currencyFlag = false;
      }
      groupFraction(r.fractionText, r.exponentText);
    }
  }

  // Money left unrounded is shown in the plain form; it is exact unless it
  // needs an exponent.
  if (r.currencyFlag) r.exactFlag = r.exponentText.empty();

  // A value with no fraction shows its whole text. No snap has changed it
  // (a snap leaves a whole part or a fraction), so that is the result text.
  if (r.integerPart == 0 && r.fractionText.empty()) {
    r.integerPart = r.resultValue;
    r.integerText = r.resultText;
    r.exactFlag = true;
  }
}

}  // namespace zx
