// The fixed help screens: the description, the illustrations, the SI
// definitions and the closing screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "help/help.h"
#include "help/help_pages.h"
#include "help/title_frame.h"
#include "support/test_support.h"

namespace zx {
namespace {

using test::TestConsole;

// The code-page-437 bytes of `count` cells of a row from `column` on.
Text cells(const Screen& s, int row, int column, int count) {
  // One cell gives one byte, so positions in the result match screen columns, which t.row() cannot
  // promise: its UTF-8 takes several bytes for a frame character.
  Text out;
  for (int k = 0; k < count; ++k) out += static_cast<char>(s.cell(row, column + k).ch);
  return out;
}

TEST(Description, AsAWholeScreenWithItsPrompt) {
  TestConsole t;
  // Text already on the screen makes a missing clear show up in the whole-screen comparison.
  t.console.write("left over from before");
  showDescriptionPage(t.console);
  EXPECT_EQ(test::screenWithColours(t.screen),
            test::fixture("help/fixtures/description.txt", test::screenWithColours(t.screen)));
  // 23 lines, then the prompt on row 24 with the cursor standing after it.
  EXPECT_EQ(t.row(23), "");
  EXPECT_EQ(t.row(24), "PRESS ENTER FOR `VALID UNITS (A - G)', or ANY OTHER KEY TO RESUME PROGRAM.");
  EXPECT_EQ(t.screen.cursor.row, 24);
  // The prompt fills columns 1 to 74, so the cursor stops at 75; a line end after the prompt would
  // fail here.
  EXPECT_EQ(t.screen.cursor.column, 75);
}

TEST(Description, TheLinesItQuotesAndTheProseAroundThem) {
  TestConsole t;
  showDescriptionPage(t.console);
  const std::pair<int, const char*> quoted[] = {
      {1, "DESCRIPTION OF PROGRAM, Page 1 of 1:-                          (Subject 1 of 5)"},
      {2, " This program converts numbers between unit systems such as English ◄═► Metric,"},
      {5, " Distance  ║  Mass  ║  Time  ║  Angle  ║  SolidAngle  ║  Quantity  ║  Currency."},
      {14, " If the input given is  `? <UNITs>', the dimensionality of <UNITs> will result."},
      {15, " If  `<number> SPACE <UNITs>' is input, the question `CONVERT TO?' will follow."},
  };
  for (auto [row, line] : quoted) EXPECT_EQ(t.row(row), line) << "row " << row;
  // Every prose line begins with exactly one blank.
  for (int row = 2; row <= 22; ++row) {
    // Together the two checks also rule out an empty row or a deeper indent. Row 1 is the heading
    // and row 23 the empty line before the prompt, so the loop leaves both out.
    EXPECT_EQ(t.screen.cell(row, 1).ch, ' ') << "row " << row;
    EXPECT_NE(t.screen.cell(row, 2).ch, ' ') << "row " << row;
  }
  // The whole page is in the normal colours.
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(t.colours(row), std::string(80, 'E')) << "row " << row;
}

TEST(ClosingScreen, AsAWholeScreen) {
  TestConsole t;
  t.console.print("something the screen showed before");
  showClosingScreen(t.console);
  EXPECT_EQ(test::screenWithColours(t.screen),
            test::fixture("help/fixtures/closing_screen.txt", test::screenWithColours(t.screen)));
  // Its frame is the title screen's, closed at both sides on every row.
  for (int row = 1; row <= 5; ++row) EXPECT_EQ(t.row(row), test::rstrip(toUtf8(titleFrameLines()[row - 1])));
  EXPECT_EQ(t.row(4), "║" + std::string(78, ' ') + "║");
  EXPECT_EQ(t.row(7), "  Any financial contribution will be gratefully appreciatted, however:-");
  EXPECT_EQ(t.row(9), std::string(35, ' ') + "DISCLAIMER");
  for (int row = 11; row <= 16; ++row) EXPECT_NE(t.row(row), "") << "disclaimer row " << row;
  // The frame takes rows 1 to 5 and the 14 closing lines rows 6 to 19, so the empty rows 17 to 19
  // are printed lines that push the cursor down to row 20.
  for (int row : {6, 8, 10, 17, 18, 19}) EXPECT_EQ(t.row(row), "") << "row " << row;
  // 19 lines: the cursor waits on row 20.
  EXPECT_EQ(t.screen.cursor.row, 20);
  EXPECT_EQ(t.screen.cursor.column, 1);
}

TEST(Illustrations, TwoSampleDialoguesDividedInColumn39) {
  TestConsole t;
  showIllustrationsPage(t.console);
  EXPECT_EQ(t.row(1), "ILLUSTRATIONS, Page 1 of 1:-                                   (Subject 4 OF 5)");
  EXPECT_EQ(t.row(8), "ⁿ=                          ≡≡≡≡            ≡≡≡≡");
  EXPECT_EQ(cells(t.screen, 10, 1, 80), Text(80, "═"_cp[0]));
  EXPECT_EQ(t.row(13), " ┌CONVERT WHAT? ┬─►                   ║ ├CONVERT WHAT? ┼─►");
  EXPECT_EQ(t.row(17), " ┌CONVERT WHAT? ┬─►                   ║ ┌CONVERT WHAT? ┬─►");
  EXPECT_EQ(cells(t.screen, 13, 2, 1), "\xDA");  // code page 437 characters, not look-alikes
  // 0x10 is a control code in ASCII but the right-pointing triangle on the PC's screen, so the raw
  // cell bytes are compared.
  EXPECT_EQ(cells(t.screen, 13, 17, 3), "\xC2\xC4\x10");
  // The right dialogue stands 39 columns after the left one: the corner in column 2 has its
  // counterpart in 41, the tee in column 17 has its own in 56.
  EXPECT_EQ(cells(t.screen, 13, 41, 1), "\xC3");
  EXPECT_EQ(cells(t.screen, 13, 56, 3), "\xC5\xC4\x10");
  // The divider must keep its column whatever text stands to its left; on row 16 it meets the
  // horizontal rule, hence the crossing character.
  for (int row = 13; row <= 21; ++row) {
    EXPECT_EQ(cells(t.screen, row, 39, 1), row == 16 ? "╫"_cp : "║"_cp) << "row " << row;
  }
  EXPECT_EQ(cells(t.screen, 16, 1, 80), Text(38, "─"_cp[0]) + Text("╫"_cp) + Text(41, "─"_cp[0]));
  EXPECT_EQ(t.row(21), "   RESULT x = 2,344.577 777 777 78 ...║   RESULT x = 21,162.166 236 739 4 ...");
  // 21 lines; the ring adds its empty line and prompt below.
  EXPECT_EQ(t.screen.cursor.row, 22);
}

TEST(Definitions, PageTagsAndLineCounts) {
  // The line count includes the empty line at the end: page 1 prints 23 lines, so row 23 is empty
  // and the cursor waits on row 24.
  struct Case {
    int page;
    int lines;
    int tagRow;
    int tagColumn;
  };
  const Case cases[] = {{1, 23, 1, 73}, {2, 22, 1, 73}, {3, 22, 1, 73}, {4, 23, 1, 74}, {5, 22, 1, 76}};
  for (const Case& c : cases) {
    TestConsole t;
    showDefinitionsPage(t.console, c.page);
    std::string tag = "P" + std::to_string(c.page) + "/5";
    EXPECT_EQ(cells(t.screen, c.tagRow, c.tagColumn, 4), tag) << "page " << c.page;
    EXPECT_EQ(t.screen.cursor.row, c.lines + 1) << "page " << c.page;
    EXPECT_EQ(t.row(c.lines), "") << "page " << c.page << " ends with an empty line";
  }
}

TEST(Definitions, EachUnitHeadingWithItsDefinitionLines) {
  // Heading, then the number of definition lines under it, page by page.
  const std::vector<std::vector<std::pair<std::string, int>>> expected = {
      {{"metre│m", 3}, {"kilogram│kg", 2}, {"second│sec", 3}, {"ampere│amp", 5}},
      {{"kelvin│K", 3}, {"mole│mol", 5}, {"candela│cd", 4}, {"radian│rad", 2}},
      {{"steradian│sr", 4}, {"newton│n", 3}, {"pascal│pa", 2}, {"joule│j", 3}, {"watt│w", 2}},
      {{"hertz│hz", 1}, {"coulomb│C", 2}, {"volt│v", 3}, {"farad│F", 3}, {"henry│H", 3}, {"ohm│Ω", 4}},
      {{"siemens│S", 4},
       {"weber│Wb", 3},
       {"tesla│T", 1},
       {"lumen│lm", 2},
       {"lux│lx", 2},
       {"becquerel│Bq", 1},
       {"gray│Gy", 1}},
  };
  for (int page = 1; page <= 5; ++page) {
    // A heading starts in column 1 and holds a bar; its text up to the first blank opens an entry
    // with count 0. Later lines add to the last entry, so page 1's indented title, which comes
    // before any heading, is passed over.
    std::vector<std::pair<std::string, int>> found;
    for (std::string_view line : definitionLines(page)) {
      std::string text = toUtf8(line);
      std::size_t bar = text.find("│");
      if (!line.empty() && line[0] != ' ' && bar != std::string::npos) {
        std::size_t end = text.find(' ');
        found.emplace_back(text.substr(0, end), 0);
      } else if (!found.empty() && (line.starts_with(std::string(8, ' ')) && line.size() > 8 && line[8] != ' ')) {
        // Exactly eight blanks mark a counted line, and a deeper indent counts only under the
        // hertz. Five such lines after the ampere heading give it the count 5.
        ++found.back().second;
      } else if (!found.empty() && line.starts_with(std::string(11, ' ')) && found.back().first == "hertz│hz") {
        ++found.back().second;  // the hertz continues its first line with an indent of 11
      }
    }
    // Comparing whole lists also catches a heading that is missing, added or out of order.
    EXPECT_EQ(found, expected[page - 1]) << "page " << page;
  }
}

TEST(Definitions, TheDefinitionsOfTheirTime) {
  // A phrase may break across lines, so the lines are joined with a blank and runs of blanks are
  // then reduced to one. The predicate matches blanks only; plain std::unique would also shorten
  // doubled digits and turn cesium-133 into cesium-13.
  std::string all;
  for (int page = 1; page <= 5; ++page) {
    for (std::string_view line : definitionLines(page)) all += toUtf8(line) + " ";
  }
  // Read as running text: one blank wherever the lines left several.
  all.erase(std::unique(all.begin(), all.end(), [](char a, char b) { return a == ' ' && b == ' '; }), all.end());
  for (const char* fact :
       {"1,650,763.73 wavelengths", "krypton-86", "international prototype", "9,192,631,770 periods", "cesium-133",
        "1/273.16", "triple point of water", "0.012 kilogram", "carbon 12", "freezing platinum", "2 x 10^-7 newton"}) {
    EXPECT_NE(all.find(fact), std::string::npos) << fact;
  }
}

TEST(FixedScreens, EveryLineFitsARow) {
  const std::pair<const char*, std::span<const std::string_view>> tables[] = {
      {"description", descriptionLines()},   {"illustrations", illustrationLines()},
      {"definitions 1", definitionLines(1)}, {"definitions 2", definitionLines(2)},
      {"definitions 3", definitionLines(3)}, {"definitions 4", definitionLines(4)},
      {"definitions 5", definitionLines(5)}, {"closing screen", closingLines()},
  };
  for (auto [name, lines] : tables) {
    // The tables hold code page 437, one byte per cell, so size() is the width on the screen; the
    // UTF-8 form is only for the message.
    for (std::string_view line : lines) EXPECT_LE(line.size(), 80u) << name << ": " << toUtf8(line);
  }
  // The row checks above rest on these counts: 22 description lines, then the empty row 23 and the
  // prompt on 24; 21 illustration lines, then the cursor on 22.
  EXPECT_EQ(descriptionLines().size(), 22u);
  EXPECT_EQ(illustrationLines().size(), 21u);
  EXPECT_EQ(closingLines().size(), 14u);
}

}  // namespace
}  // namespace zx
