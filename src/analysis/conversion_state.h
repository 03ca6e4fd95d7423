// The record of one conversion cycle: what the WHAT stage hands to the TO
// stage and to the result, and the texts kept from one cycle to the next.
#pragma once

#include <optional>
#include <string_view>

#include "catalogue/catalogue.h"
#include "catalogue/unit_names.h"
#include "text/cp437.h"

namespace zx {

enum class ParseSide { What = 1, To = -1 };

// The working texts of a parse of one side. Nothing reads them between
// parses, and each parse starts them afresh; they are kept with the record
// only so that their room serves the parses that follow.
struct ParseRoom {
  UnitWord word;    // the word being resolved
  Text rest;        // what is left of the word once a prefix is taken off
  Text numerator;   // the numerator terms as shown, separated by one blank
  Text denominator; // the denominator terms as shown, likewise
};

struct ConversionState {
  double quantity = 0;
  DimensionVector dimensionBalance{};

  Text numberPartText;   // the WHAT number part as typed, with its ending blank
  Text previousInput;    // the WHAT line as the parse shows it (kept)
  Text sourceUnitText;   // the WHAT display text assembled last
  Text toUnitText;       // the target text shown with the result (kept)
  Text rawAnswerText;    // unrounded value, a blank, the target text (kept)
  std::string_view pendingToSuffix;  // the plural ending the first target word is still to take: "" or "s"
  // The value of numberPartText, which chooses singular or plural: read by
  // a parse the first time a word needs it. A WHAT parse reads it afresh;
  // the TO parse that follows keeps what the WHAT parse read.
  std::optional<double> numberPartValue;

  // Flags of the cycle.
  bool irregularSpelling = false;  // the shown spelling already carries its number
  bool currencyFlag = false;       // a money spelling was resolved

  ParseRoom parseRoom;
};

}  // namespace zx
