// Cleaning a converted value's text into the pieces the result block prints.
#pragma once

#include "results/result_parts.h"

namespace zx {

ResultParts cleanResult(double quantity, bool currencyFlag);

}  // namespace zx
