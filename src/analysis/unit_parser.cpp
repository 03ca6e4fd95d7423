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

#include <bit>
#include <cstdint>
#include <optional>

#include "analysis/term_value.h"
#include "catalogue/unit_names.h"
#include "numbers/fault.h"
#include "numbers/number_text.h"

namespace zx {

namespace {

// The display texts of one side as the terms come in: the numerator terms
// separated by one blank, the denominator terms after " PER ", likewise.
// The texts are written into the strings of the record's parse room, which
// keep their room from one parse to the next.
struct SideTexts {
  Text& numerator;
  Text& denominator;

  // Starts one more term of a list of terms separated by one blank.
  static void startTerm(Text& list) {
    if (!list.empty()) list += ' ';
  }

  // The whole text into `out`, with `pending` (when given) as one more
  // denominator term.
  void writeWithDenominator(Text& out, const std::string_view* pending) const {
    out.clear();
    if (!numerator.empty()) out.append(numerator).append(1, ' ');
    out.append("PER ").append(denominator);
    if (pending != nullptr) {
      if (!denominator.empty()) out += ' ';
      out += *pending;
    }
  }
};

// The term being resolved and its display pieces: the word (its term, unit
// spelling and endings) as the last try resolved it, the prefix taken off
// and the power. The endings stay from one term to the next until a term is
// resolved.
struct TermPieces {
  UnitWord& word;
  Text& rest;  // what is left of the word once a prefix is taken off
  std::string_view prefixSpelling;  // the catalogue's long spelling of the prefix
  std::string_view powerText;       // the typed power, from its "^"
};

// The parse room of `state`, started afresh: as a room made new would be.
ParseRoom& freshRoom(ConversionState& state) {
  ParseRoom& room = state.parseRoom;
  UnitWord& word = room.word;
  word.unit.reset();
  word.term.clear();
  word.unitSpelling = {};
  word.whatSuffix = {};
  word.typedSuffix = {};
  word.irregularSpelling = false;
  word.currencyFlag = false;
  room.rest.clear();
  room.numerator.clear();
  room.denominator.clear();
  return room;
}

class Parser {
 public:
  Parser(const UnitCatalogue& catalogue, UnitQuestions& questions, ConversionState& state, ParseSide side)
      : catalogue_(catalogue),
        questions_(questions),
        s_(state),
        numberPartText_(state.numberPartText),
        side_(static_cast<int>(side)),
        p_{freshRoom(state).word, state.parseRoom.rest, {}, {}},
        texts_{state.parseRoom.numerator, state.parseRoom.denominator} {
    if (side == ParseSide::What) s_.numberPartValue.reset();
  }

  // The terms of `text` in turn, each changing the state; where they
  // stopped when they did (a fault is thrown with the values of the terms
  // before it kept). The WHAT side's texts are made as they stand at the
  // end, however the terms ended: nothing reads them before.
  Refused terms(std::string_view text) {
    try {
      Refused refusal = eachTerm(text);
      showWhatTexts();
      return refusal;
    } catch (...) {
      showWhatTexts();
      throw;
    }
  }

 private:
  Refused eachTerm(std::string_view text) {
    for (;;) {
      std::size_t begin = text.find_first_not_of(' ');
      if (begin == std::string_view::npos) return std::nullopt;
      text.remove_prefix(begin);
      std::size_t end = text.find(' ');
      std::string_view term = text.substr(0, end);
      text.remove_prefix(term.size());
      if (equalsIgnoringCase(term, "PER")) {
        termSign_ = -1;
        continue;
      }
      if (Refused refusal = parseTerm(term)) return refusal;
    }
  }

  static Refused refusal(RefusalKind kind, Text line) { return Refusal{kind, {std::move(line)}}; }

  // A term other than PER, which switches the terms after it into the
  // denominator.
  Refused parseTerm(std::string_view typed) {
    TermPrefixes prefixes;
    double power = 1;

    std::string_view term = typed;
    if (std::size_t caret = typed.find('^'); caret != std::string_view::npos) {
      p_.powerText = typed.substr(caret);
      power = textNumber(typed.substr(caret + 1));
      if (power == 0) return refusal(RefusalKind::PowerError, "Power error in term `" + Text(typed) + "'");
      term = typed.substr(0, caret);
    } else {
      p_.powerText = {};
    }

    UnitWord& word = p_.word;
    std::optional<int> unit = resolve(term);
    while (!unit) {
      const PrefixEntry* prefix = matchingPrefix(word.term);
      if (prefix == nullptr) {
        return refusal(RefusalKind::UndefinedUnit,
                       withBlanks("Undefined prefix OR unit within last input ` ..." + word.term + "... '", 10));
      }
      std::size_t length = static_cast<std::size_t>(prefix->length);
      // Shown by its long spelling, which the table holds directly before
      // the short one.
      const auto index = static_cast<std::size_t>(prefix - catalogue_.prefixes.data());
      p_.prefixSpelling = catalogue_.prefixes[index & ~std::size_t{1}].spelling;
      word.unitSpelling = std::string_view(word.term).substr(length);
      showInterimTexts();
      copyText(p_.rest, std::string_view(word.term).substr(length));
      prefixes.take(prefix->value);
      unit = resolve(p_.rest);
    }

    showResolvedTexts();
    applyTerm(catalogue_.units[static_cast<std::size_t>(*unit)], prefixes, power);
    return std::nullopt;
  }

  // One try at the word as it stands; the flags it raises stay raised.
  std::optional<int> resolve(std::string_view typed) {
    UnitWord& word = p_.word;
    resolveUnitWord(catalogue_, questions_, numberValue(), typed, word);
    s_.irregularSpelling = s_.irregularSpelling || word.irregularSpelling;
    s_.currencyFlag = s_.currencyFlag || word.currencyFlag;
    return word.unit;
  }

  // The value of the WHAT number part, which chooses singular or plural:
  // read once, when the first word of the conversion is resolved.
  double numberValue() {
    std::optional<double>& value = s_.numberPartValue;
    if (!value) value = textNumber(numberPartText_);
    return *value;
  }

  // The first prefix whose spelling begins the term: the long spellings in
  // table order first, then the short ones in table order. The table holds
  // each long spelling directly before its short form, so the long ones are
  // its even entries. Trying them first keeps a short form that comes early
  // from taking the start of a later long name (mi of Milli and MICRO).
  // Only the prefixes that begin with the term's first character are
  // compared.
  const PrefixEntry* matchingPrefix(const Text& term) const {
    if (term.empty()) return nullptr;
    const std::uint32_t starts = catalogue_.prefixStarts[prefixStartOf(term[0])];
    constexpr std::uint32_t kLong = 0x55555555u;  // the even entries
    for (std::uint32_t candidates : {starts & kLong, starts & ~kLong}) {
      for (; candidates != 0; candidates &= candidates - 1) {
        const PrefixEntry& p = catalogue_.prefixes[static_cast<std::size_t>(std::countr_zero(candidates))];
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

  // The text the side shows: on the WHAT side the unit text echoed (and
  // with it the WHAT line), on the TO side the target text.
  Text& shownText() { return side_ > 0 ? s_.sourceUnitText : s_.toUnitText; }

  // The text of the resolved terms: the numerator's, or with the
  // denominator's once a term has gone there.
  void showTerms(Text& shown) const {
    if (texts_.denominator.empty()) {
      shown = texts_.numerator;
    } else {
      texts_.writeWithDenominator(shown, nullptr);
    }
  }

  // On the WHAT side, once a term has shown anything: the unit text (that
  // of the resolved terms, unless the last thing shown was a term still
  // being resolved), and the line as shown, the number part and the unit
  // text.
  void showWhatTexts() {
    if (side_ < 0 || !shownAny_) return;
    if (termsToShow_) showTerms(s_.sourceUnitText);
    s_.previousInput.assign(numberPartText_).append(s_.sourceUnitText);
  }

  // The pieces of the term as shown after the blank that starts it: its
  // prefix and unit spellings, the plural ending of the side (a numerator
  // term's only) and the power, each where it has one.
  void appendTermPieces(Text& list) const {
    const auto add = [&list](std::string_view piece) {
      if (!piece.empty()) list.append(piece);
    };
    add(p_.prefixSpelling);
    add(p_.word.unitSpelling);
    if (termSign_ > 0) add(side_ > 0 ? p_.word.whatSuffix : p_.word.typedSuffix);
    add(p_.powerText);
  }

  // The texts shown while a prefix has been taken off and the rest of the
  // term is still being resolved.
  void showInterimTexts() {
    Text& shown = shownText();
    if (termSign_ > 0) {
      shown = texts_.numerator;
      SideTexts::startTerm(shown);
      appendTermPieces(shown);
    } else {
      texts_.writeWithDenominator(shown, &p_.prefixSpelling);
    }
    shownAny_ = true;
    termsToShow_ = false;
  }

  // The texts of a resolved term; denominator terms carry no plural ending.
  // The TO side's target text is agreed with the quantity after every term,
  // so it is made now; the WHAT side's when the terms end.
  void showResolvedTexts() {
    Text& list = termSign_ > 0 ? texts_.numerator : texts_.denominator;
    SideTexts::startTerm(list);
    appendTermPieces(list);
    if (side_ < 0) showTerms(s_.toUnitText);
    shownAny_ = true;
    termsToShow_ = true;
    p_.prefixSpelling = {};
    p_.word.unitSpelling = {};
    p_.powerText = {};
    p_.word.typedSuffix = {};
  }

  // The quantity divided by the prefixed unit's factor to the signed power,
  // then the target spelling and the balance, term by term.
  void applyTerm(const UnitEntry& unit, const TermPrefixes& prefixes, double power) {
    // The power with the signs of PER and of the side (exact: they are 1 or -1).
    const double e = power * termSign_ * side_;
    const double rounded = termValue(s_.quantity, unit.factor, prefixes, e);
    // A non-zero quantity must stay a normal double: below the smallest one
    // it keeps fewer digits than are shown, or none (a query's quantity is
    // 0 and stays 0).
    s_.quantity = s_.quantity != 0 ? checkedNonZero(rounded) : checkedValue(rounded);
    applyTargetSpelling({s_.toUnitText, s_.pendingToSuffix, s_.irregularSpelling}, s_.quantity);
    // The common powers are whole and small: their sums are whole, and as
    // the doubles would give them exactly (with the same overflow fault).
    const bool smallWholePower = e >= -2 && e <= 2 && e == static_cast<int>(e);
    for (int j = 0; j < kDimensionCount; ++j) {
      if (unit.exponents[j] == 0) continue;  // adds nothing
      if (smallWholePower) {
        const int sum = s_.dimensionBalance[j] + unit.exponents[j] * static_cast<int>(e);
        if (sum < -32768 || sum > 32767) throw Fault("overflow");
        s_.dimensionBalance[j] = static_cast<std::int16_t>(sum);
        continue;
      }
      double sum = s_.dimensionBalance[j] + static_cast<double>(unit.exponents[j]) * e;
      s_.dimensionBalance[j] = toInt16(sum);
    }
  }

  const UnitCatalogue& catalogue_;
  UnitQuestions& questions_;
  ConversionState& s_;  // the values as the terms have made them so far
  std::string_view numberPartText_;
  int side_;
  TermPieces p_;     // the term being resolved
  SideTexts texts_;  // the terms of this parse, as shown
  int termSign_ = 1;
  bool shownAny_ = false;     // a term has shown its texts
  bool termsToShow_ = false;  // the last texts shown were those of the resolved terms
};

}  // namespace

Refused parseInto(const UnitCatalogue& catalogue, UnitQuestions& questions, ConversionState& state,
                  std::string_view text, ParseSide side) {
  return Parser(catalogue, questions, state, side).terms(text);
}

}  // namespace zx
