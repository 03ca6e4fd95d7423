// The result block of a successful conversion.
#pragma once

#include "analysis/conversion_state.h"
#include "results/result_parts.h"
#include "screen/shown_lines.h"

namespace zx {

// The result line, the "or:" and "x:" lines and, when `verbose`, the
// closing line, in the current colours; stores answerText. The caller
// prints the lines and ends the cycle.
ShownLines showResult(const ResultParts& parts, const ConversionState& state, bool verbose, Text& answerText);

}  // namespace zx
