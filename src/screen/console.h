// The text console: the one way the program writes the screen model and
// reads keys from its backend.
//
// Operations follow the PC text console the program was designed for:
// printing wraps at column 80, a new line from row 24 scrolls rows 1 to 24,
// row 25 is written only after explicit positioning and never scrolls.
// A row, column, colour or scan line out of range raises a Fault.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "screen/colours.h"
#include "text/cp437.h"
#include "screen/backend.h"
#include "screen/line_aids.h"
#include "screen/screen.h"

namespace zx {

enum class Ending { NewLine, None, NextZone };

// The longest line the line editor accepts; further characters are ignored.
inline constexpr std::size_t kMaxLineLength = 255;

// A text of at most one row made ready for printing in one pair of colours:
// its cells in those colours are made once, when it is made, and printing it
// while the console's colours are those copies them. In other colours it
// prints as its text does. For the texts every cycle prints the same.
class PreparedText {
 public:
  PreparedText(std::string_view text, ColourPair colours);

  std::string_view text() const { return text_; }
  // Its cells, where `colours` (a cell whose character is 0) are the ones
  // it was made for; none otherwise.
  const Cell* cellsIn(const Cell& colours) const { return colours == colours_ ? cells_.data() : nullptr; }

 private:
  Text text_;
  Cell colours_;
  ScreenRow cells_;
};

class Console {
 public:
  Console(Screen& screen, Backend& backend) : screen_(screen), backend_(backend) {}

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  // Blanks all 25 rows in the current colours and homes the cursor.
  void clearScreen();
  // Blanks rows 1 to 24 in the current colours and homes the cursor; row 25
  // keeps its text.
  void clearTextArea();

  // Every argument left out keeps its value.
  void locate(std::optional<int> row = std::nullopt, std::optional<int> column = std::nullopt,
              std::optional<bool> cursorVisible = std::nullopt, std::optional<int> startLine = std::nullopt,
              std::optional<int> stopLine = std::nullopt) {
    if (row && (*row < 1 || *row > kRows)) refuse("row off the grid");
    if (column && (*column < 1 || *column > kColumns)) refuse("column off the grid");
    if ((startLine && (*startLine < 0 || *startLine > 31)) || (stopLine && (*stopLine < 0 || *stopLine > 31))) {
      refuse("scan line out of range");
    }
    Cursor& c = screen_.cursor;
    if (row) c.row = *row;
    if (column) c.column = *column;
    if (cursorVisible) c.visible = *cursorVisible;
    if (startLine) c.startLine = *startLine;
    if (stopLine) c.stopLine = *stopLine;
    wrapped_ = false;
  }
  // Positions the cursor and shows it in the given shape.
  void locate(std::optional<int> row, std::optional<int> column, bool cursorVisible, CursorShape shape) {
    locate(row, column, cursorVisible, shape.startLine, shape.stopLine);
  }
  void setColour(int foreground, std::optional<int> background = std::nullopt) {
    if (foreground < 0 || foreground > 31 || (background && (*background < 0 || *background > 15))) {
      refuse("colour out of range");
    }
    screen_.fg = static_cast<std::uint8_t>(foreground);
    if (background) screen_.bg = static_cast<std::uint8_t>(*background);
  }
  void setColours(ColourPair colours) { setColour(colours.foreground, colours.background); }

  int cursorRow() const { return screen_.cursor.row; }
  int cursorColumn() const { return screen_.cursor.column; }

  // Writes text at the cursor with the given ending. A text that does not fit
  // into the rest of the line starts on a new line when the cursor is not in
  // column 1; a text that ends in column 80 leaves the cursor in column 1 of
  // the next row and a new-line ending then adds nothing (a next-zone ending
  // moves on to column 15).
  void print(std::string_view text, Ending ending = Ending::NewLine) { print(text, nullptr, ending); }
  // print(text.text(), ending), its cells copied where the colours are the
  // ones it was made for.
  void print(const PreparedText& text, Ending ending = Ending::NewLine) {
    print(text.text(), text.cellsIn(Cell{0, screen_.fg, screen_.bg}), ending);
  }
  // print(text, Ending::None).
  void write(std::string_view text) { print(text, Ending::None); }
  void write(const PreparedText& text) { print(text, Ending::None); }
  // setColours(headColours), write(head), setColours(tailColours),
  // write(tail): where the two texts fit into the rest of the row together,
  // in one step. The colours are `tailColours` afterwards.
  void writeInTwoColours(std::string_view head, ColourPair headColours, std::string_view tail,
                         ColourPair tailColours);

  // Blocks until a key arrives ("poll until a key"); nothing is echoed.
  Key waitKey() { return backend_.waitKey(screen_); }

  // Prints the prompt, reads an edited line with echo until Enter, moves to
  // the next line and returns the text exactly as typed (and as shown). At
  // most kMaxLineLength characters are taken. The keys:
  //   characters        inserted at the cursor (code page 437 only)
  //   Backspace         removes the character before the cursor
  //   Delete, Ctrl-D    removes the character under the cursor
  //   Esc               erases everything typed
  //   Ctrl-U, Ctrl-K    removes everything before, everything from the cursor
  //   Ctrl-W            removes the word before the cursor (and the blanks
  //                     between it and the cursor)
  //   Left, Right, Ctrl-B, Ctrl-F    move the cursor a character
  //   Home, End, Ctrl-A, Ctrl-E      move it to the start, the end
  //   Up, Down, Ctrl-P, Ctrl-N       walk through `aids.history`, newest
  //                     first; Down past the newest gives back the line
  //                     being typed
  //   Tab               completes the word before the cursor from
  //                     `aids.words` (see LineEditor)
  // Other special keys and control characters are ignored. The line entered
  // is added to `aids.history`. The text goes into `line`, whose room is
  // reused.
  void readLine(std::string_view prompt, Text& line, LineAids aids = {});
  Text readLine(std::string_view prompt, LineAids aids = {}) {
    Text line;
    readLine(prompt, line, aids);
    return line;
  }
  // As readLine, giving the text without leading and trailing blanks; a
  // line holding a comma (more than one field) gives "Redo from start" and
  // the prompt again.
  void readField(std::string_view prompt, Text& field, LineAids aids = {});
  Text readField(std::string_view prompt, LineAids aids = {}) {
    Text field;
    readField(prompt, field, aids);
    return field;
  }

 private:
  // The Fault of an argument out of range, with `what` as its message.
  [[noreturn]] static void refuse(const char* what);
  // Whether setColours takes the pair: foreground 0 to 31, background 0 to 15.
  static bool coloursInRange(ColourPair colours) {
    return colours.foreground >= 0 && colours.foreground <= 31 && colours.background >= 0 && colours.background <= 15;
  }
  void clearRows(int lastRow);     // blanks rows 1 to lastRow and homes the cursor
  // Writes at the cursor and advances, wrapping at column 80; made inline
  // in line_editor.cpp, for the line editor alone writes a character at a time.
  void putChar(unsigned char ch);
  // print of a text whose cells in the current colours are `cells`, where
  // they are given.
  void print(std::string_view text, const Cell* cells, Ending ending);
  // print of a text that reaches column 80 or beyond.
  void printOther(std::string_view text, const Cell* cells, Ending ending);
  // The next-zone ending: on to the next column 1 + 14k, or a new line.
  void toNextZone();
  // putChar for each character of the text, a row's part of it at once.
  void putText(std::string_view text);
  // putText of a text that fits into the rest of the row; its cells are
  // copied from `cells` where they are given.
  void putInRow(std::string_view text, const Cell* cells = nullptr);
  void newLine();
  void stepBack();  // moves the cursor back one cell, over a wrap if needed
  void scrollTextArea();

  class LineEditor;  // readLine's editing (line_editor.cpp)

  Screen& screen_;
  Backend& backend_;
  bool wrapped_ = false;  // the last character written ended in column 80
};

}  // namespace zx
