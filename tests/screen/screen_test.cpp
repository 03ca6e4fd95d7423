// The screen model's own operations.
#include "screen/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "numbers/fault.h"

namespace zx {
namespace {

// A screen with a different cell in every place, its text area scrolled
// `scrolls` times, its marks cleared.
Screen writtenScreen(int scrolls) {
  Screen s;
  for (int i = 0; i < scrolls; ++i) s.scrollTextArea(Cell{'s', 1, 2});
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) s.cell(r, c) = Cell{static_cast<unsigned char>('A' + (r + c) % 26), 3, 4};
  }
  s.clearChanges();
  return s;
}

// Filling the text area, or every row, fills those rows as they show
// wherever the ring of the text area stands, leaves the others, and marks
// the rows filled, whole, and no others.
TEST(ScreenFillRows, FillsTheTextAreaOrEveryRowWhereverTheTextAreaHasScrolled) {
  const Cell blank{' ', kYellow, kBlue};
  for (const int scrolls : {0, 1, 7, 23, 24, 30}) {
    for (const int lastRow : {kTextRows, kRows}) {
      Screen s = writtenScreen(scrolls);
      s.clearChanges();  // a copied screen's marks say that everything changed
      const Screen before = s;
      s.fillRows(lastRow, blank);
      const std::string where = std::to_string(scrolls) + " scrolls, rows to " + std::to_string(lastRow);
      const Screen& shown = s;  // read without marking
      for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kColumns; ++c) {
          ASSERT_EQ(shown.cell(r, c), r <= lastRow ? blank : before.cell(r, c)) << where << " at " << r << "," << c;
        }
      }
      EXPECT_EQ(shown.changes().rows(), (std::uint32_t{1} << lastRow) - 1) << where;
      for (int r = 1; r <= lastRow; ++r) {
        EXPECT_EQ(shown.changes().row(r).first, 0) << where << " row " << r;
        EXPECT_EQ(shown.changes().row(r).end, kColumns) << where << " row " << r;
      }
    }
  }
  Screen s;
  EXPECT_THROW(s.fillRows(23, Cell{}), Fault);
}

}  // namespace
}  // namespace zx
