// How the analysis refuses a line: which refusal, and the words it shows.
#pragma once

#include <optional>
#include <vector>

#include "text/cp437.h"

namespace zx {

enum class RefusalKind {
  UnpairedBrackets,   // the number part's brackets do not pair
  PowerError,         // a term's power is missing, not a number, or 0
  UndefinedUnit,      // a term names no prefix and unit
  DimensionMismatch,  // the two specifications differ in dimensions
  BelowAbsoluteZero,  // a temperature below absolute zero in its scale
};

struct Refusal {
  RefusalKind kind;
  std::vector<Text> lines;  // each printed as a line of its own, in order
};

// Nothing when the line was taken.
using Refused = std::optional<Refusal>;

}  // namespace zx
