// The dimension check after the TO parse, the agreement of the target text
// with the value, and the dimensionality report of a "?" query.
#pragma once

#include <string_view>

#include "analysis/conversion_state.h"
#include "catalogue/catalogue.h"

namespace zx {

class Console;

// True when the balance is zero; otherwise prints one line per differing
// dimension and returns false (the caller takes the input-error ending).
bool checkDimensionBalance(Console& console, const UnitCatalogue& catalogue, const ConversionState& state);

// Makes the first target word agree with the value, echoes toUnitText over
// the typed TO line (the row above `currentRow`) and makes rawAnswerText.
void finishTargetText(Console& console, ConversionState& state, int currentRow);

// Drops the "?" of `queryText`, parses the rest with side What and prints
// the report. Refused when the parse refused it (its message is printed).
// Either way the caller takes the input-error ending.
ParseOutcome reportDimensionality(Console& console, const UnitCatalogue& catalogue, ConversionState& state,
                                  std::string_view queryText);

}  // namespace zx
