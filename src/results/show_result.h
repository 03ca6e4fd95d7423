// The result block of a successful conversion.
#pragma once

#include "analysis/conversion_state.h"
#include "results/result_parts.h"
#include "screen/shown_lines.h"

namespace zx {

// The result line, the "or:" and "x:" lines and, when `verbose`, the
// closing line, in the current colours, made into `block` (emptied first,
// so that lines kept from one result to the next reuse their room); stores
// answerText. The caller prints the lines and ends the cycle.
void showResult(const ResultParts& parts, const ConversionState& state, bool verbose, Text& answerText,
                ShownLines& block);

}  // namespace zx
