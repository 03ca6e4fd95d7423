// The dimension check after the TO parse, the agreement of the target text
// with the value, and the dimensionality report of a "?" query.
#pragma once

#include <string_view>
#include <vector>

#include "analysis/conversion_state.h"
#include "analysis/refusal.h"
#include "catalogue/catalogue.h"
#include "catalogue/questions.h"

namespace zx {

// Nothing when the balance is zero; otherwise the refusal with one line per
// differing dimension.
Refused checkDimensionBalance(const UnitCatalogue& catalogue, const DimensionVector& balance);

// The target text of a finished conversion, in place: the first word of
// `state.toUnitText` made to agree with the value (shown over the typed TO
// line), what is left of `state.pendingToSuffix`, the irregular-spelling
// flag used up, and `state.rawAnswerText`, the unrounded value, a blank and
// the target text. `valueText` is the value as numberText writes it.
void finishTargetText(ConversionState& state, std::string_view valueText);

// The dimensionality report of a "?" query.
struct DimensionalityReport {
  Refused refusal;           // the parse's refusal; nothing else is shown then
  bool echoesQuery = false;  // the query line is shown again, as parsed (previousInput)
  std::vector<Text> items;   // written one after another, each with its blank; then the line ends
};

// Drops the "?" of `queryText`, parses the rest with side What into `state`
// and reports the balance: the dimensions with positive exponents, then PER
// and those with negative ones. A report that echoes the query clears the
// irregular-spelling flag. Either way the cycle takes the input-error ending
// afterwards.
DimensionalityReport reportDimensionality(const UnitCatalogue& catalogue, UnitQuestions& questions,
                                          ConversionState& state, std::string_view queryText);

}  // namespace zx
