// The help pages generated from the catalogue: list entries, the three unit
// pages, the abbreviation pages and the prefix page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/exchange_rate.h"
#include "help/help_pages.h"
#include "support/test_support.h"

namespace zx {
namespace {

using test::defaultCatalogue;

using test::TestConsole;

// A catalogue of a few units, enough for every page end and display change.
UnitCatalogue fewUnits() {
  UnitCatalogue c;
  for (const char* name : {"Acre", "Gunter'sChain", "Hand", "Rood", "Scruple", "Yard"}) {
    c.units.push_back(UnitEntry{name, 1.0, {}});
  }
  return c;
}

// The last column holding a character on a row, 0 for a blank row.
int lastUsedColumn(const Screen& s, int row) {
  for (int col = kColumns; col >= 1; --col) {
    if (s.cell(row, col).ch != ' ') return col;
  }
  return 0;
}

// The entries of a list on rows [from, to]: each begins at a run of
// bright-white cells and runs on to the next one or to the end of its row.
std::vector<std::string> listEntries(const Screen& s, int from, int to) {
  std::vector<std::string> entries;
  for (int row = from; row <= to; ++row) {
    bool inEntry = false;
    for (int col = 1; col <= kColumns; ++col) {
      const Cell& cell = s.cell(row, col);
      if (cell.fg == 15 && (col == 1 || s.cell(row, col - 1).fg != 15)) {
        entries.emplace_back();
        inEntry = true;
      }
      if (inEntry) entries.back() += static_cast<char>(cell.ch);
    }
  }
  for (std::string& e : entries) {
    std::size_t first = e.find_first_not_of(' ');
    e = first == std::string::npos ? std::string() : toUtf8(test::rstrip(e.substr(first)));
  }
  return entries;
}

TEST(ListEntry, HeadInBrightWhiteTailInYellowOnBlue) {
  TestConsole t;
  printListEntry(t.console, "Acre", " A", "cre");
  printListEntry(t.console, "Are", " A", "re");
  EXPECT_EQ(t.row(1), " Acre Are");
  EXPECT_EQ(t.colours(1).substr(0, 9), "FFEEEFFEE");
  for (int col = 1; col <= 9; ++col) EXPECT_EQ(t.screen.cell(1, col).bg, 1) << col;
  EXPECT_EQ(t.screen.fg, 14);
  EXPECT_EQ(t.screen.bg, 1);
  EXPECT_EQ(t.screen.cursor.column, 10);
}

TEST(ListEntry, AnEntryThatWouldPassColumn79StartsANewLine) {
  struct Case {
    int column;
    std::string name;
    bool newLine;
  };
  // The printed entry is a blank and the name, so it ends in column + length.
  const Case cases[] = {
      {1, "Acre", false},      {70, "Fathoms", false},  // ends in 77
      {71, "Hogshead", false},                          // ends in 79
      {72, "Hogshead", true},                           // would end in 80
      {76, "Rod", false},                               // ends in 79
      {77, "Rod", true},                                // would end in 80
  };
  for (const Case& c : cases) {
    TestConsole t;
    t.console.locate(3, c.column);
    const std::string& name = c.name;
    printListEntry(t.console, name, " " + name.substr(0, 1), name.substr(1));
    int row = c.newLine ? 4 : 3;
    int column = c.newLine ? 1 : c.column;
    EXPECT_EQ(t.screen.cell(row, column + 1).ch, name[0]) << c.column << " " << name;
    EXPECT_LE(lastUsedColumn(t.screen, row), 79) << c.column << " " << name;
  }
}

TEST(UnitPages, PageEndsAtHandAndScrupleAndTheTwoMarkedNames) {
  UnitCatalogue units = fewUnits();
  TestConsole t;
  std::vector<std::vector<std::string>> pages;
  auto notePage = [&] {
    pages.emplace_back();
    for (int row = 1; row < t.screen.cursor.row; ++row) pages.back().push_back(t.row(row));
  };
  std::vector<int> pageEnds;
  bool complete = showUnitPages(t.console, units, [&](int ringPage) {
    pageEnds.push_back(ringPage);
    notePage();
    return true;
  });
  notePage();
  EXPECT_TRUE(complete);
  EXPECT_EQ(pageEnds, (std::vector<int>{2, 3}));
  const std::string cent = "USE | FOR ¢. All generic units default to the National Standard of Canada.";
  using Rows = std::vector<std::string>;
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0], (Rows{"Page 1 of 3.  VALID UNITS (A - G) WITH SPELL CODING AS SHOWN!  (Subject 2 of 5)", cent, "",
                            " Acre Gunter'sChain ...", "",
                            "{Cup≡CanCup▌UsCup▌UkCup} HAVE ALL BEEN CODED FOR HOUSEHOLD USAGES", ""}));
  EXPECT_EQ(pages[1], (Rows{"Page 2 of 3.  VALID UNITS (H - R) WITH SPELL CODING AS SHOWN!  (Subject 2 of 5)", cent, "",
                            " Hand Rood ...", "", "", "", ""}));
  EXPECT_EQ(pages[2], (Rows{"Page 3 of 3.  VALID UNITS (S - Z) WITH SPELL CODING AS SHOWN!  (Subject 2 of 5)", cent, "",
                            " Scruple Yard ■", ""}));
  // The marks are not part of the heads.
  EXPECT_EQ(t.colours(4).substr(0, 15), "FFEEEEEEFFEEEEE");
}

TEST(UnitPages, LeavingAtTheEndOfAPageShowsNothingOfTheNext) {
  for (int leaveAt : {2, 3}) {
    TestConsole t;
    int calls = 0;
    bool complete = showUnitPages(t.console, defaultCatalogue(), [&](int ringPage) {
      ++calls;
      return ringPage != leaveAt;
    });
    EXPECT_FALSE(complete);
    EXPECT_EQ(calls, leaveAt - 1);
    std::string shown = t.text();
    EXPECT_EQ(shown.find("Page " + std::to_string(leaveAt) + " of 3."), std::string::npos);
    EXPECT_EQ(shown.find("Page " + std::to_string(leaveAt - 1) + " of 3."), 0u);
  }
}

TEST(UnitPages, FirstPageAsAWholeScreen) {
  TestConsole t;
  showUnitPages(t.console, defaultCatalogue(), [&](int) { return false; });
  EXPECT_EQ(test::screenWithColours(t.screen),
            test::fixture("help/fixtures/units_page_1.txt", test::screenWithColours(t.screen)));
}

TEST(UnitPages, EveryUnitListedOnceOnThreePagesWithinColumn79) {
  TestConsole t;
  std::vector<std::vector<std::string>> pages;
  std::vector<int> ends;
  auto notePage = [&] {
    int last = t.screen.cursor.row;
    for (int row = 4; row <= last; ++row) EXPECT_LE(lastUsedColumn(t.screen, row), 79) << "row " << row;
    pages.push_back(listEntries(t.screen, 4, last));
    ends.push_back(last);
  };
  showUnitPages(t.console, defaultCatalogue(), [&](int) {
    notePage();
    return true;
  });
  notePage();
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].size(), 102u);
  EXPECT_EQ(pages[1].size(), 91u);
  EXPECT_EQ(pages[2].size(), 111u);
  EXPECT_EQ(pages[0].front(), "Acre");
  EXPECT_EQ(pages[0].back(), "Gunter'sChain ...");
  EXPECT_EQ(pages[1].front(), "Hand");
  EXPECT_EQ(pages[1].back(), "Rood ...");  // the page's closing " ..." follows its last entry
  EXPECT_EQ(pages[2].front(), "Scruple");
  EXPECT_EQ(pages[2].back(), "Yard ■");
  // Every other name exactly as the catalogue spells it, in catalogue order.
  std::vector<std::string> listed;
  for (const auto& page : pages) listed.insert(listed.end(), page.begin(), page.end());
  ASSERT_EQ(listed.size(), defaultCatalogue().units.size());
  for (std::size_t i = 0; i < listed.size(); ++i) {
    std::string name = toUtf8(defaultCatalogue().units[i].name);
    if (name == "Gunter'sChain") name += " ...";
    if (name == "Rood") name += " ...";
    if (name == "Yard") name += " ■";
    EXPECT_EQ(listed[i], name) << i;
  }
  // Every page fits the screen above its prompt.
  for (int end : ends) EXPECT_LE(end, 24);
}

TEST(AbbreviationPages, ItemsInOrderEachStartingInAZone) {
  for (int page = 1; page <= 3; ++page) {
    TestConsole t;
    t.console.print("old text");
    showAbbreviationPage(t.console, page);
    EXPECT_EQ(t.row(1), "") << page;
    // Walk the screen from row 2: each item follows the previous one, after
    // blanks only, and starts in column 1, 15, 29, 43, 57 or 71.
    int row = 2, col = 1;
    auto at = [&](int r, int c) { return static_cast<char>(t.screen.cell(r, c).ch); };
    for (std::string_view item : abbreviationItems(page)) {
      while (row <= 24 && at(row, col) == ' ') {
        if (++col > kColumns) col = 1, ++row;
      }
      ASSERT_LE(row, 24) << "page " << page << ": " << toUtf8(item);
      EXPECT_EQ((col - 1) % 14, 0) << "page " << page << ": " << toUtf8(item) << " in column " << col;
      for (char ch : item) {
        ASSERT_LE(col, kColumns) << "page " << page << ": " << toUtf8(item) << " runs off its row";
        EXPECT_EQ(at(row, col), ch) << "page " << page << ": " << toUtf8(item);
        ++col;
      }
      if (col > kColumns) col = 1, ++row;
    }
    // Below the list only blank lines, and the cursor on the row for the prompt.
    for (int r = row + 1; r < t.screen.cursor.row; ++r) EXPECT_EQ(t.row(r), "") << "page " << page;
    EXPECT_LE(t.screen.cursor.row, 24) << page;
    EXPECT_EQ(t.screen.cursor.column, 1) << page;
  }
  EXPECT_EQ(abbreviationItems(1).size(), 74u);
  EXPECT_EQ(abbreviationItems(2).size(), 74u);
  EXPECT_EQ(abbreviationItems(3).size(), 72u);
  EXPECT_EQ(toUtf8(abbreviationItems(3).back()), "YrTrop ■");
}

// An item that ends in column 80 sends the next one to column 15 of the
// next row, not to column 1: the rows after it reflow.
TEST(AbbreviationPages, AnItemEndingInColumn80IsFollowedByTheSecondZone) {
  struct Case {
    int page;
    int row;  // the list's last row
    std::string text;
    int promptRow;  // the cursor's row when the page is done
  };
  const Case cases[] = {
      {1, 15, "              CubicCentiM   CubicFeet     CubicFoot     CubicInch     CubicM", 18},
      {2, 16, "              MoGreg        Mol           MonthGreg", 19},
      {3, 16, "Yr (CalendarYear)           YrGreg        YrSid         YrTrop ■", 18},
  };
  for (const Case& c : cases) {
    TestConsole t;
    showAbbreviationPage(t.console, c.page);
    EXPECT_EQ(t.row(c.row), c.text) << "page " << c.page << "\n" << t.text();
    EXPECT_EQ(t.row(c.row + 1), "") << "page " << c.page;
    EXPECT_EQ(t.screen.cursor.row, c.promptRow) << "page " << c.page;
  }
}

TEST(AbbreviationPages, TheLastPageEndsWithItsLastItemAndOneBlankLine) {
  TestConsole t;
  showAbbreviationPage(t.console, 3);
  int last = t.screen.cursor.row - 2;
  EXPECT_TRUE(t.row(last).ends_with("YrTrop ■")) << t.row(last);
  EXPECT_EQ(t.row(last + 1), "");
}

TEST(PrefixPage, AsAWholeScreen) {
  TestConsole t;
  showPrefixPage(t.console, defaultCatalogue().prefixes);
  EXPECT_EQ(test::screenWithColours(t.screen),
            test::fixture("help/fixtures/prefix_page.txt", test::screenWithColours(t.screen)));
  EXPECT_EQ(t.row(1), "VALID METRIC PREFIXES, (Page 1 of 1)                        (Subject 3 of 5)");
}

TEST(PrefixPage, LongAndShortNamesAlternatelyEndingWithATheFullStop) {
  TestConsole t;
  showPrefixPage(t.console, defaultCatalogue().prefixes);
  int tableTop = 0;
  for (int row = 2; row <= 24 && tableTop == 0; ++row) {
    if (t.row(row).starts_with(" ═══")) tableTop = row;
  }
  ASSERT_GT(tableTop, 2);
  std::vector<std::string> entries = listEntries(t.screen, 2, tableTop - 1);
  ASSERT_EQ(entries.size(), 32u);
  for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
    EXPECT_EQ(entries[i], toUtf8(defaultCatalogue().prefixes[i].spelling) + ",") << i;
  }
  EXPECT_EQ(entries.front(), "Exa,");
  EXPECT_EQ(entries[1], "e,");
  EXPECT_EQ(entries.back(), "a.");
  for (int row = 2; row < tableTop; ++row) EXPECT_LE(lastUsedColumn(t.screen, row), 80);
  // The heads are the first letters in bright white.
  EXPECT_EQ(t.colours(2).substr(0, 4), "FEEE");
  // The comparison table: twenty lines below the list, then the prompt's row.
  EXPECT_EQ(t.row(tableTop + 1), " VALID METRIC PREFIXES & VALUE COMPARISONS.  SI  AMERICAN SYS. BRITISH SYS.");
  EXPECT_EQ(t.row(tableTop + 19), " ═════╧══════════════════════════════════════════╧════════════════════════╛");
  EXPECT_EQ(t.screen.cursor.row, tableTop + 20);
  EXPECT_LE(t.screen.cursor.row, 24);
}

}  // namespace
}  // namespace zx
