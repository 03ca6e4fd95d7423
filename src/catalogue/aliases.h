// The alias table, the national words, the rewriting rules and the three
// ambiguity questions (faraday, gamma, chain).
#pragma once

#include <optional>
#include <string_view>

#include "console/cp437.h"

namespace zx {

class Console;

// Rewrites `word` in place through the four stages; may ask a question on
// the console and set the flags (never clears them).
void resolveAlias(Console& console, Text& word, bool& irregularSpelling, bool& currencyFlag);

// What one key of the alias table stands for.
struct AliasTarget {
  std::string_view unitName;  // the name the word becomes
  bool irregularSpelling = false;
  bool currencyFlag = false;
};

// The alias-table row whose key is the whole word (ignoring case), looked up
// on its own: no question, no national words, no rewriting.
std::optional<AliasTarget> aliasKeyTarget(std::string_view word);

}  // namespace zx
