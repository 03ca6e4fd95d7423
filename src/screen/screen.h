// The 80x25 screen model: the truth of what the user sees.
//
// Every part of the program draws here through the console operations; the
// terminal backend only presents this model, and tests read it. Rows and
// columns count from 1; the conversion to array indices happens only in
// `cell()`.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "screen/colours.h"
#include "text/cp437.h"

namespace zx {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr int kTextRows = 24;  // rows 1 to 24 scroll; row 25 never does

// Colours in the PC numbering: foreground 0-15, or 16-31 for the same colour
// blinking; background 0-15 of which only the value modulo 8 shows.
struct alignas(4) Cell {
  unsigned char ch = ' ';
  std::uint8_t fg = kNormalColours.foreground;
  std::uint8_t bg = kNormalColours.background;
  std::uint8_t spare = 0;  // rounds a cell to four bytes, so rows are written a word a cell
  bool operator==(const Cell&) const = default;
};

// A cell's four bytes as one word: equal words are equal cells.
inline std::uint32_t cellWord(const Cell& c) {
  std::uint32_t word = 0;
  std::memcpy(&word, &c, sizeof word);
  return word;
}

// Whether a character shows nothing in its cell: the blank, and the code
// page's characters 0 and 255, which have no glyph. Rows written as text
// end before a run of them.
constexpr bool showsBlank(unsigned char ch) { return ch == ' ' || ch == 0 || ch == 255; }

struct Cursor {
  int row = 1;
  int column = 1;
  bool visible = true;
  int startLine = 0;  // scan lines 0 to 7: 0-7 is a block, 6-7 an underline
  int stopLine = 7;
  bool operator==(const Cursor&) const = default;
};

using ScreenRow = std::array<Cell, kColumns>;

struct Screen {
  Cursor cursor{};
  std::uint8_t fg = kNormalColours.foreground;  // current colours used by all output
  std::uint8_t bg = kNormalColours.background;

  // A blank in the current colours, as clearing and erasing leave a cell.
  Cell blank() const { return Cell{' ', fg, bg}; }

  // The cell at (row, column), both from 1; a Fault when off the grid.
  Cell& cell(int row, int column);
  const Cell& cell(int row, int column) const;

  // Row r (1 to 25) as it shows; r must be on the grid.
  ScreenRow& row(int r) { return rows_[physical(r)]; }
  const ScreenRow& row(int r) const { return rows_[physical(r)]; }

  // Moves rows 2 to 24 up by one and fills row 24 with `blank`; row 25
  // stays. The rows of the text area form a ring, so this moves no cells.
  void scrollTextArea(const Cell& blank) {
    top_ = (top_ + 1) % kTextRows;
    row(kTextRows).fill(blank);
    ++scrolls_;
  }

  // How often the text area has scrolled so far. A row noted before some
  // output stands, after it, that many rows higher as the difference of two
  // counts tells.
  std::uint64_t scrollCount() const { return scrolls_; }

  // One row's characters as UTF-8 (80 characters, trailing blanks kept).
  std::string rowText(int row) const;
  // The whole screen as 25 lines of UTF-8 with trailing blanks removed,
  // each line ended by '\n'.
  std::string text() const;
  // One row's colours: for each cell the letter colourCode gives for its
  // foreground; the background is not shown.
  std::string rowColours(int row) const;

 private:
  int physical(int r) const {
    if (r > kTextRows) return r - 1;
    const int p = top_ + r - 1;
    return p >= kTextRows ? p - kTextRows : p;
  }

  std::array<ScreenRow, kRows> rows_{};
  int top_ = 0;  // where row 1 stands in the ring of the 24 text rows
  std::uint64_t scrolls_ = 0;
};

// A cell's foreground as one letter, for test fixtures: the colour as a hex
// digit, its letter in lower case when the cell blinks: "E" is yellow, "F"
// bright white, "e" and "f" their blinking forms, "1" blue.
char colourCode(const Cell& c);

}  // namespace zx
