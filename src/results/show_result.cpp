// The result block of a successful conversion: the cleaned value with its
// unit and exactness claim, the value in single precision, the raw value and,
// in Verbose mode, a closing line; and the answer text kept for reuse.
#include "results/show_result.h"

#include <cfloat>
#include <cmath>

#include "numbers/fault.h"
#include "numbers/nearest_double.h"
#include "numbers/number_text.h"

namespace zx {
namespace {

// Appends s without its blanks.
void appendWithoutBlanks(Text& out, std::string_view s) {
  for (const char c : s) {
    if (c != ' ') out += c;
  }
}

// The result as one number: the whole part, then the fraction (with a point
// put in front of a fraction that lacks one). The integer text holds the
// whole part's digits as numberText writes them, or none for a whole part
// of 0: a value between -1 and 0 keeps the sign of its integer text, so
// -0.5 shows as -0.5.
struct PlainNumber {
  Text whole;                 // the sign and the whole part's digits, and the point the fraction lacks
  std::string_view fraction;  // the fraction as the cleaning grouped it, in the parts
};
PlainNumber plainNumber(const ResultParts& parts) {
  PlainNumber number;
  appendWithoutBlanks(number.whole, parts.integerText);
  if (number.whole.empty() || number.whole == "-") number.whole += '0';
  number.fraction = withoutLeadingBlanks(parts.fractionText);
  if (number.fraction.empty() || number.fraction[0] != '.') number.whole += '.';
  return number;
}

// The grouped form's field size N for an integer text of this length (the
// picture has N "#" and a "," that adds one more digit position).
int fieldSize(int length) {
  if (length <= 5) return length;
  if (length <= 8) return length + 1;
  if (length <= 11) return length + 2;
  if (length <= 14) return length + 3;
  if (length <= 17) return length + 4;
  return 21;
}

// The value the raw answer's leading number reads as, where the cleaning
// knows it already: the raw answer is the result text, a blank and a target
// that begins with a letter the number cannot take in (an exponent letter
// only when a letter follows it, so that no exponent digits come).
std::optional<double> rawAnswerValue(const ResultParts& parts, const ConversionState& state) {
  if (!parts.resultTextValue) return std::nullopt;
  const std::string_view number = withoutLeadingBlanks(parts.resultText);
  const std::string_view raw = state.rawAnswerText;
  if (raw.size() < number.size() + 2 || !raw.starts_with(number) || raw[number.size()] != ' ') return std::nullopt;
  const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  const std::string_view target = raw.substr(number.size() + 1);
  const char first = target[0];
  if (!isLetter(first) || (exponentLetter(first) && (target.size() < 2 || !isLetter(target[1])))) return std::nullopt;
  return parts.resultTextValue;
}

// The unrounded value as single precision shows it, its subnormal range
// included, where it keeps fewer digits. A value beyond the range of single
// precision (too large, or so small that it narrows to 0) keeps its seven
// significant digits and its own exponent.
Text singlePrecisionText(const ResultParts& parts, const ConversionState& state) {
  double value = 0;
  if (const std::optional<double> known = rawAnswerValue(parts, state)) {
    value = *known;
  } else {
    try {
      value = textNumber(state.rawAnswerText);
    } catch (const Fault&) {
      // The 15-digit text of a value next to the largest double reads back
      // beyond it; the value itself is still there.
      value = state.quantity;
    }
  }
  if (std::fabs(value) <= FLT_MAX) {
    const float narrowed = static_cast<float>(value);
    if (narrowed != 0) value = static_cast<double>(narrowed);
  }
  return scientificText(value);
}

}  // namespace

void showResult(const ResultParts& parts, const ConversionState& state, bool verbose, Text& answerText,
                ShownLines& block) {
  block.clear();
  block.reserve(160 + 4 * state.toUnitText.size() + state.rawAnswerText.size(), 20);
  block.piece(" RESULT is: ");

  const bool plain =
      parts.currencyFlag || (parts.resultValue > 1E-14 && parts.resultValue < 1) || parts.integerText.size() < 4;
  const PlainNumber number = plainNumber(parts);
  if (plain) {
    block.piece(" ");
    block.piece({number.whole, number.fraction});
  } else {
    const int n = fieldSize(static_cast<int>(parts.integerText.size()));
    if (n == 21) block.piece(" ");
    block.piece(fixedText(parts.integerPart, Text(static_cast<std::size_t>(n), '#') + ",."));
    if (!parts.fractionText.empty()) block.piece(withoutLeadingBlanks(std::string_view(parts.fractionText).substr(1)));
  }

  // The answer kept for reuse is written into the text that keeps it.
  answerText.assign(number.whole);
  appendWithoutBlanks(answerText, number.fraction);
  answerText.append(1, ' ').append(state.toUnitText);

  if (parts.exactFlag) {
    block.piece(" ").piece(state.toUnitText).piece(",").endLine(" (±Absolutely or effectively so);"_cp);
  } else {
    block.piece("  ").piece(state.toUnitText).endLine(";              ");
  }

  block.piece("        or:  ").piece(singlePrecisionText(parts, state)).piece(state.toUnitText);
  block.endLine(",  (Single Precision);");

  block.piece("         x:  ").piece(state.rawAnswerText).endLine(",  (RAW answer!).");

  if (verbose) block.line(state.toUnitText == state.sourceUnitText ? state.toUnitText + "." : Text(" "));
}

}  // namespace zx
