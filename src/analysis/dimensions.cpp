// What happens between the unit parse and the result or the end of a query:
// the dimension check of a conversion, the agreement of the target text with
// the converted value and its echo over the typed TO line, and the
// dimensionality report of a "?" query.
#include "analysis/dimensions.h"

#include <cstdlib>
#include <string>

#include "analysis/unit_parser.h"
#include "console/console.h"
#include "console/number_text.h"

namespace zx {

namespace {

// Makes the first word of the target text singular or plural to agree with
// the value. Only the positions after a word (a blank, a "^" or the end of
// the text) from the third character on are looked at; the first of them
// at which a rule applies decides.
void agreeFirstWord(ConversionState& s) {
  Text& text = s.toUnitText;
  // A target text without a numerator starts with the word PER, which never
  // takes a plural ending; nothing else in the text is the first word.
  if (startsWithIgnoringCase(text, "PER ") || equalsIgnoringCase(text, "PER")) {
    s.pendingToSuffix.clear();
    return;
  }
  for (std::size_t i = 2; i <= text.size(); ++i) {  // i: index of the position examined
    if (i < text.size() && text[i] != ' ' && text[i] != '^') continue;
    bool lastIsS = text[i - 1] == 's';
    bool applies = true;
    if (lastIsS && s.quantity > 1) {
      // already plural
    } else if (lastIsS && !s.irregularSpelling) {
      text.erase(i - 1, 1);
    } else if (s.irregularSpelling && s.quantity <= 1) {
      // the spelling already carries its number
    } else if (!lastIsS && !s.irregularSpelling) {
      text.insert(i, s.pendingToSuffix);
    } else {
      applies = false;
    }
    if (applies) {
      s.pendingToSuffix.clear();
      return;
    }
  }
}

Text withoutLeadingBlanks(const Text& text) {
  std::size_t first = text.find_first_not_of(' ');
  return first == Text::npos ? Text() : text.substr(first);
}

}  // namespace

bool checkDimensionBalance(Console& console, const UnitCatalogue& catalogue, const ConversionState& state) {
  bool compatible = true;
  for (int j = 0; j < kDimensionCount; ++j) {
    if (state.dimensionBalance[j] == 0) continue;
    console.print(withBlanks(catalogue.dimensionName(j) + " Dimension incompatibility", 17));
    compatible = false;
  }
  return compatible;
}

void finishTargetText(Console& console, ConversionState& state, int currentRow) {
  agreeFirstWord(state);
  state.irregularSpelling = false;

  // The agreed text replaces the typed TO line on its row.
  int row = currentRow - 1;
  console.locate(row, 1);
  console.print(blanks(80));
  console.locate(row, 1);
  if (upperCased(state.toUnitText) == "OTHERCURRENCYS") state.toUnitText = "OtherCurrency";
  console.print(state.toUnitText);

  state.rawAnswerText = withoutLeadingBlanks(numberText(state.quantity)) + " " + state.toUnitText;
}

ParseOutcome reportDimensionality(Console& console, const UnitCatalogue& catalogue, ConversionState& state,
                                  std::string_view queryText) {
  std::string_view rest = queryText.empty() ? queryText : queryText.substr(1);
  if (parseUnitSpecification(console, catalogue, state, rest, ParseSide::What) == ParseOutcome::Refused) {
    return ParseOutcome::Refused;
  }

  bool echoed = false;
  for (int j = 0; j < kDimensionCount; ++j) {
    int exponent = state.dimensionBalance[j];
    if (exponent <= 0) continue;
    if (!echoed) {
      // The query line is shown as the parse spelled it.
      int row = console.cursorRow() - 1;
      console.locate(row, 1);
      console.print(blanks(80));
      console.locate(row, 1);
      console.print(state.previousInput);
      state.irregularSpelling = false;
      echoed = true;
    }
    Text item = catalogue.dimensionName(j);
    if (exponent > 1) item.append("^").append(std::to_string(exponent));
    console.write(item + " ");
  }

  bool anyNegative = false;
  for (int j = 0; j < kDimensionCount; ++j) anyNegative = anyNegative || state.dimensionBalance[j] < 0;
  if (!anyNegative) {
    console.print("");
    return ParseOutcome::Parsed;
  }
  console.write("PER ");
  for (int j = 0; j < kDimensionCount; ++j) {
    int exponent = state.dimensionBalance[j];
    if (exponent >= 0) continue;
    Text item = catalogue.dimensionName(j);
    if (exponent < -1) item.append("^").append(std::to_string(-exponent));
    console.write(item + " ");
  }
  console.print("");
  return ParseOutcome::Parsed;
}

}  // namespace zx
