// What happens between the unit parse and the result or the end of a query:
// the dimension check of a conversion, the agreement of the target text with
// the converted value, and the dimensionality report of a "?" query.
#include "analysis/dimensions.h"

#include <cstdlib>
#include <string>

#include "analysis/unit_parser.h"
#include "numbers/number_text.h"

namespace zx {

namespace {

// The first word of the target text made singular or plural to agree with
// the value. Only the positions after a word (a blank, a "^" or the end of
// the text) from the third character on are looked at; the first of them
// at which a rule applies decides, and uses up the pending ending. The
// irregular-spelling flag is used up either way.
void agreeFirstWord(TargetText target, double quantity) {
  Text& text = target.text;
  const bool irregularSpelling = target.irregularSpelling;
  target.irregularSpelling = false;
  // A target text without a numerator starts with the word PER, which never
  // takes a plural ending; nothing else in the text is the first word.
  if (startsWithIgnoringCase(text, "PER ") || equalsIgnoringCase(text, "PER")) {
    target.pendingSuffix = {};
    return;
  }
  for (std::size_t i = 2; i <= text.size(); ++i) {  // i: index of the position examined
    if (i < text.size() && text[i] != ' ' && text[i] != '^') continue;
    bool lastIsS = text[i - 1] == 's';
    bool applies = true;
    if (lastIsS && quantity > 1) {
      // already plural
    } else if (lastIsS && !irregularSpelling) {
      text.erase(i - 1, 1);
    } else if (irregularSpelling && quantity <= 1) {
      // the spelling already carries its number
    } else if (!lastIsS && !irregularSpelling) {
      text.insert(i, target.pendingSuffix);
    } else {
      applies = false;
    }
    if (applies) {
      target.pendingSuffix = {};
      return;
    }
  }
}

}  // namespace

Refused checkDimensionBalance(const UnitCatalogue& catalogue, const DimensionVector& balance) {
  if (balance == DimensionVector{}) return std::nullopt;  // the two sides agree, as they mostly do
  Refusal refusal{RefusalKind::DimensionMismatch, {}};
  for (int j = 0; j < kDimensionCount; ++j) {
    if (balance[j] == 0) continue;
    refusal.lines.push_back(withBlanks(catalogue.dimensionName(j) + " Dimension incompatibility", 17));
  }
  if (refusal.lines.empty()) return std::nullopt;
  return refusal;
}

void finishTargetText(ConversionState& state, std::string_view valueText) {
  agreeFirstWord({state.toUnitText, state.pendingToSuffix, state.irregularSpelling}, state.quantity);
  Text& target = state.toUnitText;
  if (equalsIgnoringCase(target, "OTHERCURRENCYS")) target = "OtherCurrency";
  // The number without its leading blanks, a blank and the target text.
  const std::string_view digits = withoutLeadingBlanks(valueText);
  state.rawAnswerText.assign(digits).append(1, ' ').append(target);
}

DimensionalityReport reportDimensionality(const UnitCatalogue& catalogue, UnitQuestions& questions,
                                          ConversionState& state, std::string_view queryText) {
  DimensionalityReport report;
  std::string_view rest = queryText.empty() ? queryText : queryText.substr(1);
  report.refusal = parseInto(catalogue, questions, state, rest, ParseSide::What);
  if (report.refusal) return report;

  bool anyNegative = false;
  for (int j = 0; j < kDimensionCount; ++j) {
    int exponent = state.dimensionBalance[j];
    anyNegative = anyNegative || exponent < 0;
    if (exponent <= 0) continue;
    report.echoesQuery = true;
    Text item = catalogue.dimensionName(j);
    if (exponent > 1) item.append("^").append(std::to_string(exponent));
    report.items.push_back(item + " ");
  }
  // The echo of the query uses the irregular-spelling flag up.
  if (report.echoesQuery) state.irregularSpelling = false;
  if (!anyNegative) return report;
  report.items.emplace_back("PER ");
  for (int j = 0; j < kDimensionCount; ++j) {
    int exponent = state.dimensionBalance[j];
    if (exponent >= 0) continue;
    Text item = catalogue.dimensionName(j);
    if (exponent < -1) item.append("^").append(std::to_string(-exponent));
    report.items.push_back(item + " ");
  }
  return report;
}

}  // namespace zx
