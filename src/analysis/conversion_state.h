// The record of one conversion cycle, shared by the WHAT and TO stages, the
// unit parser, the name resolution, the dimension check and the result.
#pragma once

#include "catalogue/catalogue.h"
#include "console/cp437.h"

namespace zx {

enum class ParseSide { What = 1, To = -1 };

// How a parse or report that may refuse a line hands its outcome back to the
// cycle's step that called it.
enum class ParseOutcome { Parsed, Refused };

struct ConversionState {
  double quantity = 0;
  DimensionVector dimensionBalance{};

  // Display and carried texts.
  Text numberPartText;    // the WHAT number part as typed, with its ending blank
  Text previousInput;     // the WHAT line as the parse shows it (kept)
  Text sourceUnitText;    // the WHAT display text assembled last
  Text whatNumeratorText;
  Text whatUnitText;
  Text toNumeratorText;
  Text toUnitText;        // the target text shown with the result (kept)
  Text rawAnswerText;     // unrounded value, a blank, the target text (kept)

  // The term being resolved and its display pieces.
  Text term;
  Text prefixSpelling;
  Text unitSpelling;
  Text powerText;
  Text whatSuffix;
  Text typedSuffix;
  Text pendingToSuffix;

  // Flags of the cycle.
  bool irregularSpelling = false;  // the shown spelling already carries its number
  bool currencyFlag = false;       // a money spelling was resolved
};

}  // namespace zx
