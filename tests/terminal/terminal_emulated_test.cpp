// What a terminal makes of the backend's bytes: its output fed to a terminal
// emulator (libvterm) must show the model, cell for cell (character,
// colours, blink and bold) with the cursor in its place, after every update
// of long seeded random runs of prints, scrolls, clears, help pages and
// resizes, and the closing screen once the terminal is closed; for terminal
// types of 16 or more and of 8 colours, with and without bce and an
// alternate screen. And the exact bytes of a scroll.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "screen/console.h"
#include "terminal/terminal.h"
#include "terminal/terminal_support.h"
#include "help/help.h"
#include "help/help_pages.h"
#include "support/test_support.h"

namespace zx {
namespace {

constexpr std::array<int, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

// A terminal emulator of rows x columns; bytes go in, cells come out.
class Emulator {
 public:
  Emulator(int rows, int columns) : vt_(vterm_new(rows, columns)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.settermprop = &Emulator::onProperty;
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
  }
  ~Emulator() { vterm_free(vt_); }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  void feed(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
  void resize(int rows, int columns) { vterm_set_size(vt_, rows, columns); }

  VTermScreenCell cell(int row, int column) const {  // from 0
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &c);
    return c;
  }
  VTermPos cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
  }
  bool cursorVisible = true;
  int cursorShape = VTERM_PROP_CURSORSHAPE_BLOCK;
  bool altScreen = false;

 private:
  static int onProperty(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<Emulator*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible = value->boolean != 0;
    if (prop == VTERM_PROP_CURSORSHAPE) self->cursorShape = value->number;
    if (prop == VTERM_PROP_ALTSCREEN) self->altScreen = value->boolean != 0;
    return 1;
  }

  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
};

bool indexed(const VTermColor& c, int index) { return VTERM_COLOR_IS_INDEXED(&c) && c.indexed.idx == index; }

// What the emulator shows for a character written in the line-drawing set
// by its VT100 letter.
char32_t lineDrawn(char letter) {
  switch (letter) {
    case 'q': return U'\u2500';
    case 'x': return U'\u2502';
    case 'l': return U'\u250C';
    case 'k': return U'\u2510';
    case 'm': return U'\u2514';
    case 'j': return U'\u2518';
    case 't': return U'\u251C';
    case 'u': return U'\u2524';
    case 'w': return U'\u252C';
    case 'v': return U'\u2534';
    case 'n': return U'\u253C';
    default: return 0;
  }
}

// What a terminal that takes ASCII and line drawing shows for each
// code-page-437 character.
const std::array<char32_t, 256>& asciiLooks() {
  static const std::array<char32_t, 256> looks = [] {
    std::array<char32_t, 256> t{};
    for (int i = 0; i < 256; ++i) {
      const char letter = lineDrawingLetter(static_cast<unsigned char>(i));
      t[static_cast<std::size_t>(i)] =
          letter != 0 ? lineDrawn(letter) : static_cast<char32_t>(kAsciiStandIn[static_cast<std::size_t>(i)]);
    }
    return t;
  }();
  return looks;
}

// Where rows 1 to `rows` of the emulator differ from the model, or "". The
// characters should look as `looks` says (their Unicode look by default);
// on a terminal that sets cursor shapes (`shapes`) a visible cursor has the
// model's: an underline from scan line 5 down, otherwise a block.
std::string difference(const Screen& s, const Emulator& e, bool sixteen, int rows = kRows,
                       const std::array<char32_t, 256>& looks = kCp437ToUnicode, bool shapes = false) {
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      const Cell& want = s.cell(r, c);
      const VTermScreenCell got = e.cell(r - 1, c - 1);
      const char32_t ch = looks[want.ch];
      const char32_t shown = got.chars[0] == 0 ? U' ' : got.chars[0];
      const int fg = want.fg & 15;
      const bool blank = ch == U' ';
      std::string what;
      if (shown != ch) {
        what = "character U+" + std::to_string(static_cast<unsigned>(shown)) + " instead of U+" +
               std::to_string(static_cast<unsigned>(ch));
      } else if (!indexed(got.bg, kAnsi[want.bg & 7])) {
        what = "background";
      } else if (got.attrs.reverse) {
        what = "reversed";
      } else if (!blank && !indexed(got.fg, kAnsi[fg & 7] + (sixteen ? (fg & 8) : 0))) {
        what = "foreground";
      } else if (!blank && (got.attrs.bold != 0) != (!sixteen && (fg & 8))) {
        what = "bold";
      } else if (!blank && (got.attrs.blink != 0) != (want.fg >= 16)) {
        what = "blink";
      }
      if (!what.empty()) {
        return what + " at row " + std::to_string(r) + " column " + std::to_string(c) + "; model row: " + s.rowText(r);
      }
    }
  }
  if (s.cursor.visible != e.cursorVisible) return "cursor visibility";
  if (s.cursor.visible) {
    VTermPos pos = e.cursor();
    if (pos.row != s.cursor.row - 1 || pos.col != s.cursor.column - 1) {
      return "cursor at " + std::to_string(pos.row + 1) + "," + std::to_string(pos.col + 1) + " instead of " +
             std::to_string(s.cursor.row) + "," + std::to_string(s.cursor.column);
    }
    const int shape = s.cursor.startLine >= 5 ? VTERM_PROP_CURSORSHAPE_UNDERLINE : VTERM_PROP_CURSORSHAPE_BLOCK;
    if (shapes && e.cursorShape != shape) return "cursor shape " + std::to_string(e.cursorShape);
  }
  return "";
}

// A backend of the given type writing to a scratch file, and the emulator
// the file's new bytes are fed to.
struct EmulatedTerminal {
  std::FILE* out = std::tmpfile();
  std::FILE* in = std::fopen("/dev/null", "r");
  std::unique_ptr<Terminal> terminal;
  Emulator emulator{kRows, kColumns};
  std::size_t fed = 0;

  explicit EmulatedTerminal(const char* type, bool utf8 = true) {
    TerminalSetup setup = test::fixedTerminalSetup(out, in, type);
    setup.charset.utf8 = utf8;
    terminal = std::make_unique<Terminal>(setup);
  }
  ~EmulatedTerminal() {
    terminal.reset();
    std::fclose(in);
    std::fclose(out);
  }
  // The bytes written since the last call, fed to the emulator.
  std::string sent() {
    struct stat st {};
    fstat(fileno(out), &st);
    std::string fresh(static_cast<std::size_t>(st.st_size) - fed, '\0');
    EXPECT_EQ(::pread(fileno(out), fresh.data(), fresh.size(), static_cast<off_t>(fed)), ssize_t(fresh.size()));
    fed = static_cast<std::size_t>(st.st_size);
    emulator.feed(fresh);
    return fresh;
  }
  std::string present(const Screen& s) {
    terminal->present(s);
    return sent();
  }
  void resize(int rows, int columns) {
    terminal->resize(rows, columns);
    emulator.resize(rows, columns);
  }
};

// A random line of code-page-437 characters: letters, digits, blanks, box
// drawing, and the characters that show as blanks.
Text randomText(std::mt19937& rng, int length) {
  static constexpr std::string_view kPool = "abcXYZ019 .,;=?()*/#";
  static constexpr std::string_view kBoxes = "╔═╗║╚╝┌┐└┘│─◄■±µ°"_cp;
  const Text boxes = Text(kBoxes) + '\0' + static_cast<char>(255);
  Text t;
  for (int i = 0; i < length; ++i) {
    if (rng() % 5 == 0) {
      t += boxes[rng() % boxes.size()];
    } else {
      t += kPool[rng() % kPool.size()];
    }
  }
  return t;
}

// One random change of the model through the console; a few of them make
// up an update.
void randomChange(std::mt19937& rng, Console& c, const UnitCatalogue& catalogue) {
  const int pick = static_cast<int>(rng() % 100);
  if (pick < 40) {
    static constexpr std::array kEndings = {Ending::NewLine, Ending::None, Ending::NextZone};
    c.print(randomText(rng, static_cast<int>(rng() % 90)), kEndings[rng() % 3]);
  } else if (pick < 52) {
    // Mostly the program's own colours, sometimes any.
    static constexpr std::array<std::pair<int, int>, 5> kUsual = {std::pair{14, 1}, std::pair{15, 1}, std::pair{1, 11},
                                                                  std::pair{30, 1}, std::pair{31, 1}};
    if (rng() % 3 != 0) {
      auto [fg, bg] = kUsual[rng() % kUsual.size()];
      c.setColour(fg, bg);
    } else {
      c.setColour(static_cast<int>(rng() % 32), static_cast<int>(rng() % 16));
    }
  } else if (pick < 64) {
    const int row = 1 + static_cast<int>(rng() % kRows);
    const int column = 1 + static_cast<int>(rng() % kColumns);
    const bool visible = rng() % 4 != 0;
    const int start = rng() % 2 ? 0 : 6;
    c.locate(row, column, visible, start, 7);
  } else if (pick < 78) {
    // Lines from the bottom of the text area: a scroll of several rows.
    c.locate(kTextRows, 1);
    const int lines = 1 + static_cast<int>(rng() % 8);
    for (int i = 0; i < lines; ++i) c.print(randomText(rng, static_cast<int>(rng() % 80)));
  } else if (pick < 82) {
    c.clearScreen();
  } else if (pick < 86) {
    c.clearTextArea();
  } else {
    switch (rng() % 7) {
      case 0: showDescriptionPage(c); break;
      case 1: showIllustrationsPage(c); break;
      case 2: showDefinitionsPage(c, 1 + static_cast<int>(rng() % 5)); break;
      case 3: showAbbreviationPage(c, 1 + static_cast<int>(rng() % 3)); break;
      case 4: showPrefixPage(c, catalogue.prefixes); break;
      case 5: showClosingScreen(c); break;
      default: {
        // A status bar on row 25.
        c.setColour(1, 11);
        c.locate(25, 1);
        c.write(randomText(rng, 79));
        c.setColour(14, 1);
        c.locate(1 + static_cast<int>(rng() % kTextRows), 1);
      }
    }
  }
}

class EmulatedRun : public ::testing::TestWithParam<const char*> {};

// Seeded random runs on a terminal of `type`, in UTF-8 or in ASCII and line
// drawing.
void randomRuns(const char* type, bool utf8) {
  const TerminalCaps caps = TerminalCaps::load(type);
  const bool sixteen = caps.colours >= 16;
  const std::array<char32_t, 256>& looks = utf8 ? kCp437ToUnicode : asciiLooks();
  const UnitCatalogue& catalogue = test::defaultCatalogue();
  for (unsigned seed : {1u, 2u, 3u}) {
    std::mt19937 rng(seed);
    EmulatedTerminal t(type, utf8);
    ASSERT_EQ(t.terminal->sixteenColours(), sixteen);
    test::TestConsole tc;
    Console& c = tc.console;
    int rows = kRows, columns = kColumns;
    for (int update = 0; update < 600; ++update) {
      const int changes = 1 + static_cast<int>(rng() % 4);
      for (int i = 0; i < changes; ++i) randomChange(rng, c, catalogue);
      if (rng() % 40 == 0) {
        // A resize: larger, too small, or back to 80x25.
        static constexpr std::array<std::pair<int, int>, 4> kSizes = {std::pair{kRows, kColumns}, std::pair{30, 100},
                                                                      std::pair{20, 70}, std::pair{kRows, 79}};
        std::tie(rows, columns) = kSizes[rng() % kSizes.size()];
        t.resize(rows, columns);
      }
      const std::size_t writesBefore = t.terminal->writeCount();
      const std::string bytes = t.present(tc.screen);
      ASSERT_LE(t.terminal->writeCount(), writesBefore + 1) << "an update is one write";
      if (!utf8) {
        ASSERT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char ch) { return (ch & 0x80) == 0; }))
            << "a byte above 127, seed " << seed << " update " << update;
      }
      if (rows >= kRows && columns >= kColumns) {
        ASSERT_EQ(difference(tc.screen, t.emulator, sixteen, kRows, looks, !caps.cursorShape[0].empty()), "")
            << "seed " << seed << " update " << update;
      } else {
        std::string first;
        for (int col = 0; col < 27; ++col) first += static_cast<char>(t.emulator.cell(0, col).chars[0]);
        ASSERT_EQ(first, "Zephalux needs a terminal o") << "seed " << seed << " update " << update;
        ASSERT_FALSE(t.emulator.cursorVisible);
      }
    }
    // The end: the closing screen, the terminal put back, and the closing
    // screen written again on the normal screen (the terminal's line
    // discipline turns each line feed into a carriage return and a line feed).
    if (rows != kRows || columns != kColumns) t.resize(kRows, kColumns);
    c.setColour(14, 1);
    showClosingScreen(c);
    t.present(tc.screen);
    ASSERT_EQ(difference(tc.screen, t.emulator, sixteen, kRows, looks), "");
    t.terminal->close();
    t.sent();
    // Without an alternate screen the grid is still on the terminal: the
    // closing screen clears it first and stands from the top row all the
    // same.
    EXPECT_FALSE(t.emulator.altScreen);
    EXPECT_TRUE(t.emulator.cursorVisible);
    std::string closing;
    for (char ch : t.terminal->closingScreen(tc.screen)) {
      closing += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    }
    if (!utf8) {
      EXPECT_TRUE(std::all_of(closing.begin(), closing.end(), [](char ch) { return (ch & 0x80) == 0; }));
    }
    t.emulator.feed(closing);
    // Its 19 rows in their colours, and what the shell writes next below
    // them: the cursor visible at the start of row 20.
    Screen closingScreen = tc.screen;
    closingScreen.cursor = Cursor{20, 1};
    EXPECT_EQ(difference(closingScreen, t.emulator, sixteen, 19, looks), "") << "seed " << seed;
  }
}

TEST_P(EmulatedRun, EveryUpdateShowsTheModel) { randomRuns(GetParam(), true); }

TEST_P(EmulatedRun, EveryUpdateInAsciiAndLineDrawingShowsTheModel) { randomRuns(GetParam(), false); }

// 256 and 8 colours with bce; 256 colours without bce, ech and cursor
// shapes (tmux's own type); 8 colours without an alternate screen; a type
// terminfo does not know, drawn with the built-in ANSI description.
INSTANTIATE_TEST_SUITE_P(Types, EmulatedRun,
                         ::testing::Values("xterm-256color", "xterm", "tmux-256color", "linux", "no-such-terminal"));

// Every code-page-437 character on a terminal that takes ASCII only: the box
// and line characters in the terminal's line-drawing set (its own way of
// switching to it, SO and SI with a G1 set on the VT100 and the Linux
// console), all others their stand-ins, and no byte above 127.
TEST(EmulatedTerminal, AsciiTerminalsDrawLinesInTheLineDrawingSetAndStandInsForTheRest) {
  for (const char* type : {"xterm-256color", "vt100", "linux"}) {
    EmulatedTerminal t(type, false);
    test::TestConsole tc;
    Console& c = tc.console;
    c.setColour(7, 0);
    c.clearScreen();
    for (int ch = 0; ch < 256; ++ch) c.screen().cell(2 + ch / 64, 1 + ch % 64).ch = static_cast<unsigned char>(ch);
    const std::string bytes = t.present(tc.screen);
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char ch) { return (ch & 0x80) == 0; })) << type;
    for (int ch = 0; ch < 256; ++ch) {
      const VTermScreenCell got = t.emulator.cell(1 + ch / 64, ch % 64);
      const char32_t shown = got.chars[0] == 0 ? U' ' : got.chars[0];
      EXPECT_EQ(shown, asciiLooks()[static_cast<std::size_t>(ch)]) << type << ": character " << ch;
    }
    // Line drawing is off again for what follows the program.
    t.terminal->close();
    t.sent();
    t.emulator.feed("q");
    EXPECT_EQ(t.emulator.cell(t.emulator.cursor().row, t.emulator.cursor().col - 1).chars[0], U'q') << type;
  }
}

// A screen of numbered lines on rows 1 to 24 and a status bar.
void numberedScreen(Console& c) {
  c.setColour(14, 1);
  c.clearScreen();
  for (int r = 1; r <= kTextRows; ++r)
    c.print("line " + std::to_string(r), r < kTextRows ? Ending::NewLine : Ending::None);
  c.setColour(1, 11);
  c.locate(25, 1);
  c.write("status");
  c.setColour(14, 1);
  c.locate(kTextRows, 8);
}

TEST(EmulatedTerminal, ScrollIsSentAsAScrollAndTheNewRows) {
  EmulatedTerminal t("xterm-256color");
  test::TestConsole tc;
  Console& c = tc.console;
  numberedScreen(c);
  EXPECT_TRUE(t.present(tc.screen).starts_with("\x1b[?1049h\x1b[22;0;0t\x1b[1;25r"))
      << "the alternate screen, scrolling as a whole";
  c.print("");
  c.print("fresh");
  c.write("more");
  const std::size_t writes = t.terminal->writeCount();
  std::string bytes = t.present(tc.screen);
  EXPECT_EQ(t.terminal->writeCount(), writes + 1);
  // The scroll region set to rows 1 to 24 and scrolled by two line feeds
  // at its bottom row, in yellow on blue (the background for the rows that
  // come in, the colour of what follows, in force since the status row went
  // out first); then only the two new rows (row 23 from its start, row 24
  // below it), which leaves the cursor in its place.
  EXPECT_EQ(bytes, "\x1b[1;24r\x1b[24H\n\n\x1b[23Hfresh\n\rmore") << ::testing::PrintToString(bytes);
  EXPECT_EQ(difference(tc.screen, t.emulator, true), "");
  // The next scroll: the region is still set and the cursor on its bottom
  // row.
  c.print("");
  c.write("last");
  bytes = t.present(tc.screen);
  EXPECT_EQ(bytes, "\r\nlast") << ::testing::PrintToString(bytes);
  EXPECT_EQ(difference(tc.screen, t.emulator, true), "");
  // Put back: the whole screen scrolls again.
  t.terminal->close();
  EXPECT_NE(t.sent().find("\x1b[1;25r"), std::string::npos);
}

// One cell changed anywhere on a full row (its character, or its colour
// alone) is found wherever it stands and goes out alone, with a move to it;
// two changed cells a row apart go out with no cell between them.
TEST(EmulatedTerminal, ACellChangedAnywhereOnARowGoesOutAlone) {
  EmulatedTerminal t("xterm-256color");
  test::TestConsole tc;
  Console& c = tc.console;
  numberedScreen(c);
  std::string row(kColumns, '.');
  for (int k = 0; k < kColumns; ++k) row[static_cast<std::size_t>(k)] = static_cast<char>('a' + k % 26);
  c.locate(5, 1);
  c.write(row);
  tc.screen.cursor.visible = false;
  t.present(tc.screen);
  for (int k = 0; k < kColumns; ++k) {
    for (const bool colourOnly : {false, true}) {
      Cell& cell = tc.screen.cell(5, k + 1);
      if (colourOnly) {
        cell.fg = 15;
      } else {
        cell.ch = '#';
      }
      const std::string bytes = t.present(tc.screen);
      EXPECT_LE(bytes.size(), 16u) << k << ::testing::PrintToString(bytes);
      EXPECT_EQ(difference(tc.screen, t.emulator, true), "") << k;
    }
  }
  for (int k = 0; k + 2 < kColumns; k += 7) {
    tc.screen.cell(6, k + 1).ch = '<';
    tc.screen.cell(6, k + 3).ch = '>';
    const std::string bytes = t.present(tc.screen);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '<') + std::count(bytes.begin(), bytes.end(), '>'), 2) << k;
    EXPECT_LE(bytes.size(), 14u) << k << ::testing::PrintToString(bytes);
    EXPECT_EQ(difference(tc.screen, t.emulator, true), "") << k;
  }
}

TEST(EmulatedTerminal, UnchangedScreenSendsNothingAndAFullScreenIsOneWrite) {
  EmulatedTerminal t("xterm-256color");
  test::TestConsole tc;
  showDescriptionPage(tc.console);
  t.present(tc.screen);
  EXPECT_EQ(t.terminal->writeCount(), 1u) << "the first screen, alternate screen included, in one write";
  t.present(tc.screen);
  EXPECT_EQ(t.terminal->writeCount(), 1u) << "nothing to send";
  showIllustrationsPage(tc.console);
  t.present(tc.screen);
  EXPECT_EQ(t.terminal->writeCount(), 2u);
  EXPECT_EQ(difference(tc.screen, t.emulator, true), "");
}

// A row whose characters the screen moved along it (a stretch taken out in
// one place and characters put in at another) shows as the model, on
// terminals that can delete and insert characters (in UTF-8, and in ASCII
// and line drawing) and on one that cannot (the built-in description).
// Where the terminal can, the status bar
// switching between the prompts' two forms (its middle moved by eight
// columns each way) goes out in fewer bytes than three quarters of the
// characters from the first that changed to the last.
// The status bar at each prompt.
constexpr std::string_view kToPromptBar =
    "B│V│?[1│2│3│4│5]│[MetricPrefix]UNIT [PER [MetPrefix]UNIT]║Last TO? '║EXIT / ◄──┘"_cp;
constexpr std::string_view kWhatPromptBar =
    "B│V│?#│n [MetricPrefix]UNIT [PER [MetPrefix]UNIT]║Last WHAT? '│Ans x║EXIT / ◄──┘"_cp;

TEST(EmulatedTerminal, CharactersMovedAlongARowShowAsTheModel) {
  for (auto [type, utf8] : {std::pair{"xterm-256color", true}, std::pair{"xterm-256color", false},
                            std::pair{"tmux-256color", true}, std::pair{"linux", true},
                            std::pair{"no-such-terminal", true}}) {
    const bool sixteen = TerminalCaps::load(type).colours >= 16;
    const std::array<char32_t, 256>& looks = utf8 ? kCp437ToUnicode : asciiLooks();
    std::mt19937 rng(7);
    EmulatedTerminal t(type, utf8);
    test::TestConsole tc;
    Console& c = tc.console;
    numberedScreen(c);
    t.present(tc.screen);
    std::string bytes;  // of the last update
    const auto show = [&](int row, const Text& text) {
      c.setColour(row == kRows ? 1 : 14, row == kRows ? 11 : 1);
      c.locate(row, 1);
      c.write(text);
      bytes = t.present(tc.screen);
      return difference(tc.screen, t.emulator, sixteen, kRows, looks);
    };
    for (int round = 0; round < 300; ++round) {
      const int row = rng() % 2 != 0 ? kRows : 1 + static_cast<int>(rng() % kTextRows);
      const Text before = randomText(rng, kColumns - 1);
      ASSERT_EQ(show(row, before), "") << type << (utf8 ? "" : " in ASCII") << " round " << round;
      Text after = before;
      after.erase(rng() % after.size(), rng() % 20);
      after.insert(rng() % after.size(), randomText(rng, static_cast<int>(rng() % 20)));
      after.resize(kColumns - 1, ' ');
      ASSERT_EQ(show(row, after), "") << type << (utf8 ? "" : " in ASCII") << " round " << round;
    }
    const Text what(kToPromptBar);
    const Text to(kWhatPromptBar);
    ASSERT_EQ(show(kRows, what), "") << type;
    for (auto [bar, shown] : {std::pair{&to, &what}, std::pair{&what, &to}}) {
      std::size_t first = 0, last = bar->size() - 1;
      while ((*bar)[first] == (*shown)[first]) ++first;
      while ((*bar)[last] == (*shown)[last]) --last;
      const std::size_t changed = toUtf8(std::string_view(*bar).substr(first, last + 1 - first)).size();
      ASSERT_EQ(show(kRows, *bar), "") << type;
      if (std::string_view(type) == "xterm-256color" && utf8) {
        EXPECT_LT(bytes.size(), changed * 3 / 4) << ::testing::PrintToString(bytes);
      }
    }
  }
}

// Once the text area has scrolled (its scroll region set to rows 1 to 24),
// the status bar switching between the prompts' two forms still shows as
// the model: terminals move no characters of a row outside the region in
// force, so the region is set to the whole screen first or the row is
// written. Each switch with a scroll of the text area before it, as a
// conversion makes them.
TEST(EmulatedTerminal, TheStatusBarShowsAsTheModelAfterTheTextAreaScrolled) {
  for (const char* type : {"xterm-256color", "tmux-256color", "linux", "screen"}) {
    EmulatedTerminal t(type);
    test::TestConsole tc;
    Console& c = tc.console;
    numberedScreen(c);
    t.present(tc.screen);
    const bool sixteen = TerminalCaps::load(type).colours >= 16;
    int round = 0;
    for (std::string_view bar : {kToPromptBar, kWhatPromptBar, kToPromptBar, kWhatPromptBar}) {
      c.setColour(14, 1);
      c.locate(kTextRows, 1);
      c.print("");
      c.write("line " + std::to_string(++round));
      c.setColour(1, 11);
      c.locate(kRows, 1);
      c.write(Text(bar));
      c.setColour(14, 1);
      c.locate(kTextRows, 8);
      t.present(tc.screen);
      EXPECT_EQ(difference(tc.screen, t.emulator, sixteen), "") << type << " switch " << round;
    }
  }
}

// Without colours, yellow on blue is the terminal's own normal text and the
// status bar (blue on light cyan) stands out reversed.
TEST(EmulatedTerminal, WithoutColoursOnlyTheStatusBarIsReversed) {
  EmulatedTerminal t("vt100");
  test::TestConsole tc;
  numberedScreen(tc.console);
  t.present(tc.screen);
  for (int r = 1; r <= kTextRows; ++r) {
    EXPECT_EQ(t.emulator.cell(r - 1, 0).attrs.reverse, 0u) << "row " << r;
  }
  for (int c = 0; c < 6; ++c) EXPECT_EQ(t.emulator.cell(kRows - 1, c).attrs.reverse, 1u) << "column " << c + 1;
}

// A terminal whose last column wraps at once (no xenl, no rmam: ansi): the
// bottom-right cell still shows, and nothing scrolls.
TEST(EmulatedTerminal, TheBottomRightCellIsDrawnWithoutAWrap) {
  EmulatedTerminal t("ansi");
  test::TestConsole tc;
  Console& c = tc.console;
  numberedScreen(c);
  c.setColour(1, 11);
  c.locate(25, 70);
  c.write("EXIT / ◄──┘"_cp);
  c.setColour(14, 1);
  c.locate(kTextRows, 8);
  const std::string bytes = t.present(tc.screen);
  EXPECT_EQ(t.emulator.cell(kRows - 1, kColumns - 1).chars[0], U'┘');
  EXPECT_EQ(difference(tc.screen, t.emulator, false), "");
  // The corner alone: written in the column before, moved back, and the
  // character of that column inserted in front of it (in the status row's
  // colours, which the rows painted after it have left).
  tc.screen.cell(25, 80).ch = '*';
  EXPECT_EQ(t.present(tc.screen), "\x1b[25;79H\x1b[0;10m\x1b[34;46m*\x1b[79G\x1b[1@─\x1b[24;8H");
  EXPECT_EQ(difference(tc.screen, t.emulator, false), "");
}

// On screen's terminal types the very visible cursor (cvvis) does not undo
// a hidden one: once the too-small message has hidden it, the cursor shows
// again with the grid.
TEST(EmulatedTerminal, TheCursorShowsAgainAfterTheTooSmallMessageOnScreenTerminals) {
  for (const char* type : {"screen", "screen-256color"}) {
    EmulatedTerminal t(type);
    test::TestConsole tc;
    numberedScreen(tc.console);
    t.present(tc.screen);
    ASSERT_TRUE(t.emulator.cursorVisible) << type;
    t.resize(20, 70);
    t.present(tc.screen);
    ASSERT_FALSE(t.emulator.cursorVisible) << type;
    t.resize(kRows, kColumns);
    t.present(tc.screen);
    EXPECT_TRUE(t.emulator.cursorVisible) << type;
    EXPECT_EQ(difference(tc.screen, t.emulator, t.terminal->sixteenColours()), "") << type;
  }
}

}  // namespace
}  // namespace zx
