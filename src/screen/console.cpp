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

// Writes n characters of `text` into cells in the colours of `colours` (a
// cell whose character is 0). Cells are four bytes, the character first, so
// on a little-endian machine a cell is its colours' word with the character
// or'ed into its lowest byte: sixteen, then eight at a time where the
// processor has SSE2, the rest one by one.
void fillCells(Cell* cells, const char* text, std::size_t n, Cell colours) {
  if constexpr (std::endian::native != std::endian::little) {
    for (std::size_t i = 0; i < n; ++i) {
      cells[i] = colours;
      cells[i].ch = static_cast<unsigned char>(text[i]);
    }
  } else {
    const std::uint32_t attributes = cellWord(colours);
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i words = _mm_set1_epi32(static_cast<int>(attributes));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
      const __m128i low = _mm_unpacklo_epi8(bytes, zero);
      const __m128i high = _mm_unpackhi_epi8(bytes, zero);
      __m128i* out = reinterpret_cast<__m128i*>(cells + i);
      _mm_storeu_si128(out, _mm_or_si128(_mm_unpacklo_epi16(low, zero), words));
      _mm_storeu_si128(out + 1, _mm_or_si128(_mm_unpackhi_epi16(low, zero), words));
      _mm_storeu_si128(out + 2, _mm_or_si128(_mm_unpacklo_epi16(high, zero), words));
      _mm_storeu_si128(out + 3, _mm_or_si128(_mm_unpackhi_epi16(high, zero), words));
    }
    if (i + 8 <= n) {
      const __m128i low = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(text + i)), zero);
      __m128i* out = reinterpret_cast<__m128i*>(cells + i);
      _mm_storeu_si128(out, _mm_or_si128(_mm_unpacklo_epi16(low, zero), words));
      _mm_storeu_si128(out + 1, _mm_or_si128(_mm_unpackhi_epi16(low, zero), words));
      i += 8;
    }
#endif
    for (; i < n; ++i) {
      const std::uint32_t word = attributes | static_cast<unsigned char>(text[i]);
      std::memcpy(static_cast<void*>(cells + i), &word, sizeof word);
    }
  }
}
}  // namespace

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

void Console::locate(std::optional<int> row, std::optional<int> column, std::optional<bool> cursorVisible,
                     std::optional<int> startLine, std::optional<int> stopLine) {
  if (row && (*row < 1 || *row > kRows)) throw Fault("row off the grid");
  if (column && (*column < 1 || *column > kColumns)) throw Fault("column off the grid");
  if (startLine && (*startLine < 0 || *startLine > 31)) throw Fault("scan line out of range");
  if (stopLine && (*stopLine < 0 || *stopLine > 31)) throw Fault("scan line out of range");
  Cursor& c = screen_.cursor;
  if (row) c.row = *row;
  if (column) c.column = *column;
  if (cursorVisible) c.visible = *cursorVisible;
  if (startLine) c.startLine = *startLine;
  if (stopLine) c.stopLine = *stopLine;
  wrapped_ = false;
}

void Console::setColour(int foreground, std::optional<int> background) {
  if (foreground < 0 || foreground > 31) throw Fault("colour out of range");
  if (background && (*background < 0 || *background > 15)) throw Fault("colour out of range");
  screen_.fg = static_cast<std::uint8_t>(foreground);
  if (background) screen_.bg = static_cast<std::uint8_t>(*background);
}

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

void Console::putChar(unsigned char ch) {
  Cursor& c = screen_.cursor;
  // The cursor is always on the grid (locate refuses anything else).
  screen_.row(c.row)[c.column - 1] = Cell{ch, screen_.fg, screen_.bg};
  if (c.column == kColumns) {
    newLine();
    wrapped_ = true;
  } else {
    ++c.column;
    wrapped_ = false;
  }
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

void Console::print(std::string_view text, Ending ending) {
  Cursor& c = screen_.cursor;
  int room = kColumns - c.column + 1;
  if (static_cast<int>(text.size()) > room && c.column != 1) newLine();
  wrapped_ = false;
  // Whole runs of the text at a time: each fills the rest of a row at most.
  while (!text.empty()) {
    const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(kColumns - c.column + 1));
    fillCells(screen_.row(c.row).data() + (c.column - 1), text.data(), n, Cell{0, screen_.fg, screen_.bg});
    text.remove_prefix(n);
    if (c.column + static_cast<int>(n) > kColumns) {
      newLine();
      wrapped_ = true;
    } else {
      c.column += static_cast<int>(n);
      wrapped_ = false;
    }
  }
  switch (ending) {
    case Ending::NewLine:
      if (!wrapped_) newLine();
      break;
    case Ending::None: break;
    case Ending::NextZone: {
      // Only the new-line ending adds nothing after a text that ended in
      // column 80: from column 1 of the next row this moves on to column 15.
      int next = 1;
      while (next <= c.column) next += 14;
      if (next > kColumns) {
        newLine();
      } else {
        c.column = next;
      }
      break;
    }
  }
  wrapped_ = false;
}

}  // namespace zx
