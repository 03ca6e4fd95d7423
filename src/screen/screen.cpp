// The screen model's cell access and its text views for tests and fixtures.
#include "screen/screen.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "numbers/fault.h"

namespace zx {

void Screen::fillRows(int lastRow, const Cell& blank) {
  if (lastRow != kTextRows && lastRow != kRows) throw Fault("rows to fill that are not the text area or all");
  // The rows of the text area stand together in any order, and row 25
  // after them: the first lastRow rows as they are kept are the ones.
#if defined(__SSE2__)
  // Four cells a store, a row in twenty.
  static_assert(sizeof(Cell) == 4 && sizeof(ScreenRow) == kColumns * sizeof(Cell) && kColumns % 4 == 0);
  const __m128i four = _mm_set1_epi32(static_cast<int>(cellWord(blank)));
  for (int p = 0; p < lastRow; ++p) {
    auto* out = reinterpret_cast<__m128i*>(rows_[static_cast<std::size_t>(p)].data());
    for (int k = 0; k < kColumns / 4; k += 4) {
      _mm_storeu_si128(out + k, four);
      _mm_storeu_si128(out + k + 1, four);
      _mm_storeu_si128(out + k + 2, four);
      _mm_storeu_si128(out + k + 3, four);
    }
  }
#else
  for (int p = 0; p < lastRow; ++p) rows_[static_cast<std::size_t>(p)].fill(blank);
#endif
  marks_.markRows(lastRow);
}

Cell& Screen::cell(int row, int column) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) throw Fault("position off the grid");
  return *cells(row, column, 1);
}

const Cell& Screen::cell(int row, int column) const {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) throw Fault("position off the grid");
  return this->row(row)[column - 1];
}

std::string Screen::rowText(int row) const {
  Text bytes;
  bytes.reserve(kColumns);
  for (int c = 1; c <= kColumns; ++c) bytes += static_cast<char>(cell(row, c).ch);
  return toUtf8(bytes);
}

std::string Screen::text() const {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    Text bytes;
    for (int c = 1; c <= kColumns; ++c) bytes += static_cast<char>(cell(r, c).ch);
    while (!bytes.empty() && bytes.back() == ' ') bytes.pop_back();
    out += toUtf8(bytes);
    out += '\n';
  }
  return out;
}

char colourCode(const Cell& c) {
  static constexpr char kUpper[] = "0123456789ABCDEF";
  static constexpr char kLower[] = "0123456789abcdef";
  int fg = c.fg & 15;
  return (c.fg & 16) ? kLower[fg] : kUpper[fg];
}

std::string Screen::rowColours(int row) const {
  std::string out;
  for (int c = 1; c <= kColumns; ++c) out += colourCode(cell(row, c));
  return out;
}

}  // namespace zx
