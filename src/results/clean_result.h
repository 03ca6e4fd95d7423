// Cleaning a converted value's text into the pieces the result block prints.
#pragma once

#include "results/result_parts.h"

namespace zx {

// The pieces of `quantity` into `r`, whose texts' room is reused.
void cleanResult(double quantity, bool currencyFlag, ResultParts& r);
inline ResultParts cleanResult(double quantity, bool currencyFlag) {
  ResultParts r;
  cleanResult(quantity, currencyFlag, r);
  return r;
}

}  // namespace zx
