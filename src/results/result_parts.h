// The cleaned pieces of one conversion result.
#pragma once

#include "text/cp437.h"

namespace zx {

struct ResultParts {
  double resultValue = 0;
  Text resultText;
  double integerPart = 0;
  Text integerText;
  Text fractionText;
  Text exponentText;
  bool exactFlag = false;
  bool currencyFlag = false;
};

}  // namespace zx
