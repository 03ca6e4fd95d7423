// Unit-name normalisation: one typed unit word to a catalogue entry, and the
// plural or irregular spelling under which it is shown.
#pragma once

#include <optional>
#include <string_view>

#include "catalogue/catalogue.h"
#include "catalogue/questions.h"

namespace zx {

// One typed unit word, resolved.
struct UnitWord {
  std::optional<int> unit;         // the catalogue index; nothing when no unit is found
  Text term;                       // the word as rewritten; after a miss the prefix search goes on with it
  // The unit's spelling as shown: the catalogue's name of the unit or a
  // fixed irregular spelling (or, while a parse shows a term whose prefix is
  // taken off, the rest of `term` after the prefix).
  std::string_view unitSpelling;
  // The plural endings shown on the WHAT line and on the TO line: each
  // one of the fixed endings "", "s" and "es".
  std::string_view whatSuffix;
  std::string_view typedSuffix;
  bool irregularSpelling = false;  // raised: the shown spelling already carries its number
  bool currencyFlag = false;       // raised: a money spelling was resolved
};

// Resolves the word `typed` (a text outside `word`) to the unit it names,
// filling `word` in place (its strings keep their room from one word to the
// next): `word.term` becomes the word as rewritten. `numberValue` (the
// value of the WHAT number part) chooses singular or plural;
// `word.typedSuffix` holds on entry the TO ending noted by the earlier tries
// of the same term. May ask one question through `questions`. The flags of
// the result are those this word raises.
void resolveUnitWord(const UnitCatalogue& catalogue, UnitQuestions& questions, double numberValue,
                     std::string_view typed, UnitWord& word);

// A target text as it is made to agree with the value, term by term, where
// the conversion keeps it: the text, the plural ending its first word is
// still to take (one of the fixed endings "" and "s"), and whether its
// spelling already carries its number.
struct TargetText {
  Text& text;
  std::string_view& pendingSuffix;
  bool& irregularSpelling;
};

// The target made to agree with the current quantity, in place.
void applyTargetSpelling(TargetText target, double quantity);

}  // namespace zx
