// The result block of a successful conversion.
#pragma once

#include "analysis/conversion_state.h"
#include "results/result_parts.h"

namespace zx {

class Console;

// Prints the result line, the "or:" and "x:" lines and, when `verbose`, the
// closing line; stores answerText. The caller ends the cycle.
void showResult(Console& console, const ResultParts& parts, const ConversionState& state, bool verbose,
                Text& answerText);

}  // namespace zx
