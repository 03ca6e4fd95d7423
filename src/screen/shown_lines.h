// Lines as data: what a part of the program shows, made without a screen
// and printed by the console (the result block, the temperature block), or
// written out by a backend that shows lines instead of a screen.
//
// A line is made of pieces. A line that fits into the rest of its row is
// printed whole; a longer one piece by piece, as the console prints any
// text: a piece that does not fit into the rest of a row starts on the next
// row, so a line longer than a row breaks between its pieces. Each line has
// its foreground colour, on the background of the screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "screen/colours.h"
#include "text/cp437.h"

namespace zx {

class Console;

class ShownLines {
 public:
  // Room for this many characters and pieces, so that making the lines
  // allocates once.
  void reserve(std::size_t characters, std::size_t pieces);
  // No lines, and yellow again; the room stays for the lines made next.
  void clear();

  // Appends a piece to the line being made.
  ShownLines& piece(std::string_view text) {
    append(text);
    pieceEnds_.push_back(static_cast<std::uint32_t>(used_));
    return *this;
  }
  // Appends a piece made of these texts run together.
  ShownLines& piece(std::initializer_list<std::string_view> texts);
  // Appends the line's last piece and ends the line.
  ShownLines& endLine(std::string_view lastPiece) {
    piece(lastPiece);
    lines_.push_back(Line{static_cast<std::uint32_t>(pieceEnds_.size()), foreground_});
    return *this;
  }
  // A line of one piece.
  ShownLines& line(std::string_view text) { return endLine(text); }
  // A line of one piece made of these texts run together.
  ShownLines& line(std::initializer_list<std::string_view> texts) {
    piece(texts);
    lines_.push_back(Line{static_cast<std::uint32_t>(pieceEnds_.size()), foreground_});
    return *this;
  }
  // The colour of the line being made and those after it (yellow until set).
  ShownLines& colour(int foreground);

  // The lines ended so far.
  std::size_t size() const { return lines_.size(); }
  // The characters of line `i`, its pieces run together.
  std::string_view text(std::size_t i) const;
  int foreground(std::size_t i) const { return lines_[i].foreground; }
  // The pieces of line `i`, in order; the last one ends the line.
  std::size_t pieceCount(std::size_t i) const;
  std::string_view piece(std::size_t i, std::size_t k) const;

 private:
  struct Line {
    std::uint32_t piecesEnd;  // one past the line's last piece in pieceEnds_
    int foreground;
  };
  std::size_t firstPiece(std::size_t i) const { return i == 0 ? 0 : lines_[i - 1].piecesEnd; }
  std::size_t pieceStart(std::size_t p) const { return p == 0 ? 0 : pieceEnds_[p - 1]; }
  // Writes the text behind the characters so far, into the room there is,
  // which grows when it runs out.
  void append(std::string_view text) {
    if (text.empty()) return;
    if (text.size() > text_.size() - used_) grow(text.size());
    std::memcpy(text_.data() + used_, text.data(), text.size());
    used_ += text.size();
  }
  void grow(std::size_t more);

  // The characters of the lines, text_[0, used_); the rest of the text is
  // room, written only as characters are appended, so that making lines
  // costs a copy of each piece and no bookkeeping of the text's own.
  Text text_;
  std::size_t used_ = 0;
  std::vector<std::uint32_t> pieceEnds_;  // where each piece ends in text_
  std::vector<Line> lines_;
  int foreground_ = kYellow;
};

// Prints the lines on the console from the cursor, each in its colour, and
// leaves the colours as they were.
void printLines(Console& console, const ShownLines& lines);

}  // namespace zx
