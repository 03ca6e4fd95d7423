// The console operations on the screen model.
#include "console/console.h"

#include <algorithm>

#include "console/fault.h"

namespace zx {

namespace {
Cell blankCell(const Screen& s) { return Cell{' ', s.fg, s.bg}; }
}  // namespace

void Console::clearScreen() { clearRows(kRows); }

void Console::clearTextArea() { clearRows(kTextRows); }

void Console::clearRows(int lastRow) {
  Cell blank = blankCell(screen_);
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
  screen_.scrollTextArea(blankCell(screen_));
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
    Cell* cells = screen_.row(c.row).data() + (c.column - 1);
    const std::uint8_t fg = screen_.fg, bg = screen_.bg;
    for (std::size_t i = 0; i < n; ++i) cells[i] = Cell{static_cast<unsigned char>(text[i]), fg, bg};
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
    case Ending::None:
      break;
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

Text Console::readLine(std::string_view prompt) {
  print(prompt, Ending::None);
  Text line;
  bool echoWrapped = false;
  for (;;) {
    Key key = waitKey();
    if (key.empty() || key[0] == '\0') continue;  // special keys do not edit the line
    unsigned char ch = static_cast<unsigned char>(key[0]);
    if (ch == '\r' || ch == '\n') break;
    auto eraseLast = [&] {
      line.pop_back();
      stepBack();
      screen_.cell(screen_.cursor.row, screen_.cursor.column) = blankCell(screen_);
      echoWrapped = false;
    };
    if (ch == 27) {
      while (!line.empty()) eraseLast();
      continue;
    }
    if (ch == 8 || ch == 127) {
      if (!line.empty()) eraseLast();
      continue;
    }
    if (ch < 32) continue;
    if (line.size() >= kMaxLineLength) continue;
    line += static_cast<char>(ch);
    putChar(ch);
    echoWrapped = wrapped_;
  }
  if (!echoWrapped) newLine();
  wrapped_ = false;
  return line;
}

Text Console::readField(std::string_view prompt) {
  for (;;) {
    Text line = readLine(prompt);
    if (line.find(',') != Text::npos) {
      print("Redo from start");
      continue;
    }
    std::size_t first = line.find_first_not_of(' ');
    if (first == Text::npos) return Text{};
    std::size_t last = line.find_last_not_of(' ');
    return line.substr(first, last - first + 1);
  }
}

}  // namespace zx
