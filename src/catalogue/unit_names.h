// Unit-name normalisation: one typed unit word to a catalogue entry, and the
// plural or irregular spelling under which it is shown.
#pragma once

#include <optional>
#include <string_view>

#include "analysis/conversion_state.h"
#include "catalogue/catalogue.h"

namespace zx {

class Console;

// Resolves state.term (rewriting it in place) to the index of the unit it
// names, setting unitSpelling, whatSuffix, typedSuffix and the flags; may ask
// one question on the console. Returns nothing when no unit is found; the
// term then keeps its rewriting for the prefix search.
std::optional<int> resolveUnitWord(Console& console, const UnitCatalogue& catalogue, ConversionState& state);

// Makes toUnitText, pendingToSuffix and irregularSpelling agree with the
// current quantity.
void applyTargetSpelling(ConversionState& state);

// The display form of a prefix spelling: "k" gives "Kilo"; long spellings
// come back unchanged.
Text longPrefixSpelling(std::string_view spelling);

}  // namespace zx
