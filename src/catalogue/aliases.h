// The alias table, the national words, the rewriting rules and the three
// ambiguity questions (faraday, gamma, chain).
#pragma once

#include "console/cp437.h"

namespace zx {

class Console;

// Rewrites `word` in place through the four stages; may ask a question on
// the console and set the flags (never clears them).
void resolveAlias(Console& console, Text& word, bool& irregularSpelling, bool& currencyFlag);

}  // namespace zx
