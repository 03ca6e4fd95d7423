// The screen as text with SGR colours, for the normal screen once the
// terminal is given back (the closing screen stays on it).
#include <algorithm>
#include <string>

#include "terminal/terminal.h"

namespace zx {

std::string ansiScreen(const Screen& screen, const AnsiForm& form) {
  int lastRow = 0;
  for (int r = 1; r <= kRows; ++r) {
    for (const Cell& c : screen.row(r)) {
      if (!showsBlank(c.ch)) {
        lastRow = r;
        break;
      }
    }
  }
  // The rows above the cursor belong to the screen even when they are blank.
  lastRow = std::max(lastRow, screen.cursor.column == 1 ? screen.cursor.row - 1 : screen.cursor.row);
  lastRow = std::clamp(lastRow, 0, kRows);
  const GlyphTable& glyphs = *form.glyphs;
  const TerminalCaps* lineSet = form.lineSet;
  const auto width = static_cast<std::size_t>(std::clamp(form.width, 1, kColumns));
  std::string out;
  for (int r = 1; r <= lastRow; ++r) {
    int shownFg = -1, shownBg = -1;
    bool inLineSet = false;
    const ScreenRow& row = screen.row(r);
    for (std::size_t column = 0; column < width; ++column) {
      const Cell& c = row[column];
      if (c.fg != shownFg || c.bg % 8 != shownBg) {
        int fg = c.fg & 15;
        out += "\x1b[0";
        if (c.fg >= 16) out += ";5";
        if (form.colours == 0) {
          if (fg >= 8) out += ";1";
          if (showsReversed(c.bg)) out += ";7";
        } else {
          if (fg >= 8 && form.colours >= 16) {
            out += ";" + std::to_string(90 + kPcToAnsi[fg & 7]);
          } else {
            if (fg >= 8) out += ";1";
            out += ";" + std::to_string(30 + kPcToAnsi[fg & 7]);
          }
          out += ";" + std::to_string(40 + kPcToAnsi[c.bg & 7]);
        }
        out += "m";
        shownFg = c.fg;
        shownBg = c.bg % 8;
      }
      const Glyph& g = glyphs[c.ch];
      if (lineSet != nullptr && g.lineSet != inLineSet) {
        out += g.lineSet ? lineSet->lineSetOn : lineSet->lineSetOff;
        inLineSet = g.lineSet;
      }
      out.append(g.bytes.data(), g.size);
    }
    if (inLineSet) {
      out += lineSet->lineSetOff;
      inLineSet = false;
    }
    // The colours go back before the line end, so a scrolling terminal does
    // not paint the next line.
    out += "\x1b[0m\n";
  }
  if (lastRow == 0) out += "\x1b[0m\n";
  return out;
}

}  // namespace zx
