// Lines made as data, and their printing on the console.
#include "screen/shown_lines.h"

#include <algorithm>

#include "screen/console.h"

namespace zx {

void ShownLines::reserve(std::size_t characters, std::size_t pieces) {
  if (text_.size() < characters) text_.resize(characters);
  pieceEnds_.reserve(pieces);
  lines_.reserve(pieces);
}

void ShownLines::clear() {
  used_ = 0;
  pieceEnds_.clear();
  lines_.clear();
  foreground_ = kYellow;
}

ShownLines& ShownLines::piece(std::initializer_list<std::string_view> texts) {
  for (const std::string_view text : texts) append(text);
  pieceEnds_.push_back(static_cast<std::uint32_t>(used_));
  return *this;
}

void ShownLines::grow(std::size_t more) { text_.resize(std::max({2 * text_.size(), used_ + more, std::size_t{64}})); }

ShownLines& ShownLines::colour(int foreground) {
  foreground_ = foreground;
  return *this;
}

std::string_view ShownLines::text(std::size_t i) const {
  const std::size_t start = pieceStart(firstPiece(i));
  return std::string_view(text_.data() + start, pieceEnds_[lines_[i].piecesEnd - 1] - start);
}

std::size_t ShownLines::pieceCount(std::size_t i) const { return lines_[i].piecesEnd - firstPiece(i); }

std::string_view ShownLines::piece(std::size_t i, std::size_t k) const {
  const std::size_t p = firstPiece(i) + k;
  const std::size_t start = pieceStart(p);
  return std::string_view(text_.data() + start, pieceEnds_[p] - start);
}

void printLines(Console& console, const ShownLines& lines) {
  const int before = console.screen().fg;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines.foreground(i) != console.screen().fg) console.setColour(lines.foreground(i));
    // A line that fits into the rest of the row, ending on a piece that is
    // not empty, prints as one text: none of its pieces would start a row,
    // and only its last piece can end in column 80.
    const std::size_t last = lines.pieceCount(i) - 1;
    const std::string_view whole = lines.text(i);
    const auto room = static_cast<std::size_t>(kColumns - console.cursorColumn() + 1);
    if (whole.size() <= room && !lines.piece(i, last).empty()) {
      console.print(whole);
      continue;
    }
    for (std::size_t k = 0; k < last; ++k) console.write(lines.piece(i, k));
    console.print(lines.piece(i, last));
  }
  if (console.screen().fg != before) console.setColour(before);
}

}  // namespace zx
