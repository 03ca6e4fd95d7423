// How numbers become text and text becomes numbers. Results on the screen
// depend on these rules digit for digit.
//
// All texts are code-page-437 byte strings (plain ASCII here).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "text/cp437.h"

namespace zx {

// A sign character (a blank for x >= 0, "-" otherwise), then |x| rounded half
// up on its exact binary value to 15 significant digits, trailing zeros
// dropped; plain when the last kept digit's power p has |p| <= 15 and
// n + p <= 15, else the exponent form "1.5D+20". A non-finite x is a Fault.
Text numberText(double x);

// numberText's text and, where its digits give it in one rounding, the
// double that text reads back as (what textNumber gives for it): when its
// last digit stands for a power of ten from 10^-22 to 10^22. Elsewhere no
// value; the text is then to be read.
struct NumberTextAndValue {
  Text text;
  std::optional<double> value;
};
NumberTextAndValue numberTextAndValue(double x);

// x rounded on its exact binary value to a multiple of 0.0001 (ties to
// even, which only an exact binary tie such as 0.03125 meets), then the sign
// character,
// the integer digits (none for a non-zero value below 1; zero is "0"), and
// "." with up to four decimals, trailing zeros dropped.
Text currencyText(double x);

// Reads the leading number of a text: an optional sign, digits with at most
// one ".", an optional exponent letter D, d, E or e with optional sign and
// digits; blanks, tabs, line feeds and carriage returns are skipped wherever
// they stand. No leading number gives 0. A value too large for a double is
// the overflow Fault.
double textNumber(std::string_view text);

// Formats x by a picture of "#" digit positions, an optional "." and "," and
// an optional leading "+" (see the pictures "#.#####",
// "################,.####", "+################,.####" and "#####,."). An
// integer part too wide gives "%" and the value as numberText writes it.
Text fixedText(double x, std::string_view picture);

// x rounded to 7 significant digits in the picture "0.000 000 E+#0#  ":
// 1.5 gives "1.500 000 E+0  ".
Text scientificText(double x);

// The shortest decimal text that reads back to exactly x, as other
// programs read numbers: "-" for a negative value, the digits with "." as
// the point (never a grouping), plain for 0.0001 up to below 1e16 ("0.25",
// "99.779328", "-40"), else one digit, the others behind a point and "e"
// with the exponent's sign and at least two digits ("1.609344e+20",
// "1e-05"). The same in every locale. A non-finite x is a Fault.
Text shortestText(double x);

// A double as a 16-bit integer, rounded to nearest with ties to even;
// outside -32768 to 32767 (or not finite) it is the overflow Fault.
std::int16_t toInt16(double x);

}  // namespace zx
