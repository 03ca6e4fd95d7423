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
#include "console/console.h"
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

class Parser {
 public:
  Parser(Console& console, const UnitCatalogue& catalogue, ConversionState& state, ParseSide side)
      : console_(console), catalogue_(catalogue), s_(state), side_(static_cast<int>(side)) {}

  ParseOutcome run(std::string_view text) {
    for (bool first = true;; first = false) {
      std::size_t begin = text.find_first_not_of(' ');
      if (begin == std::string_view::npos) return ParseOutcome::Parsed;
      // The numerator text starts empty at every parse that has a term, so
      // a specification beginning with PER shows nothing left over.
      if (first) (side_ > 0 ? s_.whatNumeratorText : s_.toNumeratorText).clear();
      text.remove_prefix(begin);
      std::size_t end = text.find(' ');
      std::string_view term = text.substr(0, end);
      text.remove_prefix(term.size());
      if (!parseTerm(term)) return ParseOutcome::Refused;
    }
  }

 private:
  bool parseTerm(std::string_view typed) {
    long double prefixScale = 1;
    double power = 1;
    if (upperCased(typed) == "PER") {
      termSign_ = -1;
      return true;
    }

    Text term(typed);
    if (std::size_t caret = term.find('^'); caret != Text::npos) {
      s_.powerText = term.substr(caret);
      power = textNumber(std::string_view(term).substr(caret + 1));
      if (power == 0) {
        console_.print("Power error in term `" + Text(typed) + "'");
        return false;
      }
      term.resize(caret);
    } else {
      s_.powerText.clear();
    }

    s_.term = term;
    std::optional<int> unit = resolveUnitWord(console_, catalogue_, s_);
    while (!unit) {
      const PrefixEntry* prefix = matchingPrefix(s_.term);
      if (prefix == nullptr) {
        console_.print(withBlanks("Undefined prefix OR unit within last input ` ..." + s_.term + "... '", 10));
        return false;
      }
      std::size_t length = static_cast<std::size_t>(prefix->length);
      s_.prefixSpelling = longPrefixSpelling(prefix->spelling);
      s_.unitSpelling = s_.term.substr(length);
      showInterimTexts();
      s_.unitSpelling.clear();
      s_.term.erase(0, length);
      prefixScale *= prefix->value;
      unit = resolveUnitWord(console_, catalogue_, s_);
    }

    showResolvedTexts();
    applyTerm(catalogue_.unit(*unit), prefixScale, power);
    return true;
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

  // The texts shown while a prefix has been taken off and the rest of the
  // term is still being resolved.
  void showInterimTexts() {
    const Text& prefix = s_.prefixSpelling;
    if (side_ > 0) {
      Text shown = termSign_ > 0
                       ? SideTexts::joined(texts_.numerator, prefix + s_.unitSpelling + s_.whatSuffix + s_.powerText)
                       : texts_.withDenominator(prefix);
      s_.whatUnitText = shown;
      s_.sourceUnitText = shown;
      s_.previousInput = s_.numberPartText + s_.whatUnitText;
    } else if (termSign_ > 0) {
      s_.toUnitText = SideTexts::joined(texts_.numerator, prefix + s_.unitSpelling + s_.typedSuffix + s_.powerText);
      s_.toNumeratorText = s_.toUnitText;
    } else {
      s_.toUnitText = texts_.withDenominator(prefix);
    }
  }

  // The texts of a resolved term; denominator terms carry no plural ending.
  void showResolvedTexts() {
    const Text spelled = s_.prefixSpelling + s_.unitSpelling;
    if (side_ > 0) {
      if (termSign_ > 0) {
        texts_.numerator = SideTexts::joined(texts_.numerator, spelled + s_.whatSuffix + s_.powerText);
        s_.sourceUnitText = texts_.numerator;
        s_.whatNumeratorText = s_.sourceUnitText;
        s_.previousInput = s_.numberPartText + s_.whatNumeratorText;
      } else {
        s_.sourceUnitText = texts_.withDenominator(spelled + s_.powerText);
        texts_.denominator = SideTexts::joined(texts_.denominator, spelled + s_.powerText);
        s_.whatUnitText = s_.sourceUnitText;
        s_.previousInput = s_.numberPartText + s_.whatUnitText;
      }
    } else if (termSign_ > 0) {
      texts_.numerator = SideTexts::joined(texts_.numerator, spelled + s_.typedSuffix + s_.powerText);
      s_.toUnitText = texts_.numerator;
      s_.toNumeratorText = s_.toUnitText;
    } else {
      s_.toUnitText = texts_.withDenominator(spelled + s_.powerText);
      texts_.denominator = SideTexts::joined(texts_.denominator, spelled + s_.powerText);
    }
    s_.prefixSpelling.clear();
    s_.unitSpelling.clear();
    s_.powerText.clear();
    s_.typedSuffix.clear();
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
    applyTargetSpelling(s_);
    for (int j = 0; j < kDimensionCount; ++j) {
      double sum = s_.dimensionBalance[j] + static_cast<double>(unit.exponents[j]) * power * termSign_ * side_;
      s_.dimensionBalance[j] = toInt16(sum);
    }
  }

  Console& console_;
  const UnitCatalogue& catalogue_;
  ConversionState& s_;
  int side_;
  int termSign_ = 1;
  SideTexts texts_;  // the terms of this parse, as shown
};

}  // namespace

ParseOutcome parseUnitSpecification(Console& console, const UnitCatalogue& catalogue, ConversionState& state,
                                    std::string_view text, ParseSide side) {
  return Parser(console, catalogue, state, side).run(text);
}

}  // namespace zx
