// The unit-specification parser: terms of prefixes, a unit name and a power,
// with PER, converting the quantity in place and filling the balance.
#pragma once

#include <string_view>

#include "analysis/conversion_state.h"
#include "catalogue/catalogue.h"

namespace zx {

class Console;

// Parses `text` with the given side into `state`. On an undefined unit or a
// power error it prints the message and returns Refused; the caller then
// takes the input-error ending. Overflow raises a Fault.
ParseOutcome parseUnitSpecification(Console& console, const UnitCatalogue& catalogue, ConversionState& state,
                                    std::string_view text, ParseSide side);

}  // namespace zx
