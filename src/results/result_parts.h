// The cleaned pieces of one conversion result.
#pragma once

#include <optional>

#include "text/cp437.h"

namespace zx {

// The pieces of one result; a record kept from one result to the next
// keeps its texts' room.
struct ResultParts {
  double resultValue = 0;
  Text resultText;
  std::optional<double> resultTextValue;  // what resultText reads back as, where its digits gave it
  double integerPart = 0;
  Text integerText;
  Text fractionText;
  Text exponentText;
  bool exactFlag = false;
  bool currencyFlag = false;

  // As a new record holds it, the texts' room kept.
  void clear() {
    resultValue = 0;
    resultText.clear();
    resultTextValue.reset();
    integerPart = 0;
    integerText.clear();
    fractionText.clear();
    exponentText.clear();
    exactFlag = false;
    currencyFlag = false;
  }
};

}  // namespace zx
