// Lines made as data and printed on the console.
#include "screen/shown_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace zx {
namespace {

TEST(ShownLines, ALineKeepsItsWholeTextAndBreaksOnTheScreenBetweenPieces) {
  const Text unit(70, 'u');
  ShownLines lines;
  lines.piece(" RESULT is: ").piece(" 2.5").piece("  ").piece(unit).endLine(";");
  lines.colour(kBrightWhite).line("next");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines.text(0), " RESULT is:  2.5  " + unit + ";");
  EXPECT_EQ(lines.text(1), "next");

  test::TestConsole t;
  t.console.locate(3, 1);
  printLines(t.console, lines);
  // The unit does not fit into the rest of row 3, so it starts row 4 whole.
  EXPECT_EQ(t.row(3), " RESULT is:  2.5");
  EXPECT_EQ(t.row(4), toUtf8(unit + ";"));
  EXPECT_EQ(t.row(5), "next");
  EXPECT_EQ(t.colours(5).substr(0, 5), "FFFFE");
  // The colours are as they were before the lines.
  EXPECT_EQ(t.screen.fg, kYellow);
  EXPECT_EQ(t.console.cursorRow(), 6);
}

// Where a line of pieces lands when it is printed after `before` on row 3,
// followed by a line "next".
struct PrintCase {
  const char* name;
  Text before;
  std::vector<Text> pieces;  // the last one ends the line
  std::vector<std::string> rows;  // rows 3 on
};

TEST(ShownLines, ALineThatFitsStaysOnItsRowAndOneThatEndsInColumn80AddsNoBlankRow) {
  const Text half(40, 'a');
  const Text full(80, 'x');
  const PrintCase cases[] = {
      {"fits into the rest of the row", "0123456789", {"abc", "def"}, {"0123456789abcdef", "next"}},
      {"ends in column 80", "", {half, half}, {toUtf8(half + half), "next"}},
      {"ends in column 80 after the text before it", half, {"b", Text(39, 'c')}, {toUtf8(half + "b" + Text(39, 'c')), "next"}},
      // A piece that fills the row moves the cursor on; the empty piece that
      // ends the line then ends one more, blank.
      {"an empty last piece after a full row", "", {full, ""}, {toUtf8(full), "", "next"}},
      {"one character more than the row holds", half, {"b", Text(40, 'c')}, {toUtf8(half + "b"), toUtf8(Text(40, 'c')), "next"}},
  };
  for (const PrintCase& c : cases) {
    SCOPED_TRACE(c.name);
    ShownLines lines;
    for (std::size_t k = 0; k + 1 < c.pieces.size(); ++k) lines.piece(c.pieces[k]);
    lines.endLine(c.pieces.back()).line("next");
    test::TestConsole t;
    t.console.locate(3, 1);
    t.console.write(c.before);
    printLines(t.console, lines);
    for (std::size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(t.row(3 + static_cast<int>(i)), c.rows[i]) << "row " << 3 + i;
    EXPECT_EQ(t.console.cursorRow(), 3 + static_cast<int>(c.rows.size()));
    EXPECT_EQ(t.console.cursorColumn(), 1);
  }
}

TEST(ShownLines, LinesMadeAgainAfterClearingAreTheOnlyOnesAndYellow) {
  ShownLines lines;
  lines.colour(kBrightWhite).piece("old ").endLine("line").line("second");
  lines.clear();
  lines.line({"n", "", "ew"});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines.text(0), "new");
  EXPECT_EQ(lines.pieceCount(0), 1u);
  EXPECT_EQ(lines.foreground(0), kYellow);
}

// Lines made beyond the room reserved, and made again after a clear, keep
// every piece as it was appended.
TEST(ShownLines, PiecesKeepTheirTextsAsTheRoomGrowsAndIsReused) {
  ShownLines lines;
  lines.reserve(10, 2);
  for (int round = 0; round < 2; ++round) {
    std::vector<std::vector<Text>> made;
    for (int i = 0; i < 40; ++i) {
      std::vector<Text> pieces;
      for (int k = 0; k <= i % 4; ++k) {
        const auto length = static_cast<std::size_t>((i * 7 + k * 13 + round) % 50);
        pieces.push_back(Text(length, static_cast<char>('a' + (i + k) % 26)));
      }
      for (std::size_t k = 0; k + 1 < pieces.size(); ++k) lines.piece(pieces[k]);
      lines.endLine(pieces.back());
      made.push_back(pieces);
    }
    ASSERT_EQ(lines.size(), made.size());
    for (std::size_t i = 0; i < made.size(); ++i) {
      Text whole;
      ASSERT_EQ(lines.pieceCount(i), made[i].size());
      for (std::size_t k = 0; k < made[i].size(); ++k) {
        EXPECT_EQ(lines.piece(i, k), made[i][k]);
        whole += made[i][k];
      }
      EXPECT_EQ(lines.text(i), whole);
    }
    lines.clear();
    EXPECT_EQ(lines.size(), 0u);
  }
  lines.line({"two ", "", "texts"});
  EXPECT_EQ(lines.text(0), "two texts");
}
}  // namespace
}  // namespace zx
