// The console operations on the screen model.
#include "screen/console.h"

#include <gtest/gtest.h>

#include "numbers/fault.h"
#include "support/test_support.h"

namespace zx {
namespace {

using test::TestConsole;

TEST(Cp437, LiteralsConvertAtCompileTime) {
  constexpr std::string_view frame = "╔═╗║◄─┘¢±°♦"_cp;
  static_assert(frame.size() == 11);
  EXPECT_EQ(frame, std::string_view("\xC9\xCD\xBB\xBA\x11\xC4\xD9\x9B\xF1\xF8\x04", 11));
  EXPECT_EQ(toUtf8(frame), "╔═╗║◄─┘¢±°♦");
  EXPECT_EQ(fromUtf8("a€b±"), "ab\xF1");  // the euro sign has no cell
}

TEST(ConsolePrint, NextZoneMovesToTheFollowingZone) {
  struct Case {
    int startColumn;
    std::string text;
    int row;
    int column;
  };
  const Case cases[] = {
      {1, "", 1, 15},
      {15, "", 1, 29},
      {1, "abc", 1, 15},
      {1, "fourteen chars", 1, 29},
      {71, "", 2, 1},
      {60, "x", 1, 71},
      // A text ending in column 80 leaves the cursor in column 1 of the next
      // row; the next zone from there is column 15.
      {71, "ten chars!", 2, 15},
      {1, std::string(80, 'z'), 2, 15},
  };
  for (const auto& c : cases) {
    TestConsole t;
    t.console.locate(1, c.startColumn);
    t.console.print(c.text, Ending::NextZone);
    EXPECT_EQ(t.console.cursorRow(), c.row) << c.startColumn << " " << c.text;
    EXPECT_EQ(t.console.cursorColumn(), c.column) << c.startColumn << " " << c.text;
  }
}

TEST(ConsolePrint, WrappingAndTheNewLineRule) {
  TestConsole t;
  t.console.locate(3, 70);
  t.console.print(std::string(20, 'x'), Ending::None);  // does not fit: starts on the next line
  EXPECT_EQ(t.row(3), "");
  EXPECT_EQ(t.row(4), std::string(20, 'x'));
  EXPECT_EQ(t.console.cursorColumn(), 21);

  TestConsole full;
  full.console.print(std::string(80, 'a'));  // ends in column 80: the line end adds nothing
  full.console.print("b");
  EXPECT_EQ(full.row(1), std::string(80, 'a'));
  EXPECT_EQ(full.row(2), "b");
  EXPECT_EQ(full.console.cursorRow(), 3);

  TestConsole longText;
  longText.console.print(std::string(100, 'c'));
  EXPECT_EQ(longText.row(2), std::string(20, 'c'));
  EXPECT_EQ(longText.console.cursorRow(), 3);
}

// Texts of every length up to two rows, from columns at and around the ends
// of a row: each character lands in its cell in the colours in force (a text
// longer than the rest of the row starting on the next one), the cells
// around the text keep theirs, the cursor stands after the text, and the
// change marks cover exactly the cells written (none for an empty text).
TEST(ConsolePrint, EveryLengthFromAnyColumnWritesItsCellsAndMarksThem) {
  for (const int column : {1, 2, 5, 13, 40, 65, 77, 80}) {
    for (int length = 0; length <= 2 * kColumns - column + 1; ++length) {
      TestConsole t;
      t.console.locate(3, column);
      t.console.setColour(kBrightWhite, 4);
      Text text;
      // Characters from all over the code page, those from 128 on too.
      for (int i = 0; i < length; ++i) text += static_cast<char>('!' + (i * 37 + column) % 223);
      t.screen.clearChanges();
      t.console.write(text);
      const std::string where = "column " + std::to_string(column) + ", length " + std::to_string(length);
      const bool nextRow = column > 1 && length > kColumns - column + 1;
      const int row = nextRow ? 4 : 3;
      const int first = nextRow ? 1 : column;
      const Screen& screen = t.screen;  // read without marking
      for (int i = 0; i < length; ++i) {
        const int cell = first - 1 + i;
        const Cell& c = screen.cell(row + cell / kColumns, cell % kColumns + 1);
        ASSERT_EQ(c, (Cell{static_cast<unsigned char>(text[static_cast<std::size_t>(i)]), kBrightWhite, 4})) << where;
      }
      const int end = first - 1 + length;  // one past the last cell, counted on from the first row
      if (first > 1) {
        EXPECT_EQ(screen.cell(row, first - 1), Cell{}) << where;
      }
      if (end % kColumns != 0) {
        EXPECT_EQ(screen.cell(row + end / kColumns, end % kColumns + 1), Cell{}) << where;
      }
      EXPECT_EQ(t.console.cursorRow(), row + end / kColumns) << where;
      EXPECT_EQ(t.console.cursorColumn(), end % kColumns + 1) << where;
      const ChangeMarks& marks = screen.changes();
      const std::uint32_t rows = length == 0 ? 0u : (end > kColumns ? 3u : 1u) << (row - 1);
      ASSERT_EQ(marks.rows(), rows) << where;
      if (length == 0) continue;
      EXPECT_EQ(marks.row(row).first, first - 1) << where;
      EXPECT_EQ(marks.row(row).end, std::min(end, kColumns)) << where;
      if (end > kColumns) {
        EXPECT_EQ(marks.row(row + 1).first, 0) << where;
        EXPECT_EQ(marks.row(row + 1).end, end - kColumns) << where;
      }
    }
  }
}

// Two screens the same in every cell, the cursor, the scrolls and the marks.
void expectSameScreens(const Screen& a, const Screen& b, const std::string& where) {
  ASSERT_EQ(test::screenWithColours(a), test::screenWithColours(b)) << where;
  EXPECT_EQ(a.cursor, b.cursor) << where;
  EXPECT_EQ(a.fg, b.fg) << where;
  EXPECT_EQ(a.bg, b.bg) << where;
  EXPECT_EQ(a.scrollCount(), b.scrollCount()) << where;
  EXPECT_EQ(a.changes().rows(), b.changes().rows()) << where;
  for (int r = 1; r <= kRows; ++r) {
    EXPECT_EQ(a.changes().row(r).first, b.changes().row(r).first) << where;
    EXPECT_EQ(a.changes().row(r).end, b.changes().row(r).end) << where;
  }
  for (int r = 1; r <= kRows; ++r) {
    for (int k = 1; k <= kColumns; ++k) ASSERT_EQ(a.cell(r, k), b.cell(r, k)) << where;
  }
}

// A prepared text prints as its text does, in its own colours and in
// others, wherever it starts and whatever its ending: the same cells, marks,
// cursor and scrolls.
TEST(ConsolePrint, APreparedTextPrintsAsItsText) {
  const Text texts[] = {"", "a", withBlanks("┌CONVERT WHAT? ┐"_cp, 64), Text(79, '\xC4'), "ends", Text(80, ' ')};
  for (const Text& text : texts) {
    const PreparedText prepared(text, kStatusBarColours);
    for (const ColourPair colours : {kStatusBarColours, kNormalColours}) {
      for (const int row : {3, 24, 25}) {
        for (const int column : {1, 2, 40, 80}) {
          for (const Ending ending : {Ending::NewLine, Ending::None, Ending::NextZone}) {
            TestConsole plain;
            TestConsole copied;
            for (TestConsole* t : {&plain, &copied}) {
              for (int r = 1; r <= kRows; ++r) {
                t->console.locate(r, 1);
                t->console.write(std::to_string(r));
              }
              t->console.setColours(colours);
              t->console.locate(row, column);
              t->screen.clearChanges();
            }
            plain.console.print(text, ending);
            copied.console.print(prepared, ending);
            const std::string where = toUtf8(text) + " at " + std::to_string(row) + "," + std::to_string(column);
            expectSameScreens(copied.screen, plain.screen, where);
          }
        }
      }
    }
  }
  EXPECT_THROW(PreparedText(Text(81, 'x'), kNormalColours), Fault);
}

// Two texts in two pairs of colours written in one step are written as the
// two colour changes and writes would write them, wherever they start: the
// same cells, marks, cursor, colours and scrolls, and the same refusal of
// colours out of range.
TEST(ConsolePrint, TwoTextsInTwoColoursWriteAsTheyWouldOneAfterTheOther) {
  const std::pair<Text, Text> texts[] = {{" A", "cre"},
                                         {"", "tail"},
                                         {"head", ""},
                                         {"", ""},
                                         {"a.", ""},
                                         {" G", "unter'sChain ..."},
                                         {Text(40, 'h'), Text(39, '\xC4')},
                                         {Text(40, 'h'), Text(40, 't')},
                                         {Text(79, 'h'), Text(5, 't')}};
  for (const auto& [head, tail] : texts) {
    for (const int row : {3, 24, 25}) {
      for (const int column : {1, 2, 60, 70, 75, 77, 78, 79, 80}) {
        TestConsole apart;
        TestConsole together;
        for (TestConsole* t : {&apart, &together}) {
          for (int r = 1; r <= kRows; ++r) {
            t->console.locate(r, 1);
            t->console.write(std::to_string(r));
          }
          t->console.setColours(kStatusBarColours);
          t->console.locate(row, column);
          t->screen.clearChanges();
        }
        apart.console.setColours(kHighlightColours);
        apart.console.write(head);
        apart.console.setColours(kNormalColours);
        apart.console.write(tail);
        together.console.writeInTwoColours(head, kHighlightColours, tail, kNormalColours);
        const std::string where =
            toUtf8(head) + "|" + toUtf8(tail) + " at " + std::to_string(row) + "," + std::to_string(column);
        expectSameScreens(together.screen, apart.screen, where);
      }
    }
  }
  TestConsole t;
  EXPECT_THROW(t.console.writeInTwoColours("a", {32, 1}, "b", kNormalColours), Fault);
  EXPECT_EQ(t.row(1), "");
  EXPECT_THROW(t.console.writeInTwoColours("a", kNormalColours, "b", {14, 16}), Fault);
  EXPECT_EQ(t.row(1), "a");  // the head is written before its colours change
  EXPECT_THROW(t.console.writeInTwoColours("a", kNormalColours, "b", {-1, 1}), Fault);
}

TEST(ConsolePrint, ScrollingKeepsRow25) {
  TestConsole t;
  t.console.locate(25, 1);
  t.console.print("status", Ending::None);
  t.console.locate(1, 1);
  t.console.print("first");
  t.console.locate(24, 1);
  t.console.print("last");  // a new line from row 24 scrolls rows 1 to 24
  EXPECT_EQ(t.row(23), "last");
  EXPECT_EQ(t.row(24), "");
  EXPECT_EQ(t.row(25), "status");
  EXPECT_NE(t.row(1), "first");
  EXPECT_EQ(t.console.cursorRow(), 24);

  t.console.clearTextArea();
  EXPECT_EQ(t.row(25), "status");
  EXPECT_EQ(t.row(23), "");
  EXPECT_EQ(t.console.cursorRow(), 1);
}

TEST(ConsoleLocate, OmittedArgumentsKeepTheirValuesAndOffGridFaults) {
  TestConsole t;
  t.console.locate(5, 7, false, 6, 7);
  t.console.locate(std::nullopt, 9);
  EXPECT_EQ(t.screen.cursor, (Cursor{5, 9, false, 6, 7}));
  EXPECT_THROW(t.console.locate(0), Fault);
  EXPECT_THROW(t.console.locate(26), Fault);
  EXPECT_THROW(t.console.locate(1, 81), Fault);
  EXPECT_THROW(t.console.setColour(32), Fault);
}

TEST(ConsoleReadLine, EchoBackspaceAndEsc) {
  TestConsole t("abc<BS>d<Enter>xy<Esc>z<Enter>");
  t.console.locate(2, 1);
  EXPECT_EQ(t.console.readLine("> "), "abd");
  EXPECT_EQ(t.row(2), "> abd");
  EXPECT_EQ(t.console.cursorRow(), 3);
  EXPECT_EQ(t.console.readLine(""), "z");
  EXPECT_EQ(t.row(3), "z");
}

// A line whose echo ends in column 80 has already moved the cursor to the
// next row; Enter adds no second line end, also after an erase.
TEST(ConsoleReadLine, EchoEndingInColumn80) {
  TestConsole t("0123456789<Enter>012345678x<BS>9<Enter>");
  t.console.locate(5, 71);
  EXPECT_EQ(t.console.readLine(""), "0123456789");
  EXPECT_EQ(t.console.cursorRow(), 6);
  EXPECT_EQ(t.console.cursorColumn(), 1);
  t.console.locate(6, 71);
  EXPECT_EQ(t.console.readLine(""), "0123456789");
  EXPECT_EQ(t.console.cursorRow(), 7);
  EXPECT_EQ(t.console.cursorColumn(), 1);
  EXPECT_EQ(t.fullRow(6).substr(70), "0123456789");
}

TEST(ConsoleReadLine, KeysWithoutACharacterDoNotEditTheLine) {
  TestConsole t("a€b");  // the euro sign: a key without a character
  for (unsigned char code : {scan::CtrlAt, scan::ShiftTab, scan::alt('X'), scan::Up}) t.keys.addKey(specialKey(code));
  t.keys.add("c<Enter>");
  EXPECT_EQ(t.console.readLine("> "), "abc");
  EXPECT_EQ(t.row(1), "> abc");
}

TEST(ConsoleReadLine, KeepsAtMostTheMaximumLength) {
  TestConsole t(std::string(400, '7') + "<Enter>");
  Text line = t.console.readLine("");
  EXPECT_EQ(line.size(), kMaxLineLength);
}

TEST(ConsoleReadField, TrimsAndRefusesASecondField) {
  TestConsole t("  1,2 <Enter>  1.5  <Enter>");
  EXPECT_EQ(t.console.readField("Rate ="), "1.5");
  EXPECT_EQ(t.row(1), "Rate =  1,2");
  EXPECT_EQ(t.row(2), "Redo from start");
  EXPECT_EQ(t.row(3), "Rate =  1.5");
}

TEST(ScriptedKeyboard, RunsOutWithItsOwnOutcome) {
  TestConsole t("a");
  EXPECT_EQ(t.console.waitKey(), "a");
  EXPECT_THROW(t.console.waitKey(), RunEnded);
}

}  // namespace
}  // namespace zx
