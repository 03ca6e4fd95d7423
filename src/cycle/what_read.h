// Pieces of the CONVERT WHAT? analysis that tests and the TO stage share.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "results/temperature.h"
#include "screen/console.h"

namespace zx {

// The characters a number part may hold; others before the first blank are
// dropped.
inline constexpr std::string_view kNumberCharacters = "{[(0123456789.dDeE^*/\\+-)]}?";

// The lines that refuse a number part that is 0 or cannot be evaluated.
inline constexpr std::array<std::string_view, 3> kZeroQuantityLines = {
    "A numeric input, NOT 0, is required; integer &│ decimal number │ fraction,"_cp,
    "or a proper arithmetic expression with correctly paired () parentheses;",
    "((6+(5*4)-2)/2) NOT 6+5*4-2/2!  Then a SPACE.  Then the unit specification.",
};

// The line that refuses a sign in front of a quantity that is no temperature.
inline constexpr std::string_view kNegativeSignRefusal = "Negative sign not supported except concerning temperatures!";

// Whether the line is a keyword of the CONVERT WHAT? prompt (reuse, modes,
// recall, clear, rate reminder, help, exit). An empty line and "=" reuse an
// earlier text before the keywords are looked at.
bool isWhatKeyword(std::string_view line);

// The temperature scale a cleaned WHAT line ends in, if any.
std::optional<TemperatureScale> temperatureEnding(std::string_view line);

// Cubic centimetres at the end of a split WHAT line: CCS and CC become
// CentiMetres^3 and CentiMetre^3.
void replaceCubicCentimetresAtEnd(Text& line);

// The lines of the input-error help for a WHAT line without a blank to
// split at: the line with the error marker, then the help.
std::vector<Text> inputErrorHelp(const Text& text);

// Keeps the characters of kNumberCharacters before the first blank; the
// blank and everything after it pass unchanged; other characters are
// dropped. The text is filtered in place: a caller that hands it over makes
// no copy.
Text filterNumberPart(Text text);

// The input-error help printed over the refused WHAT line.
void showInputErrorHelp(Console& console, const Text& text);

}  // namespace zx
