// The arithmetic evaluator of the number part: left to right without
// precedence, brackets reduced as text in the line.
#pragma once

#include <string_view>

#include "analysis/refusal.h"
#include "text/cp437.h"

namespace zx {

struct NumberPart {
  double quantity;  // 0 when refused
  Text line;        // the line with its bracket groups reduced, the unit part included
  Refused refusal;  // unpaired brackets
};

// Evaluates the number part of `inputLine`. Division by zero, undefined
// powers, overflow and integer-division operands beyond 32 bits raise a
// Fault. The line is taken by value and reduced in place: a caller that
// hands its line over (std::move) gets it back in `line` without a copy.
NumberPart evaluateNumberPart(Text inputLine);

}  // namespace zx
