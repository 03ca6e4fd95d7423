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
  Text unitSpelling;               // the unit's spelling as shown
  Text whatSuffix;                 // the plural ending shown on the WHAT line
  Text typedSuffix;                // the plural ending shown on the TO line
  bool irregularSpelling = false;  // raised: the shown spelling already carries its number
  bool currencyFlag = false;       // raised: a money spelling was resolved
};

// Resolves the word in `word.term` to the unit it names, filling `word` in
// place (its strings keep their room from one word to the next).
// `numberValue` (the value of the WHAT number part) chooses singular or
// plural; `word.typedSuffix` holds on entry the TO ending noted by the
// earlier tries of the same term. May ask one question through `questions`.
// The flags of the result are those this word raises.
void resolveUnitWord(const UnitCatalogue& catalogue, UnitQuestions& questions, double numberValue, UnitWord& word);

// A target text and the spelling state that goes with it, changed where the
// caller keeps them.
struct TargetWord {
  Text& toUnitText;
  Text& pendingToSuffix;  // the plural ending the first target word is still to take
  bool& irregularSpelling;
};

// The target made to agree with the current quantity.
void applyTargetSpelling(TargetWord target, double quantity);

// The display form of a prefix spelling: "k" gives "Kilo"; long spellings
// come back unchanged.
Text longPrefixSpelling(std::string_view spelling);

}  // namespace zx
