// The cleaned pieces of one conversion result.
#pragma once

#include <optional>

#include "text/cp437.h"

namespace zx {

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
};

}  // namespace zx
