// The screen model's cell access and its text views for tests and fixtures.
#include "screen/screen.h"

#include "numbers/fault.h"

namespace zx {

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
