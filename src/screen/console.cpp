// The console operations on the screen model.
#include "screen/console.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "numbers/fault.h"

namespace zx {

namespace {

static_assert(sizeof(Cell) == 4);

#if defined(__SSE2__)
// Cells from four, eight or sixteen characters: each byte interleaved with
// the foreground (`fg`, the colour in every byte), and each pair so made
// with the background and the spare byte (`rest`, the two in every 16-bit
// lane), which gives the cells' four bytes in their order.
inline void fillFour(Cell* cells, const char* text, __m128i fg, __m128i rest) {
  std::int32_t four = 0;
  std::memcpy(&four, text, sizeof four);
  const __m128i low = _mm_unpacklo_epi8(_mm_cvtsi32_si128(four), fg);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(cells), _mm_unpacklo_epi16(low, rest));
}

inline void fillEight(Cell* cells, const char* text, __m128i fg, __m128i rest) {
  const __m128i low = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(text)), fg);
  __m128i* out = reinterpret_cast<__m128i*>(cells);
  _mm_storeu_si128(out, _mm_unpacklo_epi16(low, rest));
  _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(low, rest));
}

inline void fillSixteen(Cell* cells, const char* text, __m128i fg, __m128i rest) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
  const __m128i low = _mm_unpacklo_epi8(bytes, fg);
  const __m128i high = _mm_unpackhi_epi8(bytes, fg);
  __m128i* out = reinterpret_cast<__m128i*>(cells);
  _mm_storeu_si128(out, _mm_unpacklo_epi16(low, rest));
  _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(low, rest));
  _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(high, rest));
  _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(high, rest));
}
#endif

// Writes n characters of `text` into cells in the colours of `colours` (a
// cell whose character is 0). Cells are four bytes, the character first, so
// on a little-endian machine a cell is its colours' word with the character
// or'ed into its lowest byte. Where the processor has SSE2 the cells go in
// blocks of sixteen, eight or four, the last block ending with the text
// (it may write again cells the block before it wrote, with the same
// values); only a text of fewer than four characters goes one by one.
[[gnu::always_inline]] inline void fillCells(Cell* cells, const char* text, std::size_t n, Cell colours) {
  if constexpr (std::endian::native != std::endian::little) {
    for (std::size_t i = 0; i < n; ++i) {
      cells[i] = colours;
      cells[i].ch = static_cast<unsigned char>(text[i]);
    }
  } else {
    const std::uint32_t attributes = cellWord(colours);
#if defined(__SSE2__)
    if (n >= 4) {
      const __m128i fg = _mm_set1_epi8(static_cast<char>(colours.fg));
      const __m128i rest = _mm_set1_epi16(static_cast<short>(attributes >> 16));
      if (n >= 16) {
        std::size_t i = 0;
        for (; i + 16 <= n; i += 16) fillSixteen(cells + i, text + i, fg, rest);
        if (i < n) fillSixteen(cells + n - 16, text + n - 16, fg, rest);
      } else if (n >= 8) {
        fillEight(cells, text, fg, rest);
        fillEight(cells + n - 8, text + n - 8, fg, rest);
      } else {
        fillFour(cells, text, fg, rest);
        fillFour(cells + n - 4, text + n - 4, fg, rest);
      }
      return;
    }
#endif
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint32_t word = attributes | static_cast<unsigned char>(text[i]);
      std::memcpy(static_cast<void*>(cells + i), &word, sizeof word);
    }
  }
}
}  // namespace

PreparedText::PreparedText(std::string_view text, ColourPair colours)
    : text_(text),
      colours_{0, static_cast<std::uint8_t>(colours.foreground), static_cast<std::uint8_t>(colours.background)} {
  if (text.size() > kColumns) throw Fault("a prepared text longer than a row");
  fillCells(cells_.data(), text.data(), text.size(), colours_);
}

void Console::clearScreen() { clearRows(kRows); }

void Console::clearTextArea() { clearRows(kTextRows); }

void Console::clearRows(int lastRow) {
  backend_.clearing(screen_);
  Cell blank = screen_.blank();
  for (int r = 1; r <= lastRow; ++r) screen_.row(r).fill(blank);
  screen_.cursor.row = 1;
  screen_.cursor.column = 1;
  wrapped_ = false;
}

void Console::refuse(const char* what) { throw Fault(what); }

void Console::scrollTextArea() {
  backend_.scrolling(screen_);
  screen_.scrollTextArea(screen_.blank());
}

void Console::newLine() {
  Cursor& c = screen_.cursor;
  c.column = 1;
  if (c.row < kTextRows) {
    ++c.row;
  } else if (c.row == kTextRows) {
    scrollTextArea();
  }
  // Row 25 never scrolls: a new line there stays on row 25.
}

void Console::stepBack() {
  Cursor& c = screen_.cursor;
  if (c.column > 1) {
    --c.column;
  } else if (c.row > 1) {
    --c.row;
    c.column = kColumns;
  }
  wrapped_ = false;
}

// Text that fits into the rest of the cursor's row: a text that ends in
// column 80 leaves the cursor on the next line.
inline void Console::putInRow(std::string_view text, const Cell* cells) {
  Cursor& c = screen_.cursor;
  const auto n = static_cast<int>(text.size());
  Cell* const to = screen_.cells(c.row, c.column, n);
  if (cells != nullptr) {
    std::memcpy(static_cast<void*>(to), cells, text.size() * sizeof(Cell));
  } else {
    fillCells(to, text.data(), text.size(), Cell{0, screen_.fg, screen_.bg});
  }
  if (c.column + n > kColumns) {
    newLine();
    wrapped_ = true;
  } else {
    c.column += n;
    wrapped_ = false;
  }
}

void Console::putText(std::string_view text) {
  Cursor& c = screen_.cursor;
  // Whole runs of the text at a time: each fills the rest of a row at most.
  while (!text.empty()) {
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(kColumns - c.column + 1));
    putInRow(text.substr(0, n));
    text.remove_prefix(n);
  }
}

void Console::writeInTwoColours(std::string_view head, ColourPair headColours, std::string_view tail,
                                ColourPair tailColours) {
  Cursor& c = screen_.cursor;
  const std::size_t n = head.size() + tail.size();
  if (head.empty() || tail.empty() || n > static_cast<std::size_t>(kColumns - c.column + 1) ||
      !coloursInRange(headColours) || !coloursInRange(tailColours)) {
    setColours(headColours);
    write(head);
    setColours(tailColours);
    write(tail);
    return;
  }
  const Cell headCell{0, static_cast<std::uint8_t>(headColours.foreground),
                      static_cast<std::uint8_t>(headColours.background)};
  setColours(tailColours);
  Cell* const to = screen_.cells(c.row, c.column, static_cast<int>(n));
  fillCells(to, head.data(), head.size(), headCell);
  fillCells(to + head.size(), tail.data(), tail.size(), Cell{0, screen_.fg, screen_.bg});
  if (c.column + static_cast<int>(n) > kColumns) {
    newLine();
  } else {
    c.column += static_cast<int>(n);
  }
  wrapped_ = false;
}

void Console::print(std::string_view text, const Cell* cells, Ending ending) {
  Cursor& c = screen_.cursor;
  const std::size_t n = text.size();
  // Most texts end before column 80 of the row they begin on: they are
  // written, and their ending follows.
  if (n <= static_cast<std::size_t>(kColumns - c.column)) {
    if (n != 0) {
      Cell* const to = screen_.cells(c.row, c.column, static_cast<int>(n));
      if (cells != nullptr) {
        std::memcpy(static_cast<void*>(to), cells, n * sizeof(Cell));
      } else {
        fillCells(to, text.data(), n, Cell{0, screen_.fg, screen_.bg});
      }
      c.column += static_cast<int>(n);
    }
    wrapped_ = false;
    if (ending == Ending::NewLine) {
      newLine();
    } else if (ending == Ending::NextZone) {
      toNextZone();
    }
    return;
  }
  printOther(text, cells, ending);
}

void Console::toNextZone() {
  Cursor& c = screen_.cursor;
  const int next = 1 + 14 * ((c.column - 1) / 14 + 1);
  if (next > kColumns) {
    newLine();
  } else {
    c.column = next;
  }
}

void Console::printOther(std::string_view text, const Cell* cells, Ending ending) {
  Cursor& c = screen_.cursor;
  if (text.size() == static_cast<std::size_t>(kColumns - c.column + 1)) {
    // It ends in column 80, which leaves the cursor on the next line.
    putInRow(text, cells);
  } else {
    if (c.column != 1) newLine();
    wrapped_ = false;
    putText(text);
  }
  switch (ending) {
    case Ending::NewLine:
      if (!wrapped_) newLine();
      break;
    case Ending::None: break;
    case Ending::NextZone:
      // Only the new-line ending adds nothing after a text that ended in
      // column 80: from column 1 of the next row this moves on to column 15.
      toNextZone();
      break;
  }
  wrapped_ = false;
}

}  // namespace zx
