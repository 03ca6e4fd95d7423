// The painter's difference between what the terminal shows and the model,
// written with the terminal's capability strings.
#include "terminal/screen_painter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace zx {

namespace {

// Each code-page-437 character in UTF-8, none of them in the line-drawing set.
constexpr GlyphTable kUtf8 = [] {
  GlyphTable table{};
  for (std::size_t i = 0; i < 256; ++i) table[i] = {kCp437Utf8[i].bytes, kCp437Utf8[i].size, false};
  return table;
}();

// The line-drawing letters of the box and line characters 179 (│) to 218 (┌).
constexpr std::string_view kLineLetters =
    "xuuukkuxkjjjk"     // │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    "mvwtqnttmlvwtqnv"  // └ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    "vwwmmllnnjl";      // ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌
static_assert(kLineLetters.size() == 218 - 179 + 1);

// A cell of the terminal whose look is not known: it looks like no cell of
// the model (whose cells all have spare 0).
constexpr Cell kUnknownCell{' ', 255, 255, 1};

bool looksBlank(unsigned char ch) { return ch == ' ' || ch == 0; }

// The length noted for a move the terminal does not have (or longer than
// any move worth making).
constexpr std::size_t kNone = 255;

std::uint32_t word(const Cell& c) { return cellWord(c); }

bool sameLook(const Cell& a, const Cell& b) {
  if (word(a) == word(b)) return true;
  if (a.spare != b.spare || (a.bg & 7) != (b.bg & 7)) return false;
  if (looksBlank(a.ch) && looksBlank(b.ch)) return true;
  return a.ch == b.ch && a.fg == b.fg;
}

bool sameRow(const ScreenRow& a, const ScreenRow& b) { return std::memcmp(a.data(), b.data(), sizeof a) == 0; }

// ESC [ parameters m, the parameters digits and semicolons.
bool plainSgr(std::string_view s) {
  if (s.size() < 4 || s[0] != '\x1b' || s[1] != '[' || s.back() != 'm') return false;
  for (char ch : s.substr(2, s.size() - 3)) {
    if ((ch < '0' || ch > '9') && ch != ';') return false;
  }
  return true;
}

}  // namespace

const GlyphTable& utf8Glyphs() { return kUtf8; }

char lineDrawingLetter(unsigned char cp437) { return cp437 >= 179 && cp437 <= 218 ? kLineLetters[cp437 - 179] : '\0'; }

GlyphTable asciiGlyphs(const TerminalCaps& caps) {
  GlyphTable table{};
  for (std::size_t i = 0; i < 256; ++i) {
    Glyph& g = table[i];
    g.size = 1;
    g.bytes[0] = kAsciiStandIn[i];
    const char letter = lineDrawingLetter(static_cast<unsigned char>(i));
    if (letter != '\0' && caps.lineDrawing[static_cast<std::size_t>(letter)] != '\0') {
      g.bytes[0] = caps.lineDrawing[static_cast<std::size_t>(letter)];
      g.lineSet = true;
    }
  }
  return table;
}

std::string tooSmallMessage(int rows, int columns) {
  return "Zephalux needs a terminal of at least 80x25 (this one is " + std::to_string(columns) + "x" +
         std::to_string(rows) + ").";
}

ScreenPainter::ScreenPainter(const TerminalCaps& caps, int rows, int columns)
    : caps_(caps), ansiCup_(caps.cursorAddress.isDecimal("\x1b[", ";", "H", 1)) {
  for (int fg = 0; fg < 32; ++fg) {
    for (int bg = 0; bg < 8; ++bg) {
      pens_[static_cast<std::size_t>(fg * 8 + bg)] =
          penFor(Cell{' ', static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)});
    }
  }
  std::size_t fewestRight = kNone, fewestColumn = kNone;
  for (int n = 0; n <= kColumns; ++n) {
    const auto clamp = [](std::size_t length) { return static_cast<std::uint8_t>(std::min(length, kNone)); };
    rightLengths_[static_cast<std::size_t>(n)] =
        caps_.cursorRight.present() ? clamp(caps_.cursorRight.length(n)) : kNone;
    columnLengths_[static_cast<std::size_t>(n)] =
        caps_.columnAddress.present() ? clamp(caps_.columnAddress.length(n)) : kNone;
    if (n > 0) fewestRight = std::min<std::size_t>(fewestRight, rightLengths_[static_cast<std::size_t>(n)]);
    if (n < kColumns) fewestColumn = std::min<std::size_t>(fewestColumn, columnLengths_[static_cast<std::size_t>(n)]);
  }
  // Writing the cells in between again wins over every other move along a
  // row while it is shorter than a cup, no longer than cuf or hpa, and no
  // longer than a cr followed by one of those.
  const std::size_t fewestAlong = std::min(fewestRight, fewestColumn);
  reprintLimit_ = std::min({cupLength(0, 0) - 1, fewestAlong,
                            caps_.carriageReturn.empty() ? kNone : caps_.carriageReturn.size() + fewestAlong});
  setSize(rows, columns);
}

void ScreenPainter::setSize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  safeLastCell_ =
      !caps_.autoMargins || caps_.newlineGlitch || !caps_.marginsOff.empty() || rows_ > kRows || columns_ > kColumns;
  forget();
}

void ScreenPainter::useGlyphs(const GlyphTable& glyphs) {
  glyphs_ = glyphs;
  lineMode_ = std::any_of(glyphs_.begin(), glyphs_.end(), [](const Glyph& g) { return g.lineSet; });
  lineSet_ = -1;
}

void ScreenPainter::useSet(const Cell& cell, std::string& out) {
  if (setFits(cell)) return;
  const bool line = glyphs_[cell.ch].lineSet;
  out += line ? caps_.lineSetOn : caps_.lineSetOff;
  lineSet_ = line ? 1 : 0;
}

void ScreenPainter::forget() {
  lineSet_ = -1;
  for (int r = 1; r <= kRows; ++r) shown_.row(r).fill(kUnknownCell);
  forgotten_ = true;
  penKnown_ = false;
  cursorRow_ = cursorColumn_ = -1;
  cursorLook_ = -1;
  cursorShape_ = -1;
  regionBottom_ = caps_.scrollRegion.present() ? -1 : rows_ - 1;
}

ScreenPainter::Pen ScreenPainter::penFor(const Cell& cell) const {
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
    pen.reverse = showsReversed(bg);
  }
  return pen;
}

bool ScreenPainter::penFitsOther(const Cell& cell) const {
  const Pen& want = penOf(cell);
  if (looksBlank(cell.ch)) return pen_.bg == want.bg && pen_.reverse == want.reverse;
  return pen_ == want;
}

void ScreenPainter::resetPen(std::string& out) {
  out += caps_.resetAttributes;
  pen_ = Pen{};
  penKnown_ = true;
  fitting_ = -1;
  // Most terminals' sgr0 leaves the line-drawing set too; where it does not
  // say so, the set in force is not known.
  if (lineMode_) lineSet_ = caps_.resetAttributes.find(caps_.lineSetOff) != std::string::npos ? 0 : -1;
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
  std::array<std::string_view, 5> parts{};
  std::size_t count = 0;
  if (want.bold && !pen_.bold) parts[count++] = caps_.bold;
  if (want.blink && !pen_.blink) parts[count++] = caps_.blink;
  if (want.reverse && !pen_.reverse) parts[count++] = caps_.reverse;
  if (want.fg >= 0 && want.fg != pen_.fg) parts[count++] = caps_.foreground[static_cast<std::size_t>(want.fg)];
  if (want.bg >= 0 && want.bg != pen_.bg) parts[count++] = caps_.background[static_cast<std::size_t>(want.bg)];
  // Several plain SGR sequences ("\x1b[1m", "\x1b[93m") go out as one.
  bool merge = count > 1;
  for (std::size_t i = 0; i < count && merge; ++i) merge = plainSgr(parts[i]);
  if (merge) {
    out += "\x1b[";
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0) out += ';';
      out += parts[i].substr(2, parts[i].size() - 3);
    }
    out += 'm';
  } else {
    for (std::size_t i = 0; i < count; ++i) out += parts[i];
  }
  pen_ = want;
  fitting_ = pen_ == penOf(cell) ? penIndex(cell) : -1;
}

void ScreenPainter::useEraserPen(const Cell& blank, std::string& out) {
  // When the pen must change for an erase anyway, it takes the blank's
  // foreground too: the text written next is most often in that colour.
  if (!penFits(blank)) usePen(Cell{'x', blank.fg, blank.bg}, out);
}

bool ScreenPainter::erasable(const Cell& blank) const {
  // Erasing paints the background in force where the terminal has bce, and
  // the terminal's own background (a blank that is not reversed) where it
  // has no colours.
  return caps_.colours > 0 ? caps_.backColourErase : !penOf(blank).reverse;
}

std::size_t ScreenPainter::cupLength(int r, int c) const {
  if (ansiCup_) {
    // ESC [ row ; column H, the column left out when it is the first.
    const std::size_t rowDigits = r + 1 >= 10 ? 2 : 1;
    if (c == 0) return r == 0 ? 3 : 3 + rowDigits;
    return 4 + rowDigits + (c + 1 >= 10 ? 2 : 1);
  }
  return caps_.cursorAddress.length(r, c);
}

void ScreenPainter::appendCup(int r, int c, std::string& out) const {
  if (ansiCup_ && c == 0) {
    out += "\x1b[";
    if (r > 0) out += std::to_string(r + 1);
    out += 'H';
  } else {
    caps_.cursorAddress.append(out, r, c);
  }
}

ScreenPainter::Along ScreenPainter::along(int r, int from, int c, const ScreenRow* rowCells, std::size_t budget,
                                          std::size_t& cost) const {
  cost = 0;
  if (from == c) return Along::None;
  Along how = Along::Cannot;
  cost = budget;
  // The cells in between written again: each is a byte or more, so only a
  // short stretch can win, and only where the pen fits them all.
  if (from < c && rowCells != nullptr && static_cast<std::size_t>(c - from) < cost) {
    const ScreenRow& have = shown_.row(r + 1);
    std::size_t bytes = 0;
    bool fits = true;
    for (int k = from; k < c && fits && bytes < cost; ++k) {
      const Cell& cell = (*rowCells)[static_cast<std::size_t>(k)];
      fits = penFits(cell) && setFits(cell) && sameLook(cell, have[static_cast<std::size_t>(k)]);
      bytes += glyphs_[cell.ch].size;
    }
    if (fits && bytes < cost) {
      cost = bytes;
      how = Along::Reprint;
    }
  }
  if (from < c && caps_.cursorRight.present()) {
    const std::size_t n = rightLength(c - from);
    if (n < cost) {
      cost = n;
      how = Along::Right;
    }
  }
  if (caps_.columnAddress.present()) {
    const std::size_t n = columnLength(c);
    if (n < cost) {
      cost = n;
      how = Along::Column;
    }
  }
  return how;
}

void ScreenPainter::moveTo(int r, int c, const ScreenRow* rowCells, std::string& out) {
  if (cursorRow_ == r && cursorColumn_ == c) return;
  // The candidates: cup; from where the cursor stands (or from the first
  // column after cr), down with cud1 when the target row is below, then
  // along the row.
  std::size_t best = cupLength(r, c);
  int bestDown = -1;
  bool bestReturn = false;
  Along bestAlong = Along::None;
  // A line feed on the bottom row of the scroll region would scroll it.
  const bool downCrossesMargin = regionBottom_ < 0 || (cursorRow_ <= regionBottom_ && regionBottom_ < r);
  if (cursorRow_ >= 0 && cursorColumn_ >= 0 && r >= cursorRow_ && r - cursorRow_ <= 2 &&
      (r == cursorRow_ || (!caps_.cursorDown.empty() && !downCrossesMargin))) {
    const int down = r - cursorRow_;
    const std::size_t downCost = static_cast<std::size_t>(down) * caps_.cursorDown.size();
    for (bool withReturn : {false, true}) {
      if (withReturn && caps_.carriageReturn.empty()) continue;
      const std::size_t fixed = downCost + (withReturn ? caps_.carriageReturn.size() : 0);
      if (fixed >= best) continue;
      std::size_t cost = 0;
      const Along how = along(r, withReturn ? 0 : cursorColumn_, c, rowCells, best - fixed, cost);
      if (how == Along::Cannot) continue;
      best = fixed + cost;
      bestDown = down;
      bestReturn = withReturn;
      bestAlong = how;
    }
  }
  if (bestDown < 0) {
    appendCup(r, c, out);
  } else {
    for (int k = 0; k < bestDown; ++k) out += caps_.cursorDown;
    if (bestReturn) out += caps_.carriageReturn;
    const int from = bestReturn ? 0 : cursorColumn_;
    switch (bestAlong) {
      case Along::None:
      case Along::Cannot: break;
      case Along::Reprint:
        for (int k = from; k < c; ++k) {
          const Glyph& u = glyphs_[(*rowCells)[static_cast<std::size_t>(k)].ch];
          out.append(u.bytes.data(), u.size);
        }
        break;
      case Along::Right: caps_.cursorRight.append(out, c - from); break;
      case Along::Column: caps_.columnAddress.append(out, c); break;
    }
  }
  cursorRow_ = r;
  cursorColumn_ = c;
}

void ScreenPainter::putCell(int r, int c, const Cell& cell, std::string& out) {
  const bool lastCell = r == rows_ - 1 && c == columns_ - 1;
  if (lastCell && !safeLastCell_) {
    putLastCell(r, c, cell, out);
    return;
  }
  usePen(cell, out);
  useSet(cell, out);
  if (lastCell && caps_.autoMargins && !caps_.newlineGlitch) out += caps_.marginsOff;
  const Glyph& u = glyphs_[cell.ch];
  out.append(u.bytes.data(), u.size);
  if (lastCell && caps_.autoMargins && !caps_.newlineGlitch) out += caps_.marginsOn;
  if (c + 1 >= columns_) {
    cursorRow_ = cursorColumn_ = -1;  // at the margin: where the next move starts is not sure
  } else {
    cursorColumn_ = c + 1;
  }
}

void ScreenPainter::putLastCell(int r, int c, const Cell& cell, std::string& out) {
  // Writing the bottom-right cell would scroll the whole terminal. Where the
  // terminal can insert a character, the cell's character is written in the
  // column before, and what that column shows is inserted in front of it,
  // which pushes it into the last column. Elsewhere it stays as it is.
  const bool insertOne = !caps_.insertCharacter.empty() || caps_.insertChars.present();
  if (c == 0 || (!insertOne && caps_.insertOn.empty())) return;
  const Cell before = shown_.row(r + 1)[static_cast<std::size_t>(c - 1)];
  const auto put = [&](const Cell& shown) {
    usePen(shown, out);
    useSet(shown, out);
    const Glyph& u = glyphs_[shown.ch];
    out.append(u.bytes.data(), u.size);
  };
  moveTo(r, c - 1, nullptr, out);
  put(cell);
  cursorColumn_ = c;
  moveTo(r, c - 1, nullptr, out);
  if (insertOne) {
    if (!caps_.insertCharacter.empty()) {
      out += caps_.insertCharacter;
    } else {
      caps_.insertChars.append(out, 1);
    }
    put(before);
  } else {
    usePen(before, out);
    useSet(before, out);
    out += caps_.insertOn;
    put(before);
    out += caps_.insertOff;
  }
  cursorColumn_ = c;
}

bool ScreenPainter::scrollFirst(const Screen& next, std::string& out) {
  const std::uint64_t moved = next.scrollCount() - shownScrolls_;
  if (forgotten_ || moved == 0 || moved >= static_cast<std::uint64_t>(kTextRows)) return false;
  if (!caps_.scrollRegion.present() || (caps_.scrollForward.empty() && !caps_.scrollForwardBy.present())) {
    return false;
  }
  const int d = static_cast<int>(moved);
  int still = 0, scrolled = 0;
  for (int r = 1; r <= kTextRows; ++r) still += sameRow(next.row(r), shown_.row(r));
  for (int r = 1; r + d <= kTextRows; ++r) scrolled += sameRow(next.row(r), shown_.row(r + d));
  if (scrolled <= still) return false;

  // The rows that come in are blank in the background in force.
  const Cell& end = next.row(kTextRows)[kColumns - 1];
  const Cell blank{' ', end.fg, end.bg};
  Cell comesIn = kUnknownCell;
  if (erasable(blank)) {
    useEraserPen(blank, out);
    comesIn = blank;
  }
  // The region stays set to rows 1 to 24 for the scrolls that follow.
  if (regionBottom_ != kTextRows - 1) {
    caps_.scrollRegion.append(out, 0, kTextRows - 1);
    regionBottom_ = kTextRows - 1;
    cursorRow_ = cursorColumn_ = -1;
  }
  moveTo(kTextRows - 1, 0, nullptr, out);
  const std::size_t byLines = caps_.scrollForward.empty() ? static_cast<std::size_t>(-1)
                                                          : caps_.scrollForward.size() * static_cast<std::size_t>(d);
  if (caps_.scrollForwardBy.present() && caps_.scrollForwardBy.length(d) < byLines) {
    caps_.scrollForwardBy.append(out, d);
  } else {
    for (int k = 0; k < d; ++k) out += caps_.scrollForward;
  }
  for (int k = 0; k < d; ++k) shown_.scrollTextArea(comesIn);
  return true;
}

bool ScreenPainter::clearFirst(const Screen& next, int rowsChanged, std::string& out) {
  if (caps_.clearScreen.empty()) return false;
  const Cell& end = next.row(kTextRows)[kColumns - 1];
  const Cell blank{' ', end.fg, end.bg};
  if (!erasable(blank)) return false;
  if (!forgotten_) {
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
    if (afterClear + 2 * kColumns >= asThey) return false;
  }
  useEraserPen(blank, out);
  out += caps_.clearScreen;
  for (int r = 1; r <= kRows; ++r) shown_.row(r).fill(blank);
  cursorRow_ = cursorColumn_ = 0;
  return true;
}

void ScreenPainter::paintRow(int r, const ScreenRow& want, std::string& out) {
  ScreenRow& have = shown_.row(r + 1);
  // From `tail` on the row is blank in one background.
  const Cell& last = want[kColumns - 1];
  int tail = kColumns;
  if (looksBlank(last.ch)) {
    while (tail > 0 && word(want[static_cast<std::size_t>(tail - 1)]) == word(last)) --tail;
  }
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
      if (static_cast<std::size_t>(differing) >= caps_.clearToEnd.size()) {
        moveTo(r, c, &want, out);
        useEraserPen(last, out);
        out += caps_.clearToEnd;
        break;
      }
    }
    if (looksBlank(want[cc].ch) && caps_.eraseChars.present() && erasable(want[cc])) {
      int n = 0, differing = 0;
      while (c + n < kColumns && looksBlank(want[cc + static_cast<std::size_t>(n)].ch) &&
             (want[cc + static_cast<std::size_t>(n)].bg & 7) == (want[cc].bg & 7)) {
        differing += !sameLook(have[cc + static_cast<std::size_t>(n)], want[cc + static_cast<std::size_t>(n)]);
        ++n;
      }
      // The cursor stays where ech leaves it: count a move on after it.
      if (static_cast<std::size_t>(differing) > caps_.eraseChars.length(n) + 4) {
        moveTo(r, c, &want, out);
        useEraserPen(want[cc], out);
        caps_.eraseChars.append(out, n);
        for (int k = 0; k < n; ++k) have[cc + static_cast<std::size_t>(k)] = want[cc + static_cast<std::size_t>(k)];
        c += n;
        continue;
      }
    }
    // (The bottom-right cell of a terminal whose last column wraps at once
    // is reached a way of its own.)
    if (safeLastCell_ || r != rows_ - 1 || c != columns_ - 1) moveTo(r, c, &want, out);
    putCell(r, c, want[cc], out);
    have[cc] = want[cc];
    ++c;
    // The run goes on while the pen fits the cells, up to the blank tail
    // (which an erase may take) and short of the margin. Cells that already
    // look right end it, unless they are a stretch short enough that writing
    // it again is the cheapest move to a cell after it, which the run then
    // writes as well.
    const int runEnd = std::min(canErase ? std::max(tail, c) : kColumns, columns_ - 1);
    // The run's characters are gathered here and appended at once.
    std::array<char, 3 * kColumns> run;
    std::size_t size = 0;
    const auto put = [&](const Cell& cell) {
      const Glyph& u = glyphs_[cell.ch];
      std::memcpy(run.data() + size, u.bytes.data(), u.bytes.size());
      size += u.size;
    };
    while (c < runEnd && cursorColumn_ == c) {
      const std::size_t k = static_cast<std::size_t>(c);
      if (!penFits(want[k]) || !setFits(want[k])) break;
      if (sameLook(have[k], want[k])) {
        std::size_t bytes = 0;
        int e = c;
        for (; e < runEnd && bytes <= reprintLimit_; ++e) {
          const Cell& cell = want[static_cast<std::size_t>(e)];
          if (!sameLook(have[static_cast<std::size_t>(e)], cell)) break;
          if (!penFits(cell) || !setFits(cell)) {
            bytes = reprintLimit_ + 1;
            break;
          }
          bytes += glyphs_[cell.ch].size;
        }
        // The cell after the stretch goes out as the run's own: one that
        // looks different, in the pen, and not blank (blanks may be erased).
        if (e >= runEnd || bytes > reprintLimit_) break;
        const Cell& next = want[static_cast<std::size_t>(e)];
        if (looksBlank(next.ch) || !penFits(next) || !setFits(next)) break;
        for (; c < e; ++c) put(want[static_cast<std::size_t>(c)]);
        cursorColumn_ = c;
        continue;
      }
      put(want[k]);
      have[k] = want[k];
      cursorColumn_ = ++c;
    }
    out.append(run.data(), size);
  }
  have = want;
}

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
      // The very visible cursor is often only a change of the visible one
      // (screen's cvvis does not undo civis): from a hidden or unknown
      // cursor the normal one comes first.
      if (look == 2 && cursorLook_ != 1 && caps_.normalCursor != caps_.visibleCursor) out += caps_.normalCursor;
      out += look == 2 ? caps_.visibleCursor : caps_.normalCursor;
      cursorLook_ = look;
    }
  }
}

void ScreenPainter::paint(const Screen& next, std::string& out) {
  if (regionBottom_ < 0 && caps_.scrollRegion.present()) {
    // Where the terminal's scroll region ends is not known: the whole
    // screen, as the moves below expect.
    caps_.scrollRegion.append(out, 0, rows_ - 1);
    regionBottom_ = rows_ - 1;
    cursorRow_ = cursorColumn_ = -1;
  }
  scrollFirst(next, out);
  std::array<bool, kRows> changed{};
  int rowsChanged = 0;
  for (int r = 0; r < kRows; ++r) {
    changed[static_cast<std::size_t>(r)] = !sameRow(next.row(r + 1), shown_.row(r + 1));
    rowsChanged += changed[static_cast<std::size_t>(r)];
  }
  if (rowsChanged > 0 && clearFirst(next, rowsChanged, out)) {
    for (int r = 0; r < kRows; ++r) changed[static_cast<std::size_t>(r)] = !sameRow(next.row(r + 1), shown_.row(r + 1));
  }
  for (int r = 0; r < kRows; ++r) {
    if (changed[static_cast<std::size_t>(r)]) paintRow(r, next.row(r + 1), out);
  }
  placeCursor(next.cursor, out);
  shownScrolls_ = next.scrollCount();
  forgotten_ = false;
}

void ScreenPainter::paintTooSmall(std::string& out) {
  forget();
  resetPen(out);
  if (lineMode_ && lineSet_ != 0) {
    out += caps_.lineSetOff;
    lineSet_ = 0;
  }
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
