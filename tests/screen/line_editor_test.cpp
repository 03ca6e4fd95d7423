// The line editor: editing keys, the history walk and Tab completion, on
// the screen model through the scripted keyboard.
#include <gtest/gtest.h>

#include <algorithm>

#include "numbers/fault.h"
#include "screen/console.h"
#include "support/test_support.h"

namespace zx {
namespace {

using test::TestConsole;

// Words in a fixed order, the ones that begin with the start handed out.
class ListedWords : public WordSource {
 public:
  explicit ListedWords(std::vector<std::string_view> words) : words_(std::move(words)) {}
  void wordsBeginning(std::string_view start, std::vector<std::string_view>& words) const override {
    for (std::string_view w : words_) {
      if (startsWithIgnoringCase(w, start)) words.push_back(w);
    }
  }

 private:
  std::vector<std::string_view> words_;
};

const ListedWords kWords({"Milli", "mi", "Mile", "MilliBar", "Minute", "UsGallon", "Metre"});

// Lines entered earlier, oldest first; the second "2 m" is a repeat.
LineHistory earlierLines() {
  LineHistory h;
  for (const char* line : {"5 feet", "2 m", "2 m", "3 in"}) h.add(line);
  return h;
}

struct Case {
  const char* name;
  std::string keys;  // typed from (row, column), Enter not included
  int row, column;
  std::string line;  // the line as shown and as Enter gives it
  int cursorRow, cursorColumn;
};

const std::string k255(255, '7');

// clang-format off
const Case kCases[] = {
    {"insert in the middle", "abc<Left><Left>X", 2, 1, "aXbc", 2, 3},
    {"Home then type", "abc<Home>X", 2, 1, "Xabc", 2, 2},
    {"End after Home", "abc<Home><End>d", 2, 1, "abcd", 2, 5},
    {"Ctrl-A and Ctrl-E", "abc\x01X\x05Y", 2, 1, "XabcY", 2, 6},
    {"Ctrl-B and Ctrl-F", "abc\x02\x02\x06X", 2, 1, "abXc", 2, 4},
    {"Left at the start and Right at the end stay", "<Left>a<Right><Right>b", 2, 1, "ab", 2, 3},
    {"Backspace in the middle", "abcd<Left><Left><BS>", 2, 1, "acd", 2, 2},
    {"Backspace at the start", "ab<Home><BS>", 2, 1, "ab", 2, 1},
    {"Delete under the cursor", "abcd<Left><Left><Del>", 2, 1, "abd", 2, 3},
    {"Delete at the end", "abcd<Del>", 2, 1, "abcd", 2, 5},
    {"Ctrl-D under the cursor", "abcd<Home>\x04", 2, 1, "bcd", 2, 1},
    {"Ctrl-U before the cursor", "abc def<Left><Left><Left>\x15", 2, 1, "def", 2, 1},
    {"Ctrl-K from the cursor", "abc def<Left><Left><Left>\x0B", 2, 1, "abc ", 2, 5},
    {"Ctrl-W the word before", "62 miles per hour\x17", 2, 1, "62 miles per ", 2, 14},
    {"Ctrl-W with blanks before the cursor", "62 miles per  \x17", 2, 1, "62 miles ", 2, 10},
    {"Ctrl-W inside a word", "ab cd<Left>\x17", 2, 1, "ab d", 2, 4},
    {"Esc with the cursor in the middle", "abc<Left>X<Esc>y", 2, 1, "y", 2, 2},
    {"at its limit a line takes no insert", k255 + "<Home>X", 2, 1, k255, 2, 1},
    {"at its limit a deletion makes room", k255 + "<Home><Del>X", 2, 1, "X" + k255.substr(1), 2, 2},
    // A line wrapped past column 80, edited on its first row.
    {"wrapped: insert on the first row", "abcdefghijklmnopqrst<Home><Right>X", 5, 71, "aXbcdefghijklmnopqrst", 5, 73},
    {"wrapped: delete on the first row", "abcdefghijklmnopqrst<Home><Del>", 5, 71, "bcdefghijklmnopqrst", 5, 71},
    {"wrapped: Ctrl-K on the first row", "abcdefghijklmnopqrst<Home><Right>\x0B", 5, 71, "a", 5, 72},
    {"wrapped on the bottom row, which scrolled", "0123456789<Home>X", 24, 71, "X0123456789", 23, 72},
    {"an insert that wraps on the bottom row scrolls", "abcde<Home>X", 24, 75, "Xabcde", 23, 76},
    // The history: "3 in", "2 m", "5 feet", newest first.
    {"Up the newest", "<Up>", 2, 1, "3 in", 2, 5},
    {"Up Up", "<Up><Up>", 2, 1, "2 m", 2, 4},
    {"a repeated line is there once", "<Up><Up><Up>", 2, 1, "5 feet", 2, 7},
    {"Up past the oldest stays", "<Up><Up><Up><Up>", 2, 1, "5 feet", 2, 7},
    {"Down past the newest gives back the line typed", "typed<Up><Up><Down><Down>", 2, 1, "typed", 2, 6},
    {"Down at the line typed stays", "ab<Down>", 2, 1, "ab", 2, 3},
    {"Ctrl-P and Ctrl-N", "\x10\x10\x0E", 2, 1, "3 in", 2, 5},
    {"a recalled line edited", "<Up><Home><Del>4", 2, 1, "4 in", 2, 2},
    {"a shorter recalled line blanks the rest", "12345678<Up>", 2, 1, "3 in", 2, 5},
    // Tab: "Milli", "mi", "Mile", "MilliBar", "Minute", "UsGallon", "Metre".
    {"Tab with one word", "5 usg<Tab>", 2, 1, "5 UsGallon", 2, 11},
    {"Tab to the common beginning", "5 mill<Tab>", 2, 1, "5 Milli", 2, 8},
    {"a second Tab steps through the words", "5 mill<Tab><Tab><Tab>", 2, 1, "5 MilliBar", 2, 11},
    {"and round again after the last", "5 mill<Tab><Tab><Tab><Tab>", 2, 1, "5 Milli", 2, 8},
    {"a common beginning no longer than the word", "5 mi<Tab>", 2, 1, "5 mi", 2, 5},
    {"then Tab steps from the first", "5 mi<Tab><Tab><Tab>", 2, 1, "5 mi", 2, 5},
    {"Tab steps in their order", "5 mi<Tab><Tab><Tab><Tab>", 2, 1, "5 Mile", 2, 7},
    {"another key ends the steps", "5 mi<Tab><Left><Right><Tab>", 2, 1, "5 mi", 2, 5},
    {"Tab with no word", "5 xyz<Tab>", 2, 1, "5 xyz", 2, 6},
    {"Tab after a blank", "5 <Tab>", 2, 1, "5 ", 2, 3},
    {"Tab on a power", "5 mi^2<Tab>", 2, 1, "5 mi^2", 2, 7},
    {"Tab in the middle of the line", "5 us per h<Home><Right><Right><Right><Right><Tab>", 2, 1, "5 UsGallon per h", 2, 11},
};
// clang-format on

std::string shownLine(const TestConsole& t, int row, int column) {
  std::string cells;
  for (int r = row; r <= kTextRows; ++r) cells += t.fullRow(r);
  return test::rstrip(std::string_view(cells).substr(static_cast<std::size_t>(column - 1)));
}

TEST(LineEditor, KeysGiveTheLineAndTheCursor) {
  for (const Case& c : kCases) {
    LineHistory history = earlierLines();
    const LineAids aids{&history, &kWords};
    TestConsole before(c.keys);
    before.console.locate(c.row, c.column);
    EXPECT_THROW(before.console.readLine("", aids), RunEnded);
    // The line begins as many rows higher as the text area has scrolled.
    const int shownRow = c.row - static_cast<int>(before.screen.scrollCount());
    EXPECT_EQ(shownLine(before, shownRow, c.column), test::rstrip(c.line)) << c.name;
    EXPECT_EQ(before.console.cursorRow(), c.cursorRow) << c.name;
    EXPECT_EQ(before.console.cursorColumn(), c.cursorColumn) << c.name;

    TestConsole entered(c.keys + "<Enter>");
    entered.console.locate(c.row, c.column);
    EXPECT_EQ(entered.console.readLine("", aids), c.line) << c.name;
  }
}

TEST(LineEditor, EnterWithTheCursorInsideMovesBelowTheWholeLine) {
  // From column 71, eleven characters end on the next row; with the cursor
  // back on the first row, Enter still leaves it below the line.
  TestConsole t("0123456789a<Home><Enter>012345678<Home>X<Enter>");
  t.console.locate(5, 71);
  EXPECT_EQ(t.console.readLine(""), "0123456789a");
  EXPECT_EQ(t.console.cursorRow(), 7);
  EXPECT_EQ(t.console.cursorColumn(), 1);
  // A line edited to end in column 80 adds no line end of its own.
  t.console.locate(8, 71);
  EXPECT_EQ(t.console.readLine(""), "X012345678");
  EXPECT_EQ(t.console.cursorRow(), 9);
  EXPECT_EQ(t.console.cursorColumn(), 1);
}

TEST(LineEditor, EnteredLinesGoIntoTheHistory) {
  LineHistory history;
  TestConsole t("1 m<Enter><Enter>1 m<Enter>2 m<Enter><Up><Up><Enter>");
  for (int i = 0; i < 4; ++i) t.console.readLine("", {&history, nullptr});
  // The empty line and the repeated "1 m" are not kept.
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history.line(0), "2 m");
  EXPECT_EQ(history.line(1), "1 m");
  EXPECT_EQ(t.console.readLine("", {&history, nullptr}), "1 m");
  EXPECT_EQ(history.line(0), "1 m");

  LineHistory full;
  for (int i = 0; i < 150; ++i) full.add(std::to_string(i));
  ASSERT_EQ(full.size(), LineHistory::kMaxLines);
  EXPECT_EQ(full.line(0), "149");
  EXPECT_EQ(full.line(LineHistory::kMaxLines - 1), "50");
  full.add("149");  // the newest again, after the oldest lines made room: kept once
  full.add("a line longer than the room of a short text");
  EXPECT_EQ(full.line(0), "a line longer than the room of a short text");
  EXPECT_EQ(full.line(1), "149");
  EXPECT_EQ(full.line(LineHistory::kMaxLines - 1), "51");
}

// Keys as a terminal hands them out to the line editor: runs of typed
// characters, each with the Enter that came after it or without, then the
// scripted keys.
class TypedRuns : public ScriptedKeyboard {
 public:
  struct Run {
    std::string characters;
    bool enter;
  };
  TypedRuns(std::vector<Run> runs, std::string_view script) : ScriptedKeyboard(parseScript(script)), runs_(std::move(runs)) {}

  TypedRun waitTyped(const Screen&, char* out, std::size_t room) override {
    if (next_ == runs_.size()) return {};
    const Run& run = runs_[next_++];
    EXPECT_LE(run.characters.size(), room);
    std::copy(run.characters.begin(), run.characters.end(), out);
    return {run.characters.size(), run.enter};
  }

 private:
  std::vector<Run> runs_;
  std::size_t next_ = 0;
};

TEST(LineEditor, TypedCharactersAndTheirEnterGiveWhatTheKeysGive) {
  struct TypedCase {
    const char* name;
    std::vector<TypedRuns::Run> runs;
    std::string after;  // keys after the runs
    std::string keys;   // the same keys one at a time
    int column;         // where the line begins
  };
  const std::string seventy(70, 'x');
  const TypedCase cases[] = {
      {"a line and its Enter", {{"62 miles per hour", true}}, "", "62 miles per hour<Enter>", 1},
      {"in two runs", {{"5 fe", false}, {"et", true}}, "", "5 feet<Enter>", 10},
      {"an Enter alone", {{"", true}}, "", "<Enter>", 10},
      {"the Enter after an edit", {{"abd", false}}, "<Left>c<Enter>", "abd<Left>c<Enter>", 1},
      {"a line that ends in column 80", {{seventy, true}}, "", seventy + "<Enter>", 11},
      {"a line over two rows", {{seventy + "yyyyyyyyyyyy", true}}, "", seventy + "yyyyyyyyyyyy<Enter>", 11},
  };
  for (const TypedCase& c : cases) {
    LineHistory typedHistory, keyHistory;
    Screen typedScreen, keyScreen;
    TypedRuns typed(c.runs, c.after);
    ScriptedKeyboard keys = ScriptedKeyboard::fromScript(c.keys);
    Console typedConsole(typedScreen, typed), keyConsole(keyScreen, keys);
    for (Console* console : {&typedConsole, &keyConsole}) {
      console->locate(3, 1);
      console->write("prompt");
      console->locate(3, c.column);
    }
    const Text line = typedConsole.readLine("", {&typedHistory, nullptr});
    EXPECT_EQ(line, keyConsole.readLine("", {&keyHistory, nullptr})) << c.name;
    EXPECT_EQ(typedScreen.text(), keyScreen.text()) << c.name;
    EXPECT_EQ(typedScreen.cursor, keyScreen.cursor) << c.name;
    EXPECT_EQ(typedHistory.size(), keyHistory.size()) << c.name;
    EXPECT_EQ(typed.remaining(), 0u) << c.name << ": every key taken";
  }
}

TEST(LineEditor, AFieldIsEditedLikeALine) {
  TestConsole t("1.5<Home>2<Del><Enter>");
  EXPECT_EQ(t.console.readField("Rate ="), "2.5");
  EXPECT_EQ(t.row(1), "Rate =2.5");
}

}  // namespace
}  // namespace zx
