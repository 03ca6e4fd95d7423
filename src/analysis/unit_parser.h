// The unit-specification parser: terms of prefixes, a unit name and a power,
// with PER, converting the quantity in place and filling the balance.
#pragma once

#include <string_view>

#include "analysis/conversion_state.h"
#include "analysis/refusal.h"
#include "catalogue/catalogue.h"
#include "catalogue/questions.h"
#include "catalogue/unit_names.h"

namespace zx {

// Parses `text` with the given side into `state`: each term converts the
// quantity, adds into the dimension balance, assembles the side's texts
// (the WHAT line and unit text, or the target text), agrees the target text
// with the quantity and raises the flags its words raise. The WHAT number
// part (`state.numberPartText`) chooses singular or plural. An ambiguous name
// is asked through `questions`. Returns the refusal that stopped it, with
// the values of the terms before it kept; an overflow is thrown as a Fault,
// likewise after them.
[[nodiscard]] Refused parseInto(const UnitCatalogue& catalogue, UnitQuestions& questions, ConversionState& state,
                                std::string_view text, ParseSide side);

}  // namespace zx
