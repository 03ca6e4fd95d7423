// Lines made as data and printed on the console.
#include "screen/shown_lines.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace zx
