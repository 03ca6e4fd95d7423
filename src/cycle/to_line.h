// Pieces of the CONVERT TO? analysis that the script forms share with the
// TO stage: what a typed field is before it is parsed as a target.
#pragma once

#include <string_view>

#include "text/cp437.h"

namespace zx {

inline constexpr std::string_view kNumericPrefixRefusal =
    " A numeric prefix is not allowed; if required, use a metric prefix.";
inline constexpr std::string_view kSignRefusal = "A sign prefix is not allowed.";

// The field as the prompt's first tests take it (before its underscores go):
// a keyword (the rate reminder, modes, clear, help, an empty field or "="
// for the last target, "'" to show it), a field refused for its digit or
// sign at the start, or a target for the tests that follow.
enum class ToLineKind { Target, Keyword, NumericPrefix, Sign };
ToLineKind toLineKind(std::string_view field);

// Cubic centimetres at the start of the target: CCS and CC become
// CubicCentiMetres and CubicCentiMetre.
void replaceCubicCentimetresAtStart(Text& line);

// Whether the target (its underscores gone) ends the run: "/" or "\" first,
// or exactly END or EXIT.
bool isToExitLine(std::string_view line);

}  // namespace zx
