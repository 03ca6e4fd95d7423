// Unit-name normalisation: a typed unit word loses its plural ending, passes
// through the aliases and is looked up in the catalogue; the unit found is
// then spelled for the WHAT echo and the TO text, with a plural "s" or an
// irregular plural chosen from the number part. The target-spelling rule
// makes a one-word target agree with the converted value.
#include "catalogue/unit_names.h"

#include <array>
#include <bit>
#include <cstdint>

#include "catalogue/aliases.h"
#include "catalogue/name_hash.h"
#include "catalogue/record_texts.h"
#include "numbers/number_text.h"

namespace zx {

namespace {

// Spellings that carry their number (step after a successful lookup).
struct IrregularSpelling {
  enum class When { Always, TypedPlural, QuantityAboveOne };
  std::string_view spelling;  // the whole spelling, upper case
  bool endingOnly;            // `spelling` need only end the spelling
  When when;
  std::string_view newSpelling;  // empty: the spelling stays as it is
};
using When = IrregularSpelling::When;
constexpr std::array<IrregularSpelling, 12> kIrregularSpellings = {{
    {"FT", false, When::TypedPlural, "Feet"},
    {"BOARDFT", false, When::TypedPlural, "BoardFeet"},
    {"CUBICFT", false, When::TypedPlural, "CubicFeet"},
    {"SQUAREFT", false, When::TypedPlural, "SquareFeet"},
    {"IN", false, When::TypedPlural, "Inches"},
    {"MASS", true, When::Always, {}},
    {"LUX", false, When::Always, "Lux"},
    {"HERTZ", false, When::TypedPlural, "Hertz"},
    {"CENTURY", false, When::TypedPlural, "Centuries"},
    {"CENTURY", false, When::QuantityAboveOne, "Centuries"},
    {"SIEMENS", false, When::TypedPlural, "Siemens"},
    // Gauss is its own plural: "5 Gauss" on both lines.
    {"GAUSS", false, When::Always, {}},
}};

// What a spelling needs for a row of kIrregularSpellings to name it: the
// length and first letter of a spelling that a row names whole, or the
// ending of an ending-only row.
// Also, for each length, the rows that name a whole spelling of that
// length, and the ending-only rows, a bit for each row in the table's order:
// only those rows are compared with a spelling.
struct IrregularReach {
  NameShapes whole;  // of the spellings rows name whole
  std::array<std::string_view, kIrregularSpellings.size()> endings{};
  std::size_t endingCount = 0;
  std::array<std::uint16_t, 32> wholeRowsOfLength{};
  std::uint16_t endingRows = 0;

  // The rows that may name `spelling`.
  constexpr unsigned rowsFor(std::string_view spelling) const {
    return (spelling.size() < wholeRowsOfLength.size() ? wholeRowsOfLength[spelling.size()] : 0u) | endingRows;
  }
};
constexpr IrregularReach kIrregularReach = [] {
  static_assert(kIrregularSpellings.size() <= 16, "a bit for each row");
  IrregularReach reach;
  for (std::size_t i = 0; i < kIrregularSpellings.size(); ++i) {
    const IrregularSpelling& row = kIrregularSpellings[i];
    const auto bit = static_cast<std::uint16_t>(1u << i);
    if (row.endingOnly) {
      reach.endings[reach.endingCount++] = row.spelling;
      reach.endingRows |= bit;
    } else {
      reach.whole.add(row.spelling);
      reach.wholeRowsOfLength.at(row.spelling.size()) |= bit;
    }
  }
  return reach;
}();

// Whether any row may name the spelling. Most spellings fail at once; the
// rows change a spelling only where one names it, so one that none may name
// goes through them unchanged.
constexpr bool mayBeIrregular(std::string_view spelling) {
  if (kIrregularReach.whole.mayHold(spelling)) return true;
  for (std::size_t i = 0; i < kIrregularReach.endingCount; ++i) {
    if (endsWithIgnoringCase(spelling, kIrregularReach.endings[i])) return true;
  }
  return false;
}

// Whether any row may name each unit of the records as the records spell
// it: for the units found through the direct names, which lie in the
// records' order.
constexpr auto kRecordNamesMayBeIrregular = [] {
  std::array<bool, kUnitCount> may{};
  for (std::size_t i = 0; i < kUnitCount; ++i) may[i] = mayBeIrregular(recordUnitName(i));
  return may;
}();

// One-word targets spelled to agree with the value.
struct TargetSpelling {
  std::array<std::string_view, 2> texts;  // whole target texts, upper case
  std::string_view newText;
};
constexpr std::array<TargetSpelling, 4> kPluralTargets = {{
    {{"FOOT", "FT"}, "Feet"},
    {{"BOARDFOOT", "BOARDFT"}, "BoardFeet"},
    {{"CUBICFOOT", "CUBICFT"}, "CubicFeet"},
    {{"SQUAREFOOT", "SQUAREFT"}, "SquareFeet"},
}};
constexpr std::array<TargetSpelling, 5> kSingularTargets = {{
    {{"FEET", "FT"}, "Foot"},
    {{"BOARDFEET", "BOARDFT"}, "BoardFoot"},
    {{"CUBICFEET", "CUBICFT"}, "CubicFoot"},
    {{"SQUAREFEET", "SQUAREFT"}, "SquareFoot"},
    {{"IN", {}}, "Inch"},
}};

// The shapes of the rows' target texts.
template <std::size_t N>
constexpr void addTargetTexts(NameShapes& shapes, const std::array<TargetSpelling, N>& rows) {
  for (const TargetSpelling& row : rows) {
    for (std::string_view text : row.texts) {
      if (!text.empty()) shapes.add(text);
    }
  }
}
// The shapes of the whole target texts that applyTargetSpelling respells
// (the rows, "INS" and "CENTURY"): a target of another shape keeps its
// text.
constexpr NameShapes kRespelledTargets = [] {
  NameShapes shapes;
  addTargetTexts(shapes, kPluralTargets);
  addTargetTexts(shapes, kSingularTargets);
  shapes.add("INS");
  shapes.add("CENTURY");
  return shapes;
}();

// The plural endings a word takes or shows.
constexpr std::string_view kPlural = "s";
constexpr std::string_view kNoEnding;

// Takes the plural ending off the term.
void takeOffEnding(UnitWord& s) {
  Text& term = s.term;
  // Every ending taken off ends in "s", or is a closing ".".
  if (term.empty() || (upperCasedChar(term.back()) != 'S' && term.back() != '.')) return;
  // The character before the last, upper-cased (0 for none): an "ES"
  // ending is the only one that needs more looking at.
  const auto beforeLast = [&term] { return term.size() < 2 ? '\0' : upperCasedChar(term[term.size() - 2]); };
  const bool es = beforeLast() == 'E' && term.back() != '.';
  if (es && endsWithIgnoringCase(term, "CHES")) {
    s.whatSuffix = kPlural;
    term.resize(term.size() - 2);
  } else if (es && endsWithIgnoringCase(term, "IES")) {
    s.whatSuffix = kNoEnding;
    term.replace(term.size() - 3, 3, "y");
  } else {
    if (term.back() == '.') term.pop_back();
    if (term.empty() || upperCasedChar(term.back()) != 'S') return;
    const char before = beforeLast();
    if (before == 'E' && endsWithIgnoringCase(term, "AUSSES")) {
      s.typedSuffix = "es";
      term.resize(term.size() - 2);
    } else if (before != 'S' && before != 'U') {
      s.typedSuffix = kPlural;
      term.pop_back();
    }
  }
}

// The rows of kIrregularSpellings in turn, each on the spelling as the rows
// before it left it (a spelling none may name, as `mayBe` tells, goes
// through them unchanged).
void applyIrregularSpellings(double q, UnitWord& s, bool mayBe) {
  if (!mayBe) return;
  for (std::size_t next = 0; next < kIrregularSpellings.size(); ++next) {
    // The next row from here on that may name the spelling as it stands.
    const unsigned candidates = kIrregularReach.rowsFor(s.unitSpelling) >> next;
    if (candidates == 0) return;
    next += static_cast<std::size_t>(std::countr_zero(candidates));
    const IrregularSpelling& row = kIrregularSpellings[next];
    const bool named = row.endingOnly ? endsWithIgnoringCase(s.unitSpelling, row.spelling)
                                      : equalsIgnoringCase(s.unitSpelling, row.spelling);
    if (!named) continue;
    const bool holds = row.when == When::Always || (row.when == When::TypedPlural && s.typedSuffix == kPlural) ||
                       (row.when == When::QuantityAboveOne && q > 1);
    if (!holds) continue;
    if (!row.newSpelling.empty()) s.unitSpelling = row.newSpelling;
    s.typedSuffix = kNoEnding;
    s.irregularSpelling = true;
  }
}

// The spelling and endings of unit `unit` found by the ordinary path;
// `mayBeIrregular` tells whether any irregular spelling may name it.
void spellFoundUnit(const UnitEntry& unit, double q, UnitWord& s, bool mayBeIrregular) {
  s.unitSpelling = unit.name;
  if (!(q > 1)) {
    s.whatSuffix = kNoEnding;
    s.typedSuffix = kNoEnding;
  }
  if (s.whatSuffix == kPlural) {
    s.typedSuffix = kPlural;
    s.whatSuffix = kNoEnding;
  }
  applyIrregularSpellings(q, s, mayBeIrregular);
  if (!s.typedSuffix.empty()) s.whatSuffix = s.typedSuffix;
}

// Names that the ending rules and the rewriting keep from ever being
// compared (Lambda, Stilb, Stokes, "S" for Siemens and the like) are tried
// once more as the user typed them, then without a final "s": first as keys
// of the alias table (asking nothing), then as catalogue names.
struct TypedMatch {
  int unit;
  AliasTarget alias;  // the flags of the key, if a key matched
};
// `missed` is a word already looked for as a key and as a name, and found
// as neither (or empty): a candidate equal to it is passed over.
std::optional<TypedMatch> matchAsTyped(const UnitCatalogue& catalogue, std::string_view typed,
                                       std::string_view missed) {
  std::array<std::string_view, 2> candidates = {typed, {}};
  if (endsWithIgnoringCase(typed, "s")) candidates[1] = typed.substr(0, typed.size() - 1);
  for (std::string_view word : candidates) {
    if (word.empty() || (!missed.empty() && equalsIgnoringCase(word, missed))) continue;
    const std::uint32_t hash = caselessHash(word);
    if (std::optional<AliasTarget> alias = aliasKeyTarget(word, hash)) {
      if (std::optional<int> unit = catalogue.findUnit(alias->unitName)) return TypedMatch{*unit, *alias};
    }
    if (std::optional<int> unit = catalogue.findUnit(word, hash)) return TypedMatch{*unit, {}};
  }
  return std::nullopt;
}

// A unit found as typed is shown in its catalogue spelling, with a plural
// "s" above 1 unless the spelling already ends in "s" (and so carries its
// number whatever the value).
void spellTypedUnit(const UnitEntry& unit, const AliasTarget& alias, double q, UnitWord& s) {
  s.term = unit.name;
  s.unitSpelling = unit.name;
  const bool endsInS = endsWithIgnoringCase(unit.name, "s");
  const std::string_view suffix = (q > 1 && !endsInS) ? kPlural : kNoEnding;
  s.whatSuffix = suffix;
  s.typedSuffix = suffix;
  if (endsInS || alias.irregularSpelling) s.irregularSpelling = true;
  if (alias.currencyFlag) s.currencyFlag = true;
}

}  // namespace

void resolveUnitWord(const UnitCatalogue& catalogue, UnitQuestions& questions, double numberValue,
                     std::string_view typed, UnitWord& word) {
  const double q = numberValue;
  // The word is rewritten in `word.term`; `typed` stays as it was, for the
  // names the rewriting hides.
  word.unitSpelling = {};
  copyText(word.term, typed);
  word.unit.reset();
  if (q > 1) {
    word.whatSuffix = kPlural;
  } else {
    word.whatSuffix = kNoEnding;
    word.typedSuffix = kNoEnding;
  }
  takeOffEnding(word);
  if (catalogue.directNames != nullptr) {
    // A word that names a unit as it stands needs none of the rewriting.
    if (const DirectName* direct = findDirectName(*catalogue.directNames, word.term)) {
      if (!direct->becomes.empty()) word.term = direct->becomes;
      word.irregularSpelling = direct->irregularSpelling;
      word.currencyFlag = direct->currencyFlag;
      word.unit = direct->unit;
      const auto unit = static_cast<std::size_t>(direct->unit);
      spellFoundUnit(catalogue.units[unit], q, word, kRecordNamesMayBeIrregular[unit]);
      return;
    }
  }
  const AliasResolution alias = resolveAlias(word.term, questions);
  word.irregularSpelling = alias.irregularSpelling;
  word.currencyFlag = alias.currencyFlag;

  if ((word.unit = catalogue.findUnit(word.term, alias.hash))) {
    const UnitEntry& unit = catalogue.units[static_cast<std::size_t>(*word.unit)];
    spellFoundUnit(unit, q, word, mayBeIrregular(unit.name));
    return;
  }
  // Where the rules left a word that is no key of the alias table, it has
  // been looked for as a key and as a name as it stands.
  const std::string_view missed = alias.keyMissed ? std::string_view(word.term) : std::string_view{};
  if (std::optional<TypedMatch> match = matchAsTyped(catalogue, typed, missed)) {
    // The rewriting that failed leaves no trace on the flags.
    word.irregularSpelling = false;
    word.currencyFlag = false;
    word.unit = match->unit;
    spellTypedUnit(catalogue.unit(match->unit), match->alias, q, word);
  }
}

void applyTargetSpelling(TargetText target, double q) {
  const float qSingle = static_cast<float>(q);
  if (qSingle > 1) {
    if (!target.irregularSpelling) {
      target.pendingSuffix = kPlural;
      if (equalsIgnoringCase(target.text, "CENTURY")) {
        target.text = "Centuries";
        target.pendingSuffix = {};
        target.irregularSpelling = true;
      }
    }
  } else if (!(q > 1) || target.irregularSpelling) {
    target.pendingSuffix = {};
  }
  if (!kRespelledTargets.mayHold(target.text)) return;

  auto respell = [&target](std::string_view newText) {
    target.text = newText;
    target.pendingSuffix = {};
    target.irregularSpelling = true;
  };
  if (q > 1) {
    for (const TargetSpelling& row : kPluralTargets) {
      if (equalsIgnoringCase(target.text, row.texts[0]) || equalsIgnoringCase(target.text, row.texts[1])) {
        return respell(row.newText);
      }
    }
    if ((equalsIgnoringCase(target.text, "IN") && target.pendingSuffix == "s") ||
        equalsIgnoringCase(target.text, "INS")) {
      respell("Inches");
    }
    return;
  }
  for (const TargetSpelling& row : kSingularTargets) {
    for (std::string_view text : row.texts) {
      if (!text.empty() && equalsIgnoringCase(target.text, text)) return respell(row.newText);
    }
  }
}

}  // namespace zx
