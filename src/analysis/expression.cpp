// The arithmetic evaluator of the number part of a CONVERT WHAT? line.
//
// Operators apply strictly from left to right within one bracket level, with
// no precedence: 6+5*4-2/2 is ((6+5)*4-2)/2. Bracket groups are reduced as
// text: the innermost group whose closing bracket comes first is evaluated
// and its value, written with 15 significant digits, replaces the group in
// the line, unit part included (METRE^(1+1) becomes METRE^2). The final pass
// evaluates the line up to its first blank.
#include "analysis/expression.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "numbers/fault.h"
#include "numbers/nearest_double.h"
#include "numbers/number_text.h"

namespace zx {

namespace {

constexpr std::string_view kUnpairedMessage =
    "ERROR! ... Parentheses (), brackets[] or braces {} are not properly paired.";

bool isClosingBracket(char c) { return c == ')' || c == ']' || c == '}'; }

// The six bracket characters, by code.
constexpr std::array<bool, 256> kBrackets = [] {
  std::array<bool, 256> brackets{};
  for (const char c : {'(', ')', '[', ']', '{', '}'}) brackets[static_cast<unsigned char>(c)] = true;
  return brackets;
}();
bool isBracket(char c) { return kBrackets[static_cast<unsigned char>(c)]; }

char openingPartner(char closing) {
  switch (closing) {
    case ')': return '(';
    case ']': return '[';
    default: return '{';
  }
}

// A double rounded to the nearest 32-bit integer, ties to the even one; an
// operand beyond that range is the overflow fault.
std::int64_t roundedToInt32(double x) {
  double r = std::nearbyint(x);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw Fault("integer division operand out of range");
  return static_cast<std::int64_t>(r);
}

double integerQuotient(double v, double operand) {
  std::int64_t a = roundedToInt32(v);
  std::int64_t b = roundedToInt32(operand);
  if (b == 0) throw Fault("division by zero");
  return static_cast<double>(a / b);  // truncated toward zero
}

// 0 to a negative power is infinite, the overflow fault.
double power(double base, double exponent) {
  if (base < 0 && exponent != std::trunc(exponent)) throw Fault("negative number to a fractional power");
  const double result = std::pow(base, exponent);
  return base != 0 ? checkedNonZero(result) : checkedValue(result);
}

bool signOrPointOfOperand(char c) { return c == '*' || c == '+' || c == '-' || c == '.' || c == '/'; }

// The left-to-right evaluation of one text: its leading number with its sign,
// then each operator applied to the value so far and the number after it.
// Every number read and every value made must be 0 or a normal double: one
// below the smallest normal double, or a product, quotient or power of
// non-zero numbers that came out 0, has underflowed and is a fault, as an
// overflow is. A number that reads as exactly 0 stays 0.
// Only the text before the first blank takes part: the numbers are read
// from it alone (reading a number skips blanks, and would read on into the
// unit part: "2 12Faraday" is 2, not 212), and an exponent letter at its
// end has nothing to pass over ("2D FT^2" is 2).
double evaluateLeftToRight(std::string_view x) {
  x = x.substr(0, x.find(' '));
  double v = checkedNormal(textNumber(x));
  for (std::size_t k = 1; k < x.size(); ++k) {
    char c = x[k];
    if (exponentLetter(c)) {
      ++k;  // the exponent's sign or first digit is never an operator
      continue;
    }
    if (c != '^' && c != '*' && c != '/' && c != '\\' && c != '+' && c != '-') continue;
    double operand = checkedNormal(textNumber(x.substr(k + 1)));
    switch (c) {
      case '^': v = power(v, operand); break;
      case '*': v = operand != 0 && v != 0 ? checkedNonZero(operand * v) : operand * v; break;
      case '/':
        if (operand == 0) throw Fault("division by zero");
        v = v != 0 ? checkedNonZero(v / operand) : v / operand;
        break;
      case '\\': v = integerQuotient(v, operand); break;
      case '+': v = checkedNormal(operand + v); break;
      default: v = checkedNormal(v - operand); break;
    }
    if (k + 1 < x.size() && signOrPointOfOperand(x[k + 1])) ++k;
  }
  return v;
}

bool isOpeningBracket(char c) { return c == '(' || c == '[' || c == '{'; }

// Finds the opening partner of the closing bracket that follows `left` (the
// line's text before that bracket), searching from the second-last character
// of `left` back to its first; blanks met on the way drop out of the group.
// The character directly before the closing bracket is never compared. On a
// match returns true with `start` the partner's index and `group` the text
// after it; otherwise the brackets are unpaired. An opening bracket of
// another kind met first, or standing directly before the closing bracket,
// crosses this pair ("[2+(3]"): the two can never be matched, so the
// brackets are unpaired too.
bool findGroup(const Text& left, char partner, std::size_t& start, Text& group) {
  if (isOpeningBracket(left.back()) && left.back() != partner) return false;
  // The text after the position being looked at, kept reversed so that
  // characters are added at its front in constant time.
  Text tailReversed(1, left.back());
  for (std::size_t j = left.size() - 1; j-- > 0;) {
    char c = left[j];
    char compared = c;
    if (c == ' ') {
      // The blank is deleted; the character after it moves into its place.
      compared = tailReversed.back();
      if (compared == partner) {
        start = j;
        group.assign(tailReversed.rbegin() + 1, tailReversed.rend());
        return true;
      }
      continue;
    }
    if (compared == partner) {
      start = j;
      group.assign(tailReversed.rbegin(), tailReversed.rend());
      return true;
    }
    if (isOpeningBracket(compared)) return false;
    tailReversed.push_back(c);
  }
  return false;
}

// Reduces every bracket group of the line in place. False when the brackets
// are unpaired.
//
// A reduction changes nothing before the group's opening bracket and puts a
// bracket-free number in its place, so the next closing bracket a fresh scan
// from the line's start would find is the next one after the reduced group:
// the scan goes on from there. The line is built up in `left` (everything
// before the scan position), which makes the whole reduction linear in the
// length of the line, however deep the nesting.
bool reduceBrackets(Text& line) {
  // Most lines hold no bracket at all: nothing to reduce.
  if (std::none_of(line.begin(), line.end(), isBracket)) return true;
  Text left;
  left.reserve(line.size());
  for (std::size_t p = 0; p < line.size(); ++p) {
    char c = line[p];
    // The first character of the line, and a closing bracket in the
    // second position, are never reduced.
    if (!isClosingBracket(c) || left.size() < 2) {
      left.push_back(c);
      continue;
    }
    std::size_t start = 0;
    Text group;
    if (!findGroup(left, openingPartner(c), start, group)) {
      line = left + line.substr(p);  // the groups reduced so far stay
      return false;
    }
    Text value = numberText(evaluateLeftToRight(group));
    std::size_t firstNonBlank = value.find_first_not_of(' ');
    left.resize(start);
    left.append(value, firstNonBlank == Text::npos ? value.size() : firstNonBlank);
  }
  line = std::move(left);
  for (char c : line) {
    if (isBracket(c)) return false;
  }
  return true;
}

}  // namespace

NumberPart evaluateNumberPart(Text inputLine) {
  NumberPart part{0, std::move(inputLine), std::nullopt};
  if (!reduceBrackets(part.line)) {
    part.refusal = Refusal{RefusalKind::UnpairedBrackets, {Text(kUnpairedMessage)}};
    return part;
  }
  part.quantity = evaluateLeftToRight(part.line);
  return part;
}

}  // namespace zx
