// The help ring walked with scripted keys: the order of the pages, the
// prompts, the way back from the closing screen, and leaving help.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/exchange_rate.h"
#include "help/help.h"
#include "help/help_pages.h"
#include "help/help_support.h"

namespace zx {
namespace {

using test::defaultCatalogue;

using test::RecordingConsole;

std::string enters(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "<Enter>";
  return s;
}

// What each ring page shows: the start of its first row (the abbreviation
// pages begin with a row of blanks, so their second row) and its prompt.
struct PageLook {
  int headRow;
  const char* head;
  const char* prompt;
};
const PageLook kRing[] = {
    {1, "DESCRIPTION OF PROGRAM", "PRESS ENTER FOR `VALID UNITS (A - G)', or ANY OTHER KEY TO RESUME PROGRAM."},
    {1, "Page 1 of 3.", "PRESS ENTER FOR `VALID UNITS (H - R)', or ANY OTHER KEY TO LEAVE `HELP'."},
    {1, "Page 2 of 3.", "PRESS ENTER FOR THE `VALID UNITS (S - Z)', or ANY OTHER KEY TO LEAVE `HELP'."},
    {1, "Page 3 of 3.", "PRESS ENTER FOR Abbreviated│Pseudo Units (page 1/3), or ANY OTHER KEY TO LEAVE."},
    {2, "CAN|", "PRESS ENTER FOR Abbreviated│Pseudo Units (page 2/3), or ANY OTHER KEY TO LEAVE."},
    {2, "CubicYd", "PRESS ENTER FOR Abbreviated│Pseudo Units (page 3/3), or ANY OTHER KEY TO LEAVE."},
    {2, "OC (OtherCurrency)", "PRESS ENTER FOR `VALID METRIC PREFIXES', or ANY OTHER KEY TO LEAVE `HELP'."},
    {1, "VALID METRIC PREFIXES", "PRESS ENTER FOR `ILLUSTRATIONS', or PRESS ANY OTHER KEY TO LEAVE HELP."},
    {1, "ILLUSTRATIONS", "PRESS ENTER FOR `DEFINITIONS', or PRESS ANY OTHER KEY TO RESUME PROGRAM."},
    {1, "              DEFINITIONS OF THE BASE UNITS",
     "PRESS ENTER FOR PAGE `2 of 5', or ANY OTHER KEY TO RESUME PROGRAM."},
    {1, "kelvin│K", "PRESS ENTER FOR PAGE `3 of 5', or ANY OTHER KEY TO RESUME PROGRAM."},
    {1, "steradian│sr", "PRESS ENTER FOR PAGE `4 of 5', or ANY OTHER KEY TO RESUME PROGRAM."},
    {1, "hertz│hz", "PRESS ENTER FOR PAGE `5 of 5', or ANY OTHER KEY TO RESUME PROGRAM."},
    {1, "siemens│S", "PRESS ENTER FOR DISCLAIMER, or ANY OTHER KEY TO RESUME PROGRAM."},
    {1, "╔═", "PRESS ENTER FOR `1st HELP' SCREEN, or PRESS ANY OTHER KEY TO RESUME PROGRAM."},
};

// Checks that a noted screen is ring page `page` (1 to 15).
void expectPage(const test::PageShot& shot, int page, const std::string& context) {
  const PageLook& look = kRing[page - 1];
  EXPECT_TRUE(test::rstrip(shot.screen.rowText(look.headRow)).starts_with(look.head))
      << context << ": page " << page << " shows " << shot.row1();
  EXPECT_EQ(shot.promptRow(), look.prompt) << context << ": page " << page;
}

TEST(HelpRing, FifteenPagesInOrderThenTheDescriptionAgain) {
  RecordingConsole t(enters(15) + "x");
  showHelp(t.console, defaultCatalogue(), HelpSubject::Description);
  ASSERT_EQ(t.keys.shots.size(), 16u);
  for (int i = 0; i < 15; ++i) expectPage(t.keys.shots[i], i + 1, "walk");
  // Enter on the closing screen shows the description page again.
  EXPECT_EQ(t.keys.shots[15].screen.text(), t.keys.shots[0].screen.text());
  EXPECT_EQ(t.keys.remaining(), 0u);
}

TEST(HelpRing, EachSubjectEntersAtItsFirstPage) {
  const std::pair<HelpSubject, int> entries[] = {{HelpSubject::Description, 1},
                                                 {HelpSubject::Units, 2},
                                                 {HelpSubject::Prefixes, 8},
                                                 {HelpSubject::Illustrations, 9},
                                                 {HelpSubject::Definitions, 10}};
  for (auto [subject, page] : entries) {
    RecordingConsole t("<Esc>");
    showHelp(t.console, defaultCatalogue(), subject);
    ASSERT_EQ(t.keys.shots.size(), 1u);
    expectPage(t.keys.shots[0], page, "subject " + std::to_string(static_cast<int>(subject)));
  }
}

TEST(HelpRing, UnitsThenAbbreviationsThenPrefixes) {
  RecordingConsole t(enters(6) + "<Esc>");
  showHelp(t.console, defaultCatalogue(), HelpSubject::Units);
  ASSERT_EQ(t.keys.shots.size(), 7u);
  for (int i = 0; i < 7; ++i) expectPage(t.keys.shots[i], i + 2, "from the units");
}

TEST(HelpRing, OnlyEnterGoesOnEveryOtherKeyLeaves) {
  // Leaving inside the unit listing, at the illustrations and at the closing
  // screen, with keys of each kind.
  // "€" is a key without a character.
  for (const char* key : {"<Esc>", "q", "Q", " ", "1", "<F1>", "<Up>", "<Del>", "€"}) {
    for (int page : {3, 9, 15}) {
      RecordingConsole t(enters(page - 1) + key + "<Enter>");
      showHelp(t.console, defaultCatalogue(), HelpSubject::Description);
      EXPECT_EQ(t.keys.shots.size(), static_cast<std::size_t>(page)) << key << " at page " << page;
      // The key after the leaving key is left for the prompt that asked.
      EXPECT_EQ(t.keys.remaining(), 1u) << key << " at page " << page;
    }
  }
}

TEST(HelpRing, LeavingMovesTheCursorByThePageRule) {
  enum Rule { TwoUp, BlanksThenTwoUp, BlanksThenOneUp };
  const Rule rules[] = {TwoUp,           TwoUp,           TwoUp,           TwoUp,           TwoUp,
                        TwoUp,           TwoUp,           TwoUp,           TwoUp,           BlanksThenTwoUp,
                        BlanksThenOneUp, BlanksThenTwoUp, BlanksThenTwoUp, BlanksThenOneUp, TwoUp};
  for (int page = 1; page <= 15; ++page) {
    RecordingConsole t(enters(page - 1) + "<Esc>");
    showHelp(t.console, defaultCatalogue(), HelpSubject::Description);
    ASSERT_EQ(t.keys.shots.size(), static_cast<std::size_t>(page));
    const test::PageShot& last = t.keys.shots.back();
    int r = last.row;
    const Cursor& cursor = t.screen.cursor;
    std::string prompt = kRing[page - 1].prompt;
    switch (rules[page - 1]) {
      case TwoUp:
        // The column is kept and nothing on the screen changes.
        EXPECT_EQ(cursor.row, r - 2) << "page " << page;
        EXPECT_EQ(cursor.column, last.column) << "page " << page;
        EXPECT_EQ(t.text(), last.screen.text()) << "page " << page;
        break;
      case BlanksThenTwoUp:
      case BlanksThenOneUp:
        // The row of blanks does not fit after the prompt's column, so it
        // covers the prompt's row; the cursor then stands in column 1.
        EXPECT_EQ(cursor.row, rules[page - 1] == BlanksThenTwoUp ? r - 2 : r - 1) << "page " << page;
        EXPECT_EQ(cursor.column, 1) << "page " << page;
        EXPECT_EQ(t.text().find(prompt), std::string::npos) << "page " << page << " still shows its prompt";
        break;
    }
  }
}

TEST(HelpRing, LeavingTheSecondDefinitionsPageEndsARowLowerThanTheFirstOrThird) {
  auto leaveAt = [](int page) {
    RecordingConsole t(enters(page - 1) + "x");
    showHelp(t.console, defaultCatalogue(), HelpSubject::Definitions);
    return t.screen.cursor.row - t.keys.shots.back().row;
  };
  EXPECT_EQ(leaveAt(1), -2);
  EXPECT_EQ(leaveAt(2), -1);
  EXPECT_EQ(leaveAt(3), -2);
}

TEST(HelpRing, LeavingAtTheFirstUnitPageShowsNothingOfTheOthers) {
  RecordingConsole t("<Esc>");
  showHelp(t.console, defaultCatalogue(), HelpSubject::Units);
  EXPECT_EQ(t.row(1), "Page 1 of 3.  VALID UNITS (A - G) WITH SPELL CODING AS SHOWN!  (Subject 2 of 5)");
  EXPECT_EQ(t.text().find("Page 2 of 3."), std::string::npos);
  EXPECT_EQ(t.screen.fg, 14);
  EXPECT_EQ(t.screen.bg, 1);
}

TEST(HelpRing, TheClosingScreenInTheRingIsTheClosingScreen) {
  RecordingConsole ring(enters(14) + "x");
  showHelp(ring.console, defaultCatalogue(), HelpSubject::Description);
  test::TestConsole alone;
  showClosingScreen(alone.console);
  const test::PageShot& page15 = ring.keys.shots.back();
  for (int row = 1; row <= 19; ++row) EXPECT_EQ(page15.screen.rowText(row), alone.fullRow(row)) << row;
  EXPECT_EQ(page15.row, 20);
}

// The fixed pages as printed rows: every line of a page's table takes
// exactly one row, so no line ever wraps.
TEST(HelpRing, EveryFixedLineTakesOneRow) {
  RecordingConsole t(enters(15) + "x");
  showHelp(t.console, defaultCatalogue(), HelpSubject::Description);
  ASSERT_EQ(t.keys.shots.size(), 16u);
  const std::pair<int, std::span<const std::string_view>> pages[] = {
      {1, descriptionLines()},  {9, illustrationLines()}, {10, definitionLines(1)}, {11, definitionLines(2)},
      {12, definitionLines(3)}, {13, definitionLines(4)}, {14, definitionLines(5)},
  };
  for (auto [page, lines] : pages) {
    const test::PageShot& shot = t.keys.shots[page - 1];
    for (std::size_t i = 0; i < lines.size(); ++i) {
      int row = static_cast<int>(i) + 1;
      EXPECT_EQ(test::rstrip(shot.screen.rowText(row)), test::rstrip(toUtf8(lines[i]))) << "page " << page;
    }
    // The prompt follows at once (the illustrations with one empty line and
    // the description with its own empty line between).
    int gap = (page == 1 || page == 9) ? 2 : 1;
    EXPECT_EQ(shot.row, static_cast<int>(lines.size()) + gap) << "page " << page;
  }
  // The closing screen: its five framed lines and the fourteen below them.
  const test::PageShot& closing = t.keys.shots[14];
  for (std::size_t i = 0; i < closingLines().size(); ++i) {
    EXPECT_EQ(test::rstrip(closing.screen.rowText(static_cast<int>(i) + 6)), test::rstrip(toUtf8(closingLines()[i])));
  }
}

TEST(HelpRing, WalkedRoundSeveralTimesFromEverySubject) {
  const int rounds = 4;
  for (HelpSubject subject : {HelpSubject::Description, HelpSubject::Units, HelpSubject::Prefixes,
                              HelpSubject::Illustrations, HelpSubject::Definitions}) {
    RecordingConsole t(enters(15 * rounds) + "<Esc>");
    showHelp(t.console, defaultCatalogue(), subject);
    ASSERT_EQ(t.keys.shots.size(), static_cast<std::size_t>(15 * rounds + 1));
    int first = 0;
    for (int p = 1; p <= 15; ++p) {
      if (test::rstrip(t.keys.shots[0].promptRow()) == kRing[p - 1].prompt) first = p;
    }
    ASSERT_GT(first, 0);
    for (std::size_t i = 0; i < t.keys.shots.size(); ++i) {
      int page = (first - 1 + static_cast<int>(i)) % 15 + 1;
      expectPage(t.keys.shots[i], page, "shot " + std::to_string(i));
      // Each showing of a page looks the same as its first showing.
      if (i >= 15) {
        EXPECT_EQ(t.keys.shots[i].screen.text(), t.keys.shots[i - 15].screen.text()) << i;
      }
    }
  }
}

}  // namespace
}  // namespace zx
