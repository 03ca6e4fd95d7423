// The arithmetic evaluator of the number part: left to right without
// precedence, brackets reduced as text in the line.
#pragma once

#include "console/cp437.h"

namespace zx {

class Console;

// Evaluates the number part of `inputLine` (rewriting its bracket groups in
// place, the unit part included) and returns the quantity. Unpaired brackets
// print their message and give 0. Division by zero, undefined powers,
// overflow and integer-division operands beyond 32 bits raise a Fault.
double evaluateNumberPart(Console& console, Text& inputLine);

}  // namespace zx
