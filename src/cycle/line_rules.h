// Rules shared by the two prompts' line analysis.
#pragma once

#include <initializer_list>
#include <string_view>

#include "console/console.h"
#include "console/cp437.h"

namespace zx {

// Removes every "_" from the second character on; one in the first position
// stays.
inline void removeUnderscores(Text& line) {
  for (std::size_t i = 1; i < line.size();) {
    if (line[i] == '_') {
      line.erase(i, 1);
    } else {
      ++i;
    }
  }
}

// True when `text` equals one of the words exactly.
inline bool isOneOf(std::string_view text, std::initializer_list<std::string_view> words) {
  for (std::string_view w : words) {
    if (text == w) return true;
  }
  return false;
}

}  // namespace zx

namespace zx {

// The help keyword of a line at either prompt: 1 to 5 for the help subjects,
// 6 for the closing screen, 0 for none. "?" and HELP name the unit catalogue.
inline int helpKeyword(const Text& line) {
  if (isOneOf(line, {"?1", "? 1"})) return 1;
  if (isOneOf(line, {"?", "?2", "? 2"}) || isOneOf(upperCased(line), {"HELP", "HELP2", "HELP 2"})) return 2;
  if (isOneOf(line, {"?3", "? 3"})) return 3;
  if (isOneOf(line, {"?4", "? 4"})) return 4;
  if (isOneOf(line, {"?5", "? 5"})) return 5;
  if (isOneOf(line, {"?6", "? 6"})) return 6;
  return 0;
}

}  // namespace zx

namespace zx {

// Offers an earlier text for reuse on the row above the cursor: twelve
// blanks and the text, then the hint in bright white on the following line.
inline void showReuseOffer(Console& c, const Text& text, bool textEndsLine, std::string_view hint) {
  c.locate(c.cursorRow() - 1, std::nullopt, true, 0, 7);
  c.write(blanks(12));
  c.print(text, textEndsLine ? Ending::NewLine : Ending::None);
  c.setColour(15);
  c.print(hint);
  c.setColour(14);
}

}  // namespace zx
