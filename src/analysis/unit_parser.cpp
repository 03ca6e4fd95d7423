// The unit-specification parser: blank-separated terms of metric prefixes, a
// unit name and an optional power, with PER switching the following terms
// into the denominator.
//
// No separate factor is built: each term converts the cycle's quantity in
// place and adds its exponents into the dimension balance. The WHAT side
// works towards coherent base units, the TO side the opposite way, so after
// both parses the quantity is the value in the target units and the balance
// is zero exactly when the two specifications agree. Along the way the
// display texts of both sides are assembled.
#include "analysis/unit_parser.h"

#include <cmath>
#include <limits>
#include <optional>

#include "catalogue/unit_names.h"
#include "console/fault.h"
#include "console/number_text.h"

namespace zx {

namespace {

// The display texts of one side as the terms come in: the numerator terms
// separated by one blank, the denominator terms after " PER ", likewise.
struct SideTexts {
  Text numerator;
  Text denominator;

  static Text joined(const Text& head, const Text& item) { return head.empty() ? item : head + " " + item; }

  // The whole text with `denominatorItem` as one more denominator term.
  Text withDenominator(const Text& denominatorItem) const {
    Text per = "PER " + joined(denominator, denominatorItem);
    return numerator.empty() ? per : numerator + " " + per;
  }
};

// The term being resolved and its display pieces. The endings stay from one
// term to the next until a term is resolved.
struct TermPieces {
  Text term;
  Text prefixSpelling;
  Text unitSpelling;
  Text powerText;
  Text whatSuffix;
  Text typedSuffix;
};

class Parser {
 public:
  Parser(const UnitCatalogue& catalogue, UnitQuestions& questions, ConversionState& state, ParseSide side)
      : catalogue_(catalogue), questions_(questions), s_(state), side_(static_cast<int>(side)) {}

  Refused run(std::string_view text) {
    for (;;) {
      std::size_t begin = text.find_first_not_of(' ');
      if (begin == std::string_view::npos) return std::nullopt;
      text.remove_prefix(begin);
      std::size_t end = text.find(' ');
      std::string_view term = text.substr(0, end);
      text.remove_prefix(term.size());
      if (Refused refusal = parseTerm(term)) return refusal;
    }
  }

 private:
  static Refused refusal(RefusalKind kind, Text line) { return Refusal{kind, {std::move(line)}}; }

  Refused parseTerm(std::string_view typed) {
    long double prefixScale = 1;
    double power = 1;
    if (upperCased(typed) == "PER") {
      termSign_ = -1;
      return std::nullopt;
    }

    Text term(typed);
    if (std::size_t caret = term.find('^'); caret != Text::npos) {
      p_.powerText = term.substr(caret);
      power = textNumber(std::string_view(term).substr(caret + 1));
      if (power == 0) return refusal(RefusalKind::PowerError, "Power error in term `" + Text(typed) + "'");
      term.resize(caret);
    } else {
      p_.powerText.clear();
    }

    p_.term = term;
    std::optional<int> unit = resolve();
    while (!unit) {
      const PrefixEntry* prefix = matchingPrefix(p_.term);
      if (prefix == nullptr) {
        return refusal(RefusalKind::UndefinedUnit,
                       withBlanks("Undefined prefix OR unit within last input ` ..." + p_.term + "... '", 10));
      }
      std::size_t length = static_cast<std::size_t>(prefix->length);
      p_.prefixSpelling = longPrefixSpelling(prefix->spelling);
      p_.unitSpelling = p_.term.substr(length);
      showInterimTexts();
      p_.unitSpelling.clear();
      p_.term.erase(0, length);
      prefixScale *= prefix->value;
      unit = resolve();
    }

    showResolvedTexts();
    applyTerm(catalogue_.unit(*unit), prefixScale, power);
    return std::nullopt;
  }

  // One try at the term as it stands; the flags it raises stay raised.
  std::optional<int> resolve() {
    UnitWord word =
        resolveUnitWord(catalogue_, questions_, p_.term, textNumber(s_.numberPartText), p_.typedSuffix);
    p_.term = std::move(word.term);
    p_.whatSuffix = std::move(word.whatSuffix);
    p_.typedSuffix = std::move(word.typedSuffix);
    if (word.unit) p_.unitSpelling = std::move(word.unitSpelling);
    s_.irregularSpelling = s_.irregularSpelling || word.irregularSpelling;
    s_.currencyFlag = s_.currencyFlag || word.currencyFlag;
    return word.unit;
  }

  // The first prefix whose spelling begins the term: the long spellings in
  // table order first, then the short ones in table order. The table holds
  // each long spelling directly before its short form, so the long ones are
  // its even entries. Trying them first keeps a short form that comes early
  // from taking the start of a later long name (mi of Milli and MICRO).
  const PrefixEntry* matchingPrefix(const Text& term) const {
    for (std::size_t first : {0u, 1u}) {
      for (std::size_t i = first; i < catalogue_.prefixes.size(); i += 2) {
        const PrefixEntry& p = catalogue_.prefixes[i];
        std::size_t length = static_cast<std::size_t>(p.length);
        if (length == 0 || length > term.size()) continue;
        if (equalsIgnoringCase(std::string_view(p.spelling).substr(0, length),
                               std::string_view(term).substr(0, length))) {
          return &p;
        }
      }
    }
    return nullptr;
  }

  // The WHAT texts: the line as shown is the number part and the unit text.
  void showWhat(const Text& shown) {
    s_.sourceUnitText = shown;
    s_.previousInput = s_.numberPartText + shown;
  }

  // The texts shown while a prefix has been taken off and the rest of the
  // term is still being resolved.
  void showInterimTexts() {
    const Text& prefix = p_.prefixSpelling;
    if (side_ > 0) {
      showWhat(termSign_ > 0
                   ? SideTexts::joined(texts_.numerator, prefix + p_.unitSpelling + p_.whatSuffix + p_.powerText)
                   : texts_.withDenominator(prefix));
    } else if (termSign_ > 0) {
      s_.toUnitText = SideTexts::joined(texts_.numerator, prefix + p_.unitSpelling + p_.typedSuffix + p_.powerText);
    } else {
      s_.toUnitText = texts_.withDenominator(prefix);
    }
  }

  // The texts of a resolved term; denominator terms carry no plural ending.
  void showResolvedTexts() {
    const Text spelled = p_.prefixSpelling + p_.unitSpelling;
    const Text& suffix = side_ > 0 ? p_.whatSuffix : p_.typedSuffix;
    Text shown;
    if (termSign_ > 0) {
      texts_.numerator = SideTexts::joined(texts_.numerator, spelled + suffix + p_.powerText);
      shown = texts_.numerator;
    } else {
      shown = texts_.withDenominator(spelled + p_.powerText);
      texts_.denominator = SideTexts::joined(texts_.denominator, spelled + p_.powerText);
    }
    if (side_ > 0) {
      showWhat(shown);
    } else {
      s_.toUnitText = shown;
    }
    p_.prefixSpelling.clear();
    p_.unitSpelling.clear();
    p_.powerText.clear();
    p_.typedSuffix.clear();
  }

  // The quantity divided by the prefixed unit's factor to the signed power,
  // then the target spelling and the balance, term by term.
  void applyTerm(const UnitEntry& unit, long double prefixScale, double power) {
    double e = power * termSign_ * side_;
    long double b = static_cast<long double>(unit.factor) / prefixScale;
    // The common powers 1 and -1 need no pow: one division or product.
    const long double quantity = static_cast<long double>(s_.quantity);
    long double q = 0;
    if (e == 1) {
      q = quantity / b;
    } else if (e == -1) {
      q = quantity * b;
    } else {
      q = quantity / std::pow(b, static_cast<long double>(e));
    }
    if (!(std::fabs(q) <= static_cast<long double>(std::numeric_limits<double>::max()))) throw Fault("overflow");
    s_.quantity = checkedValue(static_cast<double>(q));
    TargetWord target = applyTargetSpelling(
        {std::move(s_.toUnitText), std::move(s_.pendingToSuffix), s_.irregularSpelling}, s_.quantity);
    s_.toUnitText = std::move(target.toUnitText);
    s_.pendingToSuffix = std::move(target.pendingToSuffix);
    s_.irregularSpelling = target.irregularSpelling;
    for (int j = 0; j < kDimensionCount; ++j) {
      double sum = s_.dimensionBalance[j] + static_cast<double>(unit.exponents[j]) * power * termSign_ * side_;
      s_.dimensionBalance[j] = toInt16(sum);
    }
  }

  const UnitCatalogue& catalogue_;
  UnitQuestions& questions_;
  ConversionState& s_;
  int side_;
  int termSign_ = 1;
  TermPieces p_;     // the term being resolved
  SideTexts texts_;  // the terms of this parse, as shown
};

}  // namespace

Refused parseUnitSpecification(const UnitCatalogue& catalogue, UnitQuestions& questions, ConversionState& state,
                               std::string_view text, ParseSide side) {
  return Parser(catalogue, questions, state, side).run(text);
}

}  // namespace zx
