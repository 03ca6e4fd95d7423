// The unit-specification parser: terms of prefixes, a unit name and a power,
// with PER, converting the quantity in place and filling the balance.
#pragma once

#include <string_view>

#include "analysis/conversion_state.h"
#include "analysis/refusal.h"
#include "catalogue/catalogue.h"
#include "catalogue/questions.h"

namespace zx {

// Parses `text` with the given side, converting `state.quantity`, adding
// into its balance and assembling its display texts as the terms come in.
// Returns the refusal of an undefined unit or a power error (the state then
// holds what the terms before it made); an ambiguous name is asked through
// `questions`. Overflow raises a Fault, the state kept as far as it got.
[[nodiscard]] Refused parseUnitSpecification(const UnitCatalogue& catalogue, UnitQuestions& questions,
                                             ConversionState& state, std::string_view text, ParseSide side);

}  // namespace zx
