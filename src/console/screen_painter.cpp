// The painter's difference between what the terminal shows and the model,
// written with the terminal's capability strings.
#include "console/screen_painter.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zx {

namespace {

// PC colour numbers (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
// 6 brown, 7 white) to ANSI / terminfo colour numbers.
constexpr std::array<int, 8> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

// Each code-page-437 character in UTF-8.
struct Utf8Char {
  // Three bytes are enough because the table builder has no four-byte branch: it relies on each
  // code point lying below 0x10000.
  std::array<char, 3> bytes{};
  std::uint8_t size = 0;
};
// Built at compile time, so painting copies ready bytes and moveTo can price a reprinted cell from
// `size` without encoding it.
constexpr std::array<Utf8Char, 256> kUtf8 = [] {
  std::array<Utf8Char, 256> table{};
  for (std::size_t i = 0; i < 256; ++i) {
    char32_t u = kCp437ToUnicode[i];
    Utf8Char& out = table[i];
    if (u < 0x80) {
      out.bytes[0] = static_cast<char>(u);
      out.size = 1;
    } else if (u < 0x800) {
      out.bytes[0] = static_cast<char>(0xC0 | (u >> 6));
      out.bytes[1] = static_cast<char>(0x80 | (u & 0x3F));
      out.size = 2;
    } else {
      out.bytes[0] = static_cast<char>(0xE0 | (u >> 12));
      out.bytes[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out.bytes[2] = static_cast<char>(0x80 | (u & 0x3F));
      out.size = 3;
    }
  }
  return table;
}();

// A cell of the terminal whose look is not known: it looks like no cell of
// the model (whose cells all have spare 0).
constexpr Cell kUnknownCell{' ', 255, 255, 1};

bool looksBlank(unsigned char ch) { return ch == ' ' || ch == 0; }

// A blank shows no foreground, so two blanks match on background alone. The spare test is what
// keeps kUnknownCell apart: its background 255 & 7 is 7, which would otherwise equal a blank on
// white.
bool sameLook(const Cell& a, const Cell& b) {
  if (a.spare != b.spare || (a.bg & 7) != (b.bg & 7)) return false;
  if (looksBlank(a.ch) && looksBlank(b.ch)) return true;
  return a.ch == b.ch && a.fg == b.fg;
}

// Stricter than sameLook, since it compares bytes. A row that differs only in the foreground of a
// blank still reaches paintRow, which then sends nothing and just copies the row into shown_.
bool sameRow(const ScreenRow& a, const ScreenRow& b) { return std::memcmp(a.data(), b.data(), sizeof a) == 0; }

}  // namespace

// Takes rows first but prints columns first: (24, 70) reads as 70x24.
std::string tooSmallMessage(int rows, int columns) {
  return "Zephalux needs a terminal of at least 80x25 (this one is " + std::to_string(columns) + "x" +
         std::to_string(rows) + ").";
}

ScreenPainter::ScreenPainter(const TerminalCaps& caps, int rows, int columns) : caps_(caps) {
  setSize(rows, columns);
}

void ScreenPainter::setSize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  // Decides whether the grid's last cell can be written without scrolling the terminal: there is
  // no automatic wrap, the wrap is delayed or can be switched off, or the terminal is larger than
  // the grid, so that cell is not its corner.
  safeLastCell_ = !caps_.autoMargins || caps_.newlineGlitch || !caps_.marginsOff.empty() ||
                  rows_ > kRows || columns_ > kColumns;
  forget();
}

// Drops all knowledge of the terminal, so the next paint writes the grid afresh. The -1 values
// match no real position, look or shape. shownScrolls_ may stay stale because scrollFirst refuses
// to work while forgotten_ is set.
void ScreenPainter::forget() {
  for (int r = 1; r <= kRows; ++r) shown_.row(r).fill(kUnknownCell);
  forgotten_ = true;
  penKnown_ = false;
  cursorRow_ = cursorColumn_ = -1;
  cursorLook_ = -1;
  cursorShape_ = -1;
}

// Foreground 16 and up means blinking, and bit 8 means bright. Foreground 12 (4 + 8) becomes
// colour 1 + 8 = 9 with sixteen colours, but colour 1 plus bold with fewer. Without colours only
// bold, blink and reverse are left to tell cells apart.
ScreenPainter::Pen ScreenPainter::penOf(const Cell& cell) const {
  Pen pen;
  const int fg = cell.fg & 15;
  const int bg = cell.bg & 7;
  pen.blink = cell.fg >= 16;
  if (caps_.colours >= 16) {
    pen.fg = static_cast<std::int8_t>(kPcToAnsi[fg & 7] + (fg & 8));
    pen.bg = static_cast<std::int8_t>(kPcToAnsi[bg]);
  } else if (caps_.colours > 0) {
    pen.fg = static_cast<std::int8_t>(kPcToAnsi[fg & 7]);
    pen.bg = static_cast<std::int8_t>(kPcToAnsi[bg]);
    pen.bold = (fg & 8) != 0;
  } else {
    pen.bold = (fg & 8) != 0;
    pen.reverse = bg != 0 && bg != 1 && bg != 4 && bg != 5;  // a light background shows reversed
  }
  return pen;
}

// An unknown pen fits nothing. For a blank only background and reverse count, which spares pen
// changes between words of different colours.
bool ScreenPainter::penFits(const Cell& cell) const {
  if (!penKnown_) return false;
  const Pen want = penOf(cell);
  if (looksBlank(cell.ch)) return pen_.bg == want.bg && pen_.reverse == want.reverse;
  return pen_ == want;
}

void ScreenPainter::resetPen(std::string& out) {
  out += caps_.resetAttributes;
  pen_ = Pen{};
  penKnown_ = true;
}

void ScreenPainter::usePen(const Cell& cell, std::string& out) {
  if (penFits(cell)) return;
  Pen want = penOf(cell);
  if (looksBlank(cell.ch) && penKnown_) {
    // A blank shows only its background: what else is in force may stay.
    Pen kept = pen_;
    kept.bg = want.bg;
    kept.reverse = want.reverse;
    want = kept;
  }
  // Attributes can only be switched off all together, colours with them.
  if (!penKnown_ || (pen_.bold && !want.bold) || (pen_.blink && !want.blink) || (pen_.reverse && !want.reverse) ||
      (want.fg < 0 && pen_.fg >= 0) || (want.bg < 0 && pen_.bg >= 0)) {
    resetPen(out);
  }
  // These tests run against the pen as it stands after a possible reset, so whatever the reset
  // took away and the cell still needs is sent again.
  if (want.bold && !pen_.bold) out += caps_.bold;
  if (want.blink && !pen_.blink) out += caps_.blink;
  if (want.reverse && !pen_.reverse) out += caps_.reverse;
  if (want.fg >= 0 && want.fg != pen_.fg) out += caps_.foreground[static_cast<std::size_t>(want.fg)];
  if (want.bg >= 0 && want.bg != pen_.bg) out += caps_.background[static_cast<std::size_t>(want.bg)];
  pen_ = want;
}

bool ScreenPainter::erasable(const Cell& blank) const {
  // Erasing paints the background in force where the terminal has bce, and
  // the terminal's own background (a blank that is not reversed) where it
  // has no colours.
  return caps_.colours > 0 ? caps_.backColourErase : !penOf(blank).reverse;
}

// Moves the cursor to zero-based (r, c) by the way that costs the fewest bytes, or sends nothing
// if it is there already. `rowCells` is the wanted content of row r; with nullptr the way of
// writing cells again is ruled out.
void ScreenPainter::moveTo(int r, int c, const ScreenRow* rowCells, std::string& out) {
  if (cursorRow_ == r && cursorColumn_ == c) return;
  const bool ansiCup = caps_.cursorAddress.isDecimal("\x1b[", ";", "H", 1);
  auto cupLength = [&] {
    if (!ansiCup) return caps_.cursorAddress.length(r, c);
    // The short form leaves out the column, and for the top row the row too: ESC [ H is 3 bytes, r
    // = 4 gives ESC [ 5 H with 4, and r = 9 gives ESC [ 10 H with 5.
    if (c == 0) return r == 0 ? std::size_t{3} : std::size_t{3} + (r >= 9 ? 2 : 1);
    return caps_.cursorAddress.length(r, c);
  };
  // On the cursor's row, from column `from` to `c`: the cells between
  // written again when the pen fits them all, else cuf, else hpa.
  enum class Along { None, Reprint, Right, Column };
  auto along = [&](int from, std::size_t& cost) {
    if (from == c) {
      cost = 0;
      return Along::None;
    }
    // The largest size_t stands for "no way found", so any real cost beats it and the caller can
    // skip the candidate.
    cost = static_cast<std::size_t>(-1);
    Along how = Along::None;
    if (from < c && rowCells != nullptr) {
      std::size_t bytes = 0;
      bool fits = true;
      for (int k = from; k < c && fits; ++k) {
        const Cell& cell = (*rowCells)[static_cast<std::size_t>(k)];
        // The cell must also be on the terminal already. Otherwise passing over it would change
        // the terminal without shown_ recording it. shown_ counts rows from 1, hence r + 1.
        fits = penFits(cell) && sameLook(cell, shown_.row(r + 1)[static_cast<std::size_t>(k)]);
        bytes += kUtf8[cell.ch].size;
      }
      if (fits) {
        cost = bytes;
        how = Along::Reprint;
      }
    }
    if (from < c && caps_.cursorRight.present() && caps_.cursorRight.length(c - from) < cost) {
      cost = caps_.cursorRight.length(c - from);
      how = Along::Right;
    }
    if (caps_.columnAddress.present() && caps_.columnAddress.length(c) < cost) {
      cost = caps_.columnAddress.length(c);
      how = Along::Column;
    }
    return how;
  };
  auto emitAlong = [&](Along how, int from) {
    switch (how) {
      case Along::None: break;
      case Along::Reprint:
        for (int k = from; k < c; ++k) {
          const Utf8Char& u = kUtf8[(*rowCells)[static_cast<std::size_t>(k)].ch];
          out.append(u.bytes.data(), u.size);
        }
        break;
      case Along::Right: caps_.cursorRight.append(out, c - from); break;
      case Along::Column: caps_.columnAddress.append(out, c); break;
    }
  };

  // The candidates: cup; down with cud1 (or not), then along the row from
  // where the cursor stands or from column 0 after cr.
  std::size_t best = cupLength();
  int bestDown = -1;
  bool bestReturn = false;
  Along bestAlong = Along::None;
  // Relative moves need a known position and go down two rows at most. Staying on the row needs no
  // cursorDown string.
  if (cursorRow_ >= 0 && cursorColumn_ >= 0 && r >= cursorRow_ && r - cursorRow_ <= 2 &&
      (r == cursorRow_ || !caps_.cursorDown.empty())) {
    const int down = r - cursorRow_;
    const std::size_t downCost = static_cast<std::size_t>(down) * caps_.cursorDown.size();
    for (bool withReturn : {false, true}) {
      if (withReturn && caps_.carriageReturn.empty()) continue;
      const int from = withReturn ? 0 : cursorColumn_;
      // Cells written again are those of the target row, from the column
      // the cursor comes down to.
      std::size_t cost = 0;
      Along how = along(from, cost);
      if (cost == static_cast<std::size_t>(-1)) continue;
      cost += downCost + (withReturn ? caps_.carriageReturn.size() : 0);
      if (cost < best) {
        best = cost;
        bestDown = down;
        bestReturn = withReturn;
        bestAlong = how;
      }
    }
  }
  if (bestDown < 0) {
    // Must send exactly the form that cupLength priced.
    if (ansiCup && c == 0) {
      out += "\x1b[";
      if (r > 0) out += std::to_string(r + 1);
      out += 'H';
    } else {
      caps_.cursorAddress.append(out, r, c);
    }
  } else {
    for (int k = 0; k < bestDown; ++k) out += caps_.cursorDown;
    if (bestReturn) out += caps_.carriageReturn;
    emitAlong(bestAlong, bestReturn ? 0 : cursorColumn_);
  }
  cursorRow_ = r;
  cursorColumn_ = c;
}

// The cursor must already stand at (r, c): only the column is moved on here, and cursorRow_ is
// taken to be right.
void ScreenPainter::putCell(int r, int c, const Cell& cell, std::string& out) {
  const bool lastCell = r == rows_ - 1 && c == columns_ - 1;
  if (lastCell && !safeLastCell_) {
    // Writing it would scroll the whole terminal: it stays as it is.
    return;
  }
  usePen(cell, out);
  // On a terminal that wraps at once, wrapping is off for just this character, since a wrap in the
  // corner would scroll everything.
  if (lastCell && caps_.autoMargins && !caps_.newlineGlitch) out += caps_.marginsOff;
  const Utf8Char& u = kUtf8[cell.ch];
  out.append(u.bytes.data(), u.size);
  if (lastCell && caps_.autoMargins && !caps_.newlineGlitch) out += caps_.marginsOn;
  if (c + 1 >= columns_) {
    cursorRow_ = cursorColumn_ = -1;  // at the margin: where the next move starts is not sure
  } else {
    cursorColumn_ = c + 1;
  }
}

// Tries to reuse rows that merely moved up, by scrolling the terminal as the model scrolled. It
// changes shown_ in step, so that paint afterwards sends only what still differs.
bool ScreenPainter::scrollFirst(const Screen& next, std::string& out) {
  // The difference is unsigned: a count that went backwards becomes a huge number and is refused
  // along with scrolls of the whole text area.
  const std::uint64_t moved = next.scrollCount() - shownScrolls_;
  if (forgotten_ || moved == 0 || moved >= static_cast<std::uint64_t>(kTextRows)) return false;
  if (!caps_.scrollRegion.present() || (caps_.scrollForward.empty() && !caps_.scrollForwardBy.present())) {
    return false;
  }
  const int d = static_cast<int>(moved);
  // Compares how many rows are right as they stand with how many would be right after moving up by
  // d. Scrolling must win outright; a tie leaves the terminal alone.
  int still = 0, scrolled = 0;
  for (int r = 1; r <= kTextRows; ++r) still += sameRow(next.row(r), shown_.row(r));
  for (int r = 1; r + d <= kTextRows; ++r) scrolled += sameRow(next.row(r), shown_.row(r + d));
  if (scrolled <= still) return false;

  // The rows that come in are blank in the background in force.
  const Cell& end = next.row(kTextRows)[kColumns - 1];
  const Cell blank{' ', end.fg, end.bg};
  // If the blank cannot be produced by erasing, the incoming rows stay unknown and are painted in
  // full.
  Cell comesIn = kUnknownCell;
  if (erasable(blank)) {
    usePen(blank, out);
    comesIn = blank;
  }
  // The region covers only the text rows, so the rows below stay put. Setting it may move the
  // cursor, so the position is forgotten and set absolutely on the region's last row, where a line
  // feed scrolls.
  caps_.scrollRegion.append(out, 0, kTextRows - 1);
  cursorRow_ = cursorColumn_ = -1;
  moveTo(kTextRows - 1, 0, nullptr, out);
  const std::size_t byLines = caps_.scrollForward.empty() ? static_cast<std::size_t>(-1)
                                                          : caps_.scrollForward.size() * static_cast<std::size_t>(d);
  if (caps_.scrollForwardBy.present() && caps_.scrollForwardBy.length(d) < byLines) {
    caps_.scrollForwardBy.append(out, d);
  } else {
    for (int k = 0; k < d; ++k) out += caps_.scrollForward;
  }
  // Back to the whole terminal, since a region left in force would confine later scrolling.
  caps_.scrollRegion.append(out, 0, rows_ - 1);
  cursorRow_ = cursorColumn_ = -1;
  for (int k = 0; k < d; ++k) shown_.scrollTextArea(comesIn);
  return true;
}

// Clears the terminal first when that leaves clearly less to write. The blank takes the colours of
// the text area's last cell. After forget() the cost test is skipped, as nothing shown can be
// kept.
bool ScreenPainter::clearFirst(const Screen& next, std::string& out) {
  if (caps_.clearScreen.empty()) return false;
  const Cell& end = next.row(kTextRows)[kColumns - 1];
  const Cell blank{' ', end.fg, end.bg};
  if (!erasable(blank)) return false;
  if (!forgotten_) {
    int rowsChanged = 0;
    for (int r = 1; r <= kRows; ++r) rowsChanged += !sameRow(next.row(r), shown_.row(r));
    // A cheap test before the count of cells: with 25 rows, fewer than 8 changed rows never lead
    // to a clear.
    if (rowsChanged < kRows / 3) return false;
    // Cells to write as things are, and after a clear.
    int asThey = 0, afterClear = 0;
    for (int r = 1; r <= kRows; ++r) {
      const ScreenRow& want = next.row(r);
      const ScreenRow& have = shown_.row(r);
      for (std::size_t c = 0; c < kColumns; ++c) {
        asThey += !sameLook(want[c], have[c]);
        afterClear += !sameLook(want[c], blank);
      }
    }
    // The clear must save more than two rows' worth of cells. With 80 columns and 1000 cells to
    // write as things are, fewer than 840 may remain after it.
    if (afterClear + 2 * kColumns >= asThey) return false;
  }
  usePen(blank, out);
  out += caps_.clearScreen;
  for (int r = 1; r <= kRows; ++r) shown_.row(r).fill(blank);
  // Clearing also homes the cursor, so the next move can start from a known place.
  cursorRow_ = cursorColumn_ = 0;
  return true;
}

// Brings one zero-based row up to date from left to right. Cells left of `c` are already settled,
// which lets moveTo write them again as a way to travel.
void ScreenPainter::paintRow(int r, const ScreenRow& want, std::string& out) {
  ScreenRow& have = shown_.row(r + 1);
  // From `tail` on the row is blank in one background.
  const Cell& last = want[kColumns - 1];
  int tail = kColumns;
  while (tail > 0 && looksBlank(want[static_cast<std::size_t>(tail - 1)].ch) &&
         (want[static_cast<std::size_t>(tail - 1)].bg & 7) == (last.bg & 7)) {
    --tail;
  }
  const bool canErase = looksBlank(last.ch) && erasable(last);
  for (int c = 0; c < kColumns;) {
    const std::size_t cc = static_cast<std::size_t>(c);
    if (sameLook(have[cc], want[cc])) {
      ++c;
      continue;
    }
    if (canErase && c >= tail && !caps_.clearToEnd.empty()) {
      int differing = 0;
      for (std::size_t k = cc; k < kColumns; ++k) differing += !sameLook(have[k], want[k]);
      // Erasing to the end pays once at least as many cells differ as the string has bytes: three
      // cells for a three-byte string. The break is fine because the whole row is copied into
      // shown_ below.
      if (static_cast<std::size_t>(differing) >= caps_.clearToEnd.size()) {
        moveTo(r, c, &want, out);
        usePen(last, out);
        out += caps_.clearToEnd;
        break;
      }
    }
    if (looksBlank(want[cc].ch) && caps_.eraseChars.present() && erasable(want[cc])) {
      // `n` is the full run of blanks on one background, `differing` only those that need a
      // change. For n = 20 a string such as ESC [ 20 X has 5 bytes, so at least 10 cells must
      // differ.
      int n = 0, differing = 0;
      while (c + n < kColumns && looksBlank(want[cc + static_cast<std::size_t>(n)].ch) &&
             (want[cc + static_cast<std::size_t>(n)].bg & 7) == (want[cc].bg & 7)) {
        differing += !sameLook(have[cc + static_cast<std::size_t>(n)], want[cc + static_cast<std::size_t>(n)]);
        ++n;
      }
      // The cursor stays where ech leaves it: count a move on after it.
      if (static_cast<std::size_t>(differing) > caps_.eraseChars.length(n) + 4) {
        moveTo(r, c, &want, out);
        usePen(want[cc], out);
        caps_.eraseChars.append(out, n);
        // Recorded at once, because a later moveTo on this row consults shown_ before writing
        // cells again.
        for (int k = 0; k < n; ++k) have[cc + static_cast<std::size_t>(k)] = want[cc + static_cast<std::size_t>(k)];
        c += n;
        continue;
      }
    }
    moveTo(r, c, &want, out);
    putCell(r, c, want[cc], out);
    have[cc] = want[cc];
    ++c;
  }
  // Also takes over cells that look the same but differ in bytes, so that sameRow can skip the row
  // next time.
  have = want;
}

// cursorLook_ is 0 for hidden, 1 for normal, 2 for very visible and -1 for unknown; strings go out
// only on a change. A hidden cursor is not moved.
void ScreenPainter::placeCursor(const Cursor& cursor, std::string& out) {
  if (!cursor.visible) {
    if (cursorLook_ != 0 && !caps_.hideCursor.empty()) {
      out += caps_.hideCursor;
      cursorLook_ = 0;
    }
    return;
  }
  const int r = std::clamp(cursor.row, 1, kRows) - 1;
  const int c = std::clamp(cursor.column, 1, kColumns) - 1;
  moveTo(r, c, nullptr, out);
  // A start line of 5 or more leaves only the lower part of the cell, shown as an underline; 0
  // gives a block.
  const bool underline = cursor.startLine >= 5;
  if (!caps_.cursorShape[0].empty()) {
    if (cursorLook_ != 1) {
      out += caps_.normalCursor;
      cursorLook_ = 1;
    }
    const int shape = underline ? 4 : 2;  // steady underline or steady block
    if (cursorShape_ != shape) {
      out += caps_.cursorShape[underline ? 1 : 0];
      cursorShape_ = shape;
    }
  } else {
    // Without shapes: the normal cursor for an underline, the very visible
    // one for a block.
    const int look = underline || caps_.visibleCursor.empty() ? 1 : 2;
    if (cursorLook_ != look) {
      out += look == 2 ? caps_.visibleCursor : caps_.normalCursor;
      cursorLook_ = look;
    }
  }
}

// The order matters: scrolling and clearing rewrite shown_, and the row loop then sends only the
// remaining differences. The cursor comes last because painting moves it. forgotten_ is reset at
// the end, since both first steps read it.
void ScreenPainter::paint(const Screen& next, std::string& out) {
  scrollFirst(next, out);
  clearFirst(next, out);
  for (int r = 0; r < kRows; ++r) {
    if (!sameRow(next.row(r + 1), shown_.row(r + 1))) paintRow(r, next.row(r + 1), out);
  }
  placeCursor(next.cursor, out);
  shownScrolls_ = next.scrollCount();
  forgotten_ = false;
}

// Replaces the picture by the message. Forgetting first makes the next paint redraw the grid in
// full.
void ScreenPainter::paintTooSmall(std::string& out) {
  forget();
  resetPen(out);
  if (!caps_.clearScreen.empty()) {
    out += caps_.clearScreen;
  }
  const std::string message = tooSmallMessage(rows_, columns_);
  int row = 0;
  std::size_t start = 0;
  while (start < message.size() && row < rows_ && columns_ > 0) {
    const std::size_t width = static_cast<std::size_t>(columns_);
    std::size_t end = std::min(message.size(), start + width);
    if (end < message.size()) {
      // The search includes index `end`, so a word that exactly fills the line stays whole. With
      // 20 columns the first break falls at index 16, and the next line starts at 17. A word
      // longer than the line is cut at the width.
      const std::size_t blank = message.rfind(' ', end);
      if (blank != std::string::npos && blank > start) end = blank;
    }
    caps_.cursorAddress.append(out, row++, 0);
    out.append(message, start, end - start);
    start = end;
    while (start < message.size() && message[start] == ' ') ++start;
  }
  cursorRow_ = cursorColumn_ = -1;
  if (!caps_.hideCursor.empty()) {
    out += caps_.hideCursor;
    cursorLook_ = 0;
  }
}

}  // namespace zx
