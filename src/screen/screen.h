// The 80x25 screen model: the truth of what the user sees.
//
// Every part of the program draws here through the console operations; the
// terminal backend only presents this model, and tests read it. Rows and
// columns count from 1; the conversion to array indices happens only in
// `cell()`.
#pragma once

#include <algorithm>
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

// The columns of one row that may have changed: from `first` to before
// `end`, counted from 0; none when first >= end.
struct ColumnSpan {
  std::uint8_t first = 0;
  std::uint8_t end = kColumns;
  bool empty() const { return first >= end; }
};

// What of a screen has changed since the marks were last cleared, row by row
// as the rows show (a scroll moves the marks with the rows). Every way of
// writing the screen marks what it may change. New marks, and the marks of a
// screen copied or assigned, say that everything changed.
class ChangeMarks {
 public:
  static constexpr std::uint32_t kAllRows = (std::uint32_t{1} << kRows) - 1;
  static constexpr std::uint32_t kTextRowBits = (std::uint32_t{1} << kTextRows) - 1;

  ChangeMarks() = default;
  ChangeMarks(const ChangeMarks&) {}
  ChangeMarks& operator=(const ChangeMarks&) {
    everything();
    return *this;
  }

  // The rows with marks, row r as bit r - 1.
  std::uint32_t rows() const { return marked_; }
  // The marked columns of row r (from 1); none for a row without marks.
  ColumnSpan row(int r) const {
    return (marked_ >> (r - 1) & 1) != 0 ? spans_[static_cast<std::size_t>(r - 1)] : ColumnSpan{kColumns, 0};
  }
  // Columns `first` to before `end` (from 0) of row r (from 1).
  void mark(int r, int first, int end) {
    const std::uint32_t bit = std::uint32_t{1} << (r - 1);
    ColumnSpan& s = spans_[static_cast<std::size_t>(r - 1)];
    if ((marked_ & bit) == 0) {
      marked_ |= bit;
      s = {static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(end)};
    } else {
      if (first < s.first) s.first = static_cast<std::uint8_t>(first);
      if (end > s.end) s.end = static_cast<std::uint8_t>(end);
    }
  }
  // Rows 1 to lastRow, every column.
  void markRows(int lastRow) {
    std::fill_n(spans_.begin(), lastRow, ColumnSpan{});
    marked_ |= (std::uint32_t{1} << lastRow) - 1;
  }
  // Rows 2 to 24 moved up by one; row 24 is new.
  void scrolled() {
    // Through a copy, which the compiler makes a few whole-register moves.
    std::array<ColumnSpan, kTextRows - 1> moved;
    std::memcpy(moved.data(), spans_.data() + 1, sizeof moved);
    std::memcpy(spans_.data(), moved.data(), sizeof moved);
    spans_[kTextRows - 1] = ColumnSpan{};
    marked_ = (marked_ & ~kTextRowBits) | ((marked_ & kTextRowBits) >> 1) | (std::uint32_t{1} << (kTextRows - 1));
  }
  void everything() {
    spans_.fill(ColumnSpan{});
    marked_ = kAllRows;
  }
  void clear() { marked_ = 0; }

 private:
  std::array<ColumnSpan, kRows> spans_{};  // of the rows marked
  std::uint32_t marked_ = kAllRows;
};

struct Screen {
  Cursor cursor{};
  std::uint8_t fg = kNormalColours.foreground;  // current colours used by all output
  std::uint8_t bg = kNormalColours.background;

  // A blank in the current colours, as clearing and erasing leave a cell.
  Cell blank() const { return Cell{' ', fg, bg}; }

  // The cell at (row, column), both from 1; a Fault when off the grid.
  Cell& cell(int row, int column);
  const Cell& cell(int row, int column) const;

  // Row r (1 to 25) as it shows; r must be on the grid. The row is marked
  // as changed.
  ScreenRow& row(int r) {
    marks_.mark(r, 0, kColumns);
    return rows_[physical(r)];
  }
  const ScreenRow& row(int r) const { return rows_[physical(r)]; }
  // The n cells of row r from `column` (from 1) to write, marked as
  // changed; they must lie on the row.
  Cell* cells(int r, int column, int n) {
    marks_.mark(r, column - 1, column - 1 + n);
    return rows_[physical(r)].data() + (column - 1);
  }

  // Moves rows 2 to 24 up by one and fills row 24 with `blank`; row 25
  // stays. The rows of the text area form a ring, so this moves no cells.
  void scrollTextArea(const Cell& blank) {
    top_ = top_ + 1 == kTextRows ? 0 : top_ + 1;
    marks_.scrolled();
    rows_[physical(kTextRows)].fill(blank);
    ++scrolls_;
  }

  // Fills rows 1 to lastRow, the text area (kTextRows) or every row (kRows),
  // with `blank`, marked as changed.
  void fillRows(int lastRow, const Cell& blank);

  // What has changed since `clearChanges()`: for the presentation, which
  // looks at those cells alone. The marks are its bookkeeping, not the
  // screen's content, so a screen shown through a const reference clears
  // them too.
  const ChangeMarks& changes() const { return marks_; }
  void clearChanges() const { marks_.clear(); }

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
  mutable ChangeMarks marks_;
  int top_ = 0;  // where row 1 stands in the ring of the 24 text rows
  std::uint64_t scrolls_ = 0;
};

// A cell's foreground as one letter, for test fixtures: the colour as a hex
// digit, its letter in lower case when the cell blinks: "E" is yellow, "F"
// bright white, "e" and "f" their blinking forms, "1" blue.
char colourCode(const Cell& c);

}  // namespace zx
