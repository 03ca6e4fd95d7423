// The unit-specification parser: terms of prefixes, a unit name and a power,
// with PER, converting the quantity in place and filling the balance.
#pragma once

#include <optional>
#include <string_view>

#include "analysis/conversion_state.h"
#include "analysis/refusal.h"
#include "catalogue/catalogue.h"
#include "catalogue/questions.h"
#include "catalogue/unit_names.h"
#include "numbers/fault.h"

namespace zx {

// What one side's parse starts from and what it found: the values its terms
// change, and the flag its words raise.
struct SideParse {
  double quantity = 0;
  DimensionVector balance{};
  Text whatLine;      // the WHAT side: the line as shown, the number part and the unit text
  Text unitText;      // the WHAT side: its unit text as shown
  TargetText target;  // agreed with the quantity after every term; on the TO side the text shown
  bool currencyFlag = false;  // a money spelling was resolved on this side
  // Why the parse stopped before the end of the text; the values are then
  // those the terms before it made.
  Refused refusal;             // an undefined unit or a power error
  std::optional<Fault> fault;  // an overflow, or a fault of the console asking a question
};

// Parses `text` with the given side from the values of `start`: each term
// converts the quantity, adds into the balance, assembles the side's texts
// and agrees the target text with the quantity. `numberPartText` (the WHAT
// number part) chooses singular or plural. An ambiguous name is asked
// through `questions`.
[[nodiscard]] SideParse parseUnitSpecification(const UnitCatalogue& catalogue, UnitQuestions& questions,
                                               SideParse start, std::string_view numberPartText,
                                               std::string_view text, ParseSide side);

// The same parse from the values of `state`, which takes what it found (its
// money flag added to the state's). Returns the refusal; a fault is raised
// once the values are kept.
[[nodiscard]] Refused parseInto(const UnitCatalogue& catalogue, UnitQuestions& questions, ConversionState& state,
                                std::string_view text, ParseSide side);

}  // namespace zx
