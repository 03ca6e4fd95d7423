// The terminal backend on a file instead of a terminal: what it sends for a
// screen, the message of a small terminal, keys from a pipe, signals, and the
// closing screen written for the normal screen.
#include "terminal/terminal.h"
#include "terminal/screen_painter.h"
#include "terminal/terminal_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "screen/console.h"
#include "screen/scripted_keyboard.h"
#include "numbers/fault.h"

// The terminal tests are linked with read() wrapped (-Wl,--wrap=read): a
// test can have a signal arrive just before the next read() starts, after
// the backend last looked for signals, which no timing can reach reliably.
namespace {
std::atomic<int> signalBeforeNextRead{0};
}  // namespace
// tcsetattr() is wrapped too (-Wl,--wrap=tcsetattr): a test can have the
// wait for the output to drain cut short by a signal, as a resize or a stop
// at that moment does.
namespace {
std::atomic<bool> interruptNextDrain{false};
}  // namespace
extern "C" int __real_tcsetattr(int fd, int when, const termios* modes);
extern "C" int __wrap_tcsetattr(int fd, int when, const termios* modes) {
  if (when == TCSADRAIN && interruptNextDrain.exchange(false)) {
    errno = EINTR;
    return -1;
  }
  return __real_tcsetattr(fd, when, modes);
}
extern "C" ssize_t __real_read(int fd, void* buffer, std::size_t size);
extern "C" ssize_t __wrap_read(int fd, void* buffer, std::size_t size) {
  if (const int signalNumber = signalBeforeNextRead.exchange(0); signalNumber != 0) std::raise(signalNumber);
  return __real_read(fd, buffer, size);
}

namespace zx {
namespace {

// A terminal of type xterm-256color, fixed at 80x25, writing to a scratch
// file and reading from a pipe the test writes to.
struct FileTerminal {
  std::FILE* out = std::tmpfile();
  int pipeFds[2] = {-1, -1};
  std::FILE* in = nullptr;
  std::unique_ptr<Terminal> terminal;

  explicit FileTerminal(const char* type = "xterm-256color", bool catchSignals = false, bool colours = true) {
    EXPECT_EQ(::pipe(pipeFds), 0);
    in = ::fdopen(pipeFds[0], "r");
    TerminalSetup setup = test::fixedTerminalSetup(out, in, type, catchSignals);
    setup.colours = colours;
    terminal = std::make_unique<Terminal>(setup);
  }
  ~FileTerminal() {
    terminal.reset();
    if (pipeFds[1] >= 0) ::close(pipeFds[1]);
    std::fclose(in);
    std::fclose(out);
  }
  void type(std::string_view bytes) {
    ASSERT_EQ(::write(pipeFds[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  void endInput() {
    ::close(pipeFds[1]);
    pipeFds[1] = -1;
  }
  // Everything sent so far, and the bytes sent since the last call.
  std::string sent() {
    std::fflush(out);
    struct stat st {};
    fstat(fileno(out), &st);
    std::string all(static_cast<std::size_t>(st.st_size), '\0');
    ::pread(fileno(out), all.data(), all.size(), 0);
    std::string fresh = all.substr(seen_);
    seen_ = all.size();
    return fresh;
  }

 private:
  std::size_t seen_ = 0;
};

Screen framedScreen() {
  Screen s;
  ScriptedKeyboard keys;
  Console c(s, keys);
  c.setColour(14, 1);
  c.clearScreen();
  c.print("╔══ ZEPHALUX ══╗"_cp);
  c.setColour(1, 11);
  c.locate(25, 1);
  c.write("B│V"_cp);
  c.setColour(14, 1);
  c.locate(3, 1);
  return s;
}

TEST(Terminal, PresentsCellsAsUnicodeInPcColours) {
  FileTerminal t;
  t.sent();
  t.terminal->present(framedScreen());
  std::string out = t.sent();
  EXPECT_NE(out.find("╔══ ZEPHALUX ══╗"), std::string::npos);
  EXPECT_NE(out.find("B│V"), std::string::npos);
  // Foreground and background in one SGR sequence.
  EXPECT_NE(out.find("\x1b[93;44m"), std::string::npos) << "yellow is bright colour 11, on blue";
  EXPECT_NE(out.find("\x1b[34;46m"), std::string::npos) << "status bar blue, background 11 shows as cyan";
}

TEST(Terminal, EightColourTerminalShowsBrightAsBold) {
  FileTerminal t("xterm");
  t.sent();
  t.terminal->present(framedScreen());
  std::string out = t.sent();
  EXPECT_FALSE(t.terminal->sixteenColours());
  EXPECT_EQ(out.find("\x1b[93m"), std::string::npos);
  EXPECT_LT(out.find("\x1b[1;33;44m"), out.find("╔")) << "yellow as brown, bold, before the title";
}

TEST(Terminal, SendsOnlyWhatChanged) {
  FileTerminal t;
  Screen s = framedScreen();
  t.terminal->present(s);
  EXPECT_NE(t.sent().find("╔══ ZEPHALUX ══╗"), std::string::npos);
  t.terminal->present(s);
  EXPECT_EQ(t.sent().size(), 0u) << "an unchanged screen sends nothing";
  s.cell(3, 1).ch = 'x';
  s.cursor.column = 2;
  t.terminal->present(s);
  std::string change = t.sent();
  EXPECT_NE(change.find('x'), std::string::npos);
  EXPECT_LT(change.size(), 40u);
}

TEST(Terminal, ACharacterTypedWhereTheCursorStandsGoesOutAlone) {
  // Typed one key at a time on row 3, the cursor after each: a character
  // in the pen, one in another colour with its pen change, a blank over a
  // blank, and the next character in the first colour again.
  FileTerminal t;
  Screen s = framedScreen();
  t.terminal->present(s);
  t.sent();
  struct Key {
    Cell cell;
    const char* sent;
  };
  int column = 1;
  for (const Key& k : {Key{{'a', 14, 1}, "a"}, Key{{'b', 14, 1}, "b"}, Key{{'c', 15, 1}, "\x1b[97mc"},
                       Key{{' ', 14, 1}, " "}, Key{{' ', 15, 1}, " "}, Key{{'d', 14, 1}, "\x1b[93md"}}) {
    s.cell(3, column++) = k.cell;
    s.cursor.column = column;
    t.terminal->present(s);
    EXPECT_EQ(t.sent(), k.sent) << column;
  }
}

// What goes out when row 5 of the framed screen, shown already, gets
// `text` from its first column ('*' before a letter: the letter in bright
// white; '#' before one: in bright green), the cursor hidden.
std::string sentForRowFive(const char* text) {
  FileTerminal t;
  Screen s = framedScreen();
  s.cursor.visible = false;
  t.terminal->present(s);
  t.sent();
  int column = 1;
  for (const char* p = text; *p != 0; ++p) {
    Cell& cell = s.cell(5, column++);
    if (*p == '*' || *p == '#') {
      cell.fg = *p == '*' ? 15 : 10;
      ++p;
    }
    cell.ch = static_cast<unsigned char>(*p);
  }
  t.terminal->present(s);
  return t.sent();
}

TEST(Terminal, CellsThatAlreadyLookRightAreWrittenAgainOnlyWhereThatIsTheShortestMove) {
  // Text printed on a blank row: blanks between words go out again with the
  // words while that is no longer than a cursor move over them (4 bytes).
  struct Case {
    const char* text;
    const char* sent;
  };
  // The status row went out first, so the pen is already the text's.
  for (Case c : {Case{"12 Feet", "\x1b[5H12 Feet"}, Case{"a  b c", "\x1b[5Ha  b c"},
                 Case{"1 2 3 45 6  78 9ab c", "\x1b[5H1 2 3 45 6  78 9ab c"},
                 Case{"abc d efg  hi jklm  nop", "\x1b[5Habc d efg  hi jklm  nop"},
                 Case{"The quick brown fox jumps over the lazy dog, 1 2  3 456",
                      "\x1b[5HThe quick brown fox jumps over the lazy dog, 1 2  3 456"},
                 Case{"0123456789abcdef  0123456789abcdef   x", "\x1b[5H0123456789abcdef  0123456789abcdef   x"},
                 Case{"ab    cd", "\x1b[5Hab    cd"}, Case{"ab     cd", "\x1b[5Hab\x1b[5Ccd"},
                 Case{"x    ", "\x1b[5Hx"}}) {
    EXPECT_EQ(sentForRowFive(c.text), c.sent) << c.text;
  }
}

TEST(Terminal, RunsOfTextChangeThePenWhereTheyStandAndSendEachChangeAlike) {
  // Text printed on a blank row, some letters in bright white: each colour
  // change goes out where it stands, the same bytes each time it comes
  // again; blanks go out in the pen in force, and those before a
  // highlighted letter are written again where that is the shortest move to
  // it; box characters and long words between them; words highlighted in
  // two colours in turn, and letters switching between them.
  struct Case {
    const char* text;  // '*' before a letter: the letter in bright white
    const char* sent;
  };
  for (Case c :
       {Case{"*Hand *Hectare *Henry", "\x1b[5H\x1b[97mH\x1b[93mand \x1b[97mH\x1b[93mectare \x1b[97mH\x1b[93menry"},
        Case{"*a*b*c abcdefghijklmnopq", "\x1b[5H\x1b[97mabc \x1b[93mabcdefghijklmnopq"},
        Case{"abcdefg\xb3hijklmn\xb3opqrstuvw", "\x1b[5Habcdefg\xe2\x94\x82hijklmn\xe2\x94\x82opqrstuvw"},
        Case{"ab  *cd   *ef", "\x1b[5Hab  \x1b[97mc\x1b[93md   \x1b[97me\x1b[93mf"},
        Case{"ab  *cd     *ef", "\x1b[5Hab  \x1b[97mc\x1b[93md\x1b[5C\x1b[97me\x1b[93mf"},
        Case{"*ab #cd *ef #gh *ij",
             "\x1b[5H\x1b[97ma\x1b[93mb \x1b[92mc\x1b[93md \x1b[97me\x1b[93mf \x1b[92mg\x1b[93mh \x1b[97mi\x1b[93mj"},
        Case{"*a#b*c#d ef", "\x1b[5H\x1b[97ma\x1b[92mb\x1b[97mc\x1b[92md \x1b[93mef"},
        Case{"abcdefghijklmnopq*rstuvwxyz0123456789 *a", "\x1b[5Habcdefghijklmnopq\x1b[97mr\x1b[93mstuvwxyz0123456789 \x1b[97ma"}}) {
    EXPECT_EQ(sentForRowFive(c.text), c.sent) << c.text;
  }
}

TEST(Terminal, AScreenChangedInMoreCellsThanAClearLeavesToWriteStartsFromAClear) {
  // Rows 1 to 24 shown as `before` gives them, then blank but for the first
  // n cells. A clear pays where the cells to change as the terminal is
  // outnumber the n cells and the status bar's 3 characters to write after
  // it by two rows' worth: up to n = `most`.
  struct Case {
    const char* what;
    Cell (*before)(int row);
    int most;
  };
  for (const Case& c : {
           // Rows full of 'x': 1920 - n cells to change, against 163 + n.
           Case{"x everywhere", [](int) { return Cell{'x', 14, 1}; }, 878},
           // Rows 1 to 12 full of 'x', rows 13 to 24 blanks in another
           // foreground (half of them the character 0), which show as they
           // should already: 960 - n cells to change, against 163 + n.
           Case{"blanks below", [](int r) {
                  return r <= 12 ? Cell{'x', 14, 1} : Cell{static_cast<unsigned char>(r <= 18 ? 0 : ' '), 7, 1};
                }, 398}}) {
    for (int n : {0, c.most, c.most + 1, c.most + 122}) {
      FileTerminal t;
      Screen s = framedScreen();
      for (int r = 1; r <= kTextRows; ++r) s.row(r).fill(c.before(r));
      t.terminal->present(s);
      t.sent();
      for (int r = 1; r <= kTextRows; ++r) s.row(r).fill(Cell{' ', 14, 1});
      for (int k = 0; k < n; ++k) s.cell(1 + k / kColumns, 1 + k % kColumns).ch = 'x';
      t.terminal->present(s);
      EXPECT_EQ(t.sent().find("\x1b[H\x1b[2J") != std::string::npos, n <= c.most) << c.what << " " << n;
    }
  }
}

// The update handed out in the painter's own buffer is the one it appends
// to a string, and nothing for a screen the terminal shows already.
TEST(ScreenPainter, HandsOutTheUpdateItWouldAppend) {
  const TerminalCaps caps = TerminalCaps::load("xterm-256color");
  ScreenPainter appending(caps), handing(caps);
  Screen a = framedScreen(), b = framedScreen();
  std::string appended = "before";
  appending.paint(a, appended);
  EXPECT_EQ(appended, "before" + std::string(handing.paint(b)));
  for (Screen* s : {&a, &b}) {
    s->cell(3, 1).ch = 'x';
    s->cell(25, 5).ch = 'y';
  }
  appended.clear();
  appending.paint(a, appended);
  const std::string_view handed = handing.paint(b);
  EXPECT_EQ(appended, handed);
  EXPECT_NE(handed.find('y'), std::string_view::npos);
  EXPECT_EQ(handing.paint(b), "");
}

// The same change made again goes out as the first time: the moves to it
// and back to the cursor, and the pen.
TEST(ScreenPainter, TheSameChangeAgainGoesOutAlike) {
  const TerminalCaps caps = TerminalCaps::load("xterm-256color");
  ScreenPainter painter(caps);
  Screen s = framedScreen();
  s.cursor.column = 10;
  painter.paint(s);
  for (int i = 0; i < 4; ++i) {
    const char ch = i % 2 == 0 ? 'a' : 'b';
    s.cell(20, 50).ch = static_cast<unsigned char>(ch);
    s.cell(21, 1).ch = static_cast<unsigned char>(ch);
    EXPECT_EQ(painter.paint(s), std::string("\x1b[20;50H") + ch + "\n\r" + ch + "\x1b[3;10H") << i;
  }
}

// The painter's buffer for an update: pieces of every size, single bytes,
// glyph words and bytes written into its room come out in their order, as
// it grows past its first size.
TEST(UpdateBytes, PiecesComeOutInTheirOrderWhateverTheirSize) {
  UpdateBytes bytes;
  std::string expected;
  for (std::size_t n = 0; n <= 40; ++n) {
    const std::string piece(n, static_cast<char>('a' + n % 26));
    bytes.put(piece);
    expected += piece;
  }
  bytes.put('!');
  bytes.putGlyph(0x038094e2u);  // ─ in UTF-8, three bytes
  char* room = bytes.room(5);
  std::memcpy(room, "xyzzy", 5);
  bytes.advance(room + 5);
  expected += "!─xyzzy";
  for (int i = 0; i < 1000; ++i) {
    bytes.put("0123456789");
    expected += "0123456789";
  }
  EXPECT_EQ(bytes.bytes(), expected);
  bytes.clear();
  EXPECT_EQ(bytes.bytes(), "");
}

TEST(Terminal, SmallTerminalShowsMessageThenGridAgain) {
  FileTerminal t;
  Screen s = framedScreen();
  t.terminal->present(s);
  t.terminal->resize(20, 70);
  t.sent();
  t.terminal->present(s);
  std::string small = t.sent();
  EXPECT_NE(small.find("Zephalux needs a terminal of at least 80x25 (this one is 70x20)."), std::string::npos);
  EXPECT_EQ(small.find("ZEPHALUX"), std::string::npos);
  t.terminal->resize(25, 80);
  t.terminal->present(s);
  EXPECT_NE(t.sent().find("╔══ ZEPHALUX ══╗"), std::string::npos) << "everything drawn again";
}

TEST(Terminal, NarrowTerminalWrapsTheMessageAtBlanks) {
  EXPECT_EQ(tooSmallMessage(24, 80), "Zephalux needs a terminal of at least 80x25 (this one is 80x24).");
  FileTerminal t;
  t.terminal->resize(10, 30);
  t.sent();
  t.terminal->present(Screen{});
  std::string out = t.sent();
  EXPECT_NE(out.find("Zephalux needs a terminal of"), std::string::npos);
  EXPECT_NE(out.find("at least 80x25 (this one is"), std::string::npos);
  EXPECT_NE(out.find("30x10)."), std::string::npos);
}

TEST(Terminal, KeysFromTheTerminalDecoded) {
  FileTerminal t;
  Screen s;
  t.type("a\xC2\xB1\x1b[A\r");
  EXPECT_EQ(t.terminal->waitKey(s), "a");
  EXPECT_EQ(t.terminal->waitKey(s), Key(1, char(241)));
  EXPECT_EQ(t.terminal->waitKey(s), specialKey(scan::Up));
  EXPECT_EQ(t.terminal->waitKey(s), kEnterKey);
  t.type("\x1b");  // a lone ESC is Esc once no sequence follows
  EXPECT_EQ(t.terminal->waitKey(s), kEscKey);
}

TEST(Terminal, ASequenceWhoseBytesComeApartIsStillOneKey) {
  // The rest of an escape sequence comes 50 ms after its ESC, as on a slow
  // link: it is still the key, not Esc and two characters. A lone ESC and a
  // string split across reads are told apart the same way.
  FileTerminal t;
  Screen s;
  auto typeLater = [&t](std::string bytes) {
    return std::thread([&t, bytes] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      t.type(bytes);
    });
  };
  t.type("\x1b");
  std::thread rest = typeLater("[A");
  EXPECT_EQ(t.terminal->waitKey(s), specialKey(scan::Up));
  rest.join();
  t.type("\x1b]52;c;aGVs");
  rest = typeLater("bG8=\x1b\\x");
  EXPECT_EQ(t.terminal->waitKey(s), "x");
  rest.join();
  t.type("\r");
  rest = typeLater("\n");
  EXPECT_EQ(t.terminal->waitKey(s), kEnterKey);
  EXPECT_EQ(t.terminal->waitKey(s), kEnterKey) << "a line feed in a read of its own is an Enter";
  rest.join();
}

TEST(Terminal, KeysReadTogetherAreHandedOutBeforeDrawing) {
  FileTerminal t;
  Screen s = framedScreen();
  t.sent();
  t.type("62\r\x1b");
  // The first wait finds no key read yet: the screen is drawn, then one
  // read takes all four bytes.
  EXPECT_EQ(t.terminal->waitKey(s), "6");
  EXPECT_NE(t.sent().find("ZEPHALUX"), std::string::npos);
  s.cell(3, 1).ch = '6';
  EXPECT_EQ(t.terminal->waitKey(s), "2");
  s.cell(3, 2).ch = '2';
  EXPECT_EQ(t.terminal->waitKey(s), kEnterKey);
  EXPECT_EQ(t.sent(), "") << "nothing drawn while keys wait";
  // The ESC needs a wait to tell it from a sequence: the screen is drawn
  // before that wait.
  EXPECT_EQ(t.terminal->waitKey(s), kEscKey);
  EXPECT_NE(t.sent().find("62"), std::string::npos) << "drawn once no key was waiting";
}

TEST(Terminal, TypedCharactersAreWaitedForAndTakenWithoutAKeyEach) {
  FileTerminal t;
  Screen s = framedScreen();
  t.sent();
  char typed[8] = {};
  // Nothing has come: the screen is drawn, then the characters that come
  // are taken as they are, as many as there is room for.
  t.type("62 m");
  Backend::TypedRun run = t.terminal->waitTyped(s, typed, 3);
  ASSERT_EQ(run.characters, 3u);
  EXPECT_FALSE(run.enter);
  EXPECT_EQ(std::string_view(typed, 3), "62 ");
  EXPECT_NE(t.sent().find("ZEPHALUX"), std::string::npos);
  run = t.terminal->waitTyped(s, typed, 8);
  ASSERT_EQ(run.characters, 1u);
  EXPECT_EQ(typed[0], 'm');
  // The key that comes next is another one: none taken, and waitKey hands
  // it out; typed characters read with it follow, and a key waiting after
  // them is handed out without drawing.
  s.cell(3, 1).ch = '6';
  t.type("\x1b[Ax\t");
  run = t.terminal->waitTyped(s, typed, 8);
  EXPECT_EQ(run.characters, 0u);
  EXPECT_FALSE(run.enter);
  EXPECT_NE(t.sent(), "") << "drawn before the wait";
  EXPECT_EQ(t.terminal->waitKey(s), specialKey(scan::Up));
  run = t.terminal->waitTyped(s, typed, 8);
  ASSERT_EQ(run.characters, 1u);
  EXPECT_EQ(typed[0], 'x');
  EXPECT_FALSE(run.enter);
  EXPECT_EQ(t.terminal->waitTyped(s, typed, 8).characters, 0u);
  EXPECT_EQ(t.terminal->waitKey(s), "\t");
  EXPECT_EQ(t.sent(), "") << "nothing drawn while keys wait";
}

TEST(Terminal, TheEnterAfterTypedCharactersEndsTheirRun) {
  FileTerminal t;
  Screen s = framedScreen();
  char typed[8] = {};
  // A line read at once: its characters and the Enter that ends it, the
  // line feed of a CR LF with it.
  t.type("5 feet\r\ninches\r");
  Backend::TypedRun run = t.terminal->waitTyped(s, typed, 8);
  ASSERT_EQ(run.characters, 6u);
  EXPECT_EQ(std::string_view(typed, 6), "5 feet");
  EXPECT_TRUE(run.enter);
  run = t.terminal->waitTyped(s, typed, 8);
  ASSERT_EQ(run.characters, 6u);
  EXPECT_EQ(std::string_view(typed, 6), "inches");
  EXPECT_TRUE(run.enter) << "a CR that ends a read is a whole Enter";
  // An Enter typed alone, and one with no room left for characters.
  t.type("\r");
  run = t.terminal->waitTyped(s, typed, 8);
  EXPECT_EQ(run.characters, 0u);
  EXPECT_TRUE(run.enter);
  t.type("ab\r");
  run = t.terminal->waitTyped(s, typed, 2);
  EXPECT_EQ(run.characters, 2u);
  EXPECT_TRUE(run.enter);
  // Behind another key the Enter waits for its turn: waitKey hands out
  // that key first, and the Enter decoded with it after it.
  t.type("x\x1b[B\r");
  run = t.terminal->waitTyped(s, typed, 8);
  EXPECT_EQ(run.characters, 1u);
  EXPECT_FALSE(run.enter);
  EXPECT_EQ(t.terminal->waitKey(s), specialKey(scan::Down));
  run = t.terminal->waitTyped(s, typed, 8);
  EXPECT_EQ(run.characters, 0u);
  EXPECT_FALSE(run.enter);
  EXPECT_EQ(t.terminal->waitKey(s), kEnterKey);
  t.type("y");
  EXPECT_EQ(t.terminal->waitKey(s), "y") << "nothing of the line ends is left over";
}

TEST(Terminal, EndOfInputEndsTheRun) {
  FileTerminal t;
  Screen s;
  t.type("a");
  t.endInput();
  EXPECT_EQ(t.terminal->waitKey(s), "a");
  for (int i = 0; i < 2; ++i) {  // and stays ended
    try {
      t.terminal->waitKey(s);
      FAIL() << "a key after the end of input";
    } catch (const RunEnded& e) {
      EXPECT_EQ(e.reason, RunEnded::Reason::EndOfInput);
    }
  }
}

TEST(Terminal, SignalEndsTheRunAndHandlersAreRestored) {
  struct Case {
    int signalNumber;
    RunEnded::Reason reason;
  };
  for (Case c : {Case{SIGINT, RunEnded::Reason::Interrupt}, Case{SIGTERM, RunEnded::Reason::Terminate},
                 Case{SIGHUP, RunEnded::Reason::HangUp}, Case{SIGQUIT, RunEnded::Reason::Interrupt}}) {
    struct sigaction before {};
    sigaction(c.signalNumber, nullptr, &before);
    {
      FileTerminal t("xterm-256color", true);
      Screen s;
      std::raise(c.signalNumber);
      try {
        t.terminal->waitKey(s);
        FAIL() << "no end after signal " << c.signalNumber;
      } catch (const RunEnded& e) {
        EXPECT_EQ(e.reason, c.reason);
      }
      EXPECT_EQ(t.terminal->endingSignal(), c.signalNumber);
    }
    struct sigaction now {};
    sigaction(c.signalNumber, nullptr, &now);
    EXPECT_EQ(now.sa_handler, before.sa_handler) << "handler of signal " << c.signalNumber << " not restored";
  }
}

TEST(Terminal, ASignalIgnoredAtTheStartStaysIgnored) {
  // As under nohup, or in a job started with trap '' INT TERM.
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction ignore {};
    struct sigaction before {};
    ignore.sa_handler = SIG_IGN;
    sigaction(signalNumber, &ignore, &before);
    {
      FileTerminal t("xterm-256color", true);
      Screen s;
      std::raise(signalNumber);
      t.type("k");
      EXPECT_EQ(t.terminal->waitKey(s), "k") << "signal " << signalNumber;
      EXPECT_EQ(t.terminal->endingSignal(), 0);
    }
    struct sigaction after {};
    sigaction(signalNumber, nullptr, &after);
    EXPECT_EQ(after.sa_handler, SIG_IGN) << "signal " << signalNumber << " ignored as it was";
    sigaction(signalNumber, &before, nullptr);
  }
}

// A pseudo-terminal: the side the test types into and reads the modes of
// through `master`, and the terminal the backend is given as `tty`.
struct PseudoTerminal {
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  std::FILE* tty = nullptr;
  PseudoTerminal() {
    EXPECT_GE(master, 0);
    EXPECT_EQ(::grantpt(master), 0);
    EXPECT_EQ(::unlockpt(master), 0);
    tty = std::fopen(::ptsname(master), "r+");
    EXPECT_NE(tty, nullptr);
  }
  ~PseudoTerminal() {
    if (tty != nullptr) std::fclose(tty);
    ::close(master);
  }
};

TEST(Terminal, ARunEndedByASignalLeavesNoTypeaheadForTheShell) {
  // In a pseudo-terminal: keys come that the program does not read before a
  // signal ends the run (as when the output is frozen with Ctrl-S).
  PseudoTerminal pty;
  ASSERT_FALSE(HasFailure());
  std::FILE* tty = pty.tty;
  {
    Terminal terminal(test::fixedTerminalSetup(tty, tty, "xterm-256color", true));
    terminal.present(framedScreen());
    const std::string typed = "echo typed\n";
    ASSERT_EQ(::write(pty.master, typed.data(), typed.size()), ssize_t(typed.size()));
    std::raise(SIGTERM);
    Screen s;
    EXPECT_THROW(terminal.waitKey(s), RunEnded);
    terminal.close();
  }
  int waiting = -1;
  ASSERT_EQ(::ioctl(fileno(tty), FIONREAD, &waiting), 0);
  EXPECT_EQ(waiting, 0) << "keys typed for the program are left for the shell";
}

TEST(Terminal, ASignalDuringTheWaitForOutputStillSetsTheModes) {
  PseudoTerminal pty;
  ASSERT_FALSE(HasFailure());
  std::FILE* tty = pty.tty;
  termios shells{};
  ASSERT_EQ(::tcgetattr(fileno(tty), &shells), 0);
  ASSERT_NE(shells.c_lflag & ICANON, 0u);
  {
    interruptNextDrain = true;
    Terminal terminal(test::fixedTerminalSetup(tty, tty, "xterm-256color", true));
    EXPECT_FALSE(interruptNextDrain) << "the modes are taken after a drain";
    termios taken{};
    ASSERT_EQ(::tcgetattr(fileno(tty), &taken), 0);
    EXPECT_EQ(taken.c_lflag & (ICANON | ECHO), 0u) << "keys read one at a time, unechoed";
    terminal.present(framedScreen());
    interruptNextDrain = true;
    terminal.close();
    EXPECT_FALSE(interruptNextDrain) << "the modes are given back after a drain";
  }
  termios after{};
  ASSERT_EQ(::tcgetattr(fileno(tty), &after), 0);
  EXPECT_EQ(after.c_lflag, shells.c_lflag);
  EXPECT_EQ(after.c_iflag, shells.c_iflag);
  EXPECT_EQ(after.c_oflag, shells.c_oflag);
  EXPECT_EQ(0, std::memcmp(after.c_cc, shells.c_cc, sizeof after.c_cc)) << "the shell's keys back";
}

// What the master side of `pty` has been sent so far, waiting a little for
// it to come through.
std::string readMaster(const PseudoTerminal& pty) {
  std::string got;
  char buffer[4096];
  pollfd ready{pty.master, POLLIN, 0};
  while (::poll(&ready, 1, 200) > 0) {
    const ssize_t n = ::read(pty.master, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

TEST(Terminal, OnAPseudoTerminalItsOwnDescriptionsReachTheSameTerminal) {
  // The backend opens the terminal again for its own reads and writes: the
  // update reaches the very terminal it was given, keys typed there are
  // read, and the description the shell shares keeps its status flags.
  PseudoTerminal pty;
  ASSERT_FALSE(HasFailure());
  const int shared = fileno(pty.tty);
  const int sharedFlags = ::fcntl(shared, F_GETFL);
  {
    Terminal terminal(test::fixedTerminalSetup(pty.tty, pty.tty, "xterm-256color", true));
    terminal.present(framedScreen());
    EXPECT_NE(readMaster(pty).find("ZEPHALUX"), std::string::npos) << "the update on the terminal given";
    ASSERT_EQ(::write(pty.master, "k", 1), 1);
    Screen s = framedScreen();
    EXPECT_EQ(terminal.waitKey(s), "k");
    EXPECT_EQ(::fcntl(shared, F_GETFL), sharedFlags) << "the shell's description as it was";
    terminal.close();
    EXPECT_NE(readMaster(pty).find("\x1b[?1049l"), std::string::npos) << "put back on the terminal given";
  }
  EXPECT_EQ(::fcntl(shared, F_GETFL), sharedFlags);
}

TEST(Terminal, ResizeSignalDoesNotEndTheRun) {
  FileTerminal t("xterm-256color", true);
  Screen s;
  std::raise(SIGWINCH);
  t.type("k");
  EXPECT_EQ(t.terminal->waitKey(s), "k");
}

TEST(Terminal, SignalEndsAWaitBlockedInTheRead) {
  // No key comes: the program sleeps in its read until the signal arrives.
  // An ending signal ends the run; a resize only redraws, and the key typed
  // after it is read. Should the signal not end the read, the input is
  // ended after a while so that the test fails instead of hanging.
  for (int signalNumber : {SIGTERM, SIGWINCH}) {
    FileTerminal t("xterm-256color", true);
    Screen s = framedScreen();
    const pthread_t waiting = ::pthread_self();
    std::atomic<bool> woken{false}, rescued{false};
    std::thread later([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      ::pthread_kill(waiting, signalNumber);
      if (signalNumber == SIGWINCH) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        t.type("k");
      }
      for (int i = 0; i < 300 && !woken; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (!woken) {
        rescued = true;
        t.endInput();
      }
    });
    try {
      EXPECT_EQ(t.terminal->waitKey(s), "k") << "signal " << signalNumber;
      EXPECT_EQ(signalNumber, SIGWINCH);
    } catch (const RunEnded& e) {
      EXPECT_EQ(signalNumber, SIGTERM);
      EXPECT_EQ(e.reason, RunEnded::Reason::Terminate);
    }
    woken = true;
    later.join();
    EXPECT_FALSE(rescued) << "the signal " << signalNumber << " did not end the read";
  }
}

TEST(Terminal, ASignalJustBeforeTheKeyReadIsNotLost) {
  // The signal comes once the backend has looked for signals and is about
  // to block in its read: the read must return at once and the signal end
  // the run. Should it block instead, the input is ended after a while so
  // that the test fails instead of hanging.
  FileTerminal t("xterm-256color", true);
  Screen s = framedScreen();
  t.type("a");
  ASSERT_EQ(t.terminal->waitKey(s), "a");
  std::atomic<bool> woken{false}, rescued{false};
  std::thread later([&] {
    for (int i = 0; i < 300 && !woken; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!woken) {
      rescued = true;
      t.endInput();
    }
  });
  signalBeforeNextRead = SIGTERM;
  try {
    t.terminal->waitKey(s);
    ADD_FAILURE() << "a key instead of the end of the run";
  } catch (const RunEnded& e) {
    EXPECT_EQ(e.reason, RunEnded::Reason::Terminate);
  }
  woken = true;
  later.join();
  signalBeforeNextRead = 0;
  EXPECT_FALSE(rescued) << "the signal that came just before the read was lost until more input came";
}

TEST(Terminal, ContinueAfterAStopDrawsEverythingAgain) {
  // Whatever the shell did to the screen while the program was stopped, the
  // continue brings the whole screen back.
  FileTerminal t("xterm-256color", true);
  Screen s = framedScreen();
  t.type("a");
  EXPECT_EQ(t.terminal->waitKey(s), "a");
  EXPECT_NE(t.sent().find("ZEPHALUX"), std::string::npos);
  t.type("b");
  EXPECT_EQ(t.terminal->waitKey(s), "b");
  EXPECT_EQ(t.sent().find("ZEPHALUX"), std::string::npos) << "drawn once before the continue";
  std::raise(SIGCONT);
  t.type("c");
  EXPECT_EQ(t.terminal->waitKey(s), "c");
  std::string again = t.sent();
  EXPECT_NE(again.find("\x1b[?1049h"), std::string::npos) << "the alternate screen entered again";
  EXPECT_NE(again.find("ZEPHALUX"), std::string::npos) << "everything drawn again";
}

TEST(Terminal, AStopContinuedBeforeItIsActedOnStopsNothing) {
  // A stop and the continue that ends it, both come while the program is
  // busy (`kill -TSTP` then `kill -CONT` at once): the suspend is over
  // before it began, and the program must not stop itself afterwards with
  // no continue left to come. In a child in a process group of its own
  // (not orphaned, so a stop would stop it), watched for stopping.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::setpgid(0, 0);
    FileTerminal t("xterm-256color", true);
    Screen s = framedScreen();
    t.type("a");
    if (t.terminal->waitKey(s) != "a") ::_exit(2);
    std::raise(SIGTSTP);
    std::raise(SIGCONT);
    t.type("b");
    ::_exit(t.terminal->waitKey(s) == "b" ? 0 : 3);
  }
  int status = 0;
  pid_t ended = 0;
  for (int tries = 0; tries < 500 && ended == 0; ++tries) {
    ended = ::waitpid(child, &status, WUNTRACED | WNOHANG);
    if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (ended != child || WIFSTOPPED(status)) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    FAIL() << (ended == child ? "the program stopped itself after the continue" : "the child did not end");
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

TEST(Terminal, FatalSignalPutsTheTerminalBackAndKeepsItsCourse) {
  // In a child process: the screen presented, then a signal whose default
  // action ends the process. The reset bytes come out and the child ends by
  // that signal all the same.
  for (int signalNumber : {SIGUSR1, SIGSEGV}) {
    std::FILE* out = std::tmpfile();
    int inFds[2];
    ASSERT_EQ(::pipe(inFds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      struct sigaction plain {};
      plain.sa_handler = SIG_DFL;
      sigaction(signalNumber, &plain, nullptr);  // the action a program starts with
      TerminalSetup setup;
      setup.out = out;
      setup.in = ::fdopen(inFds[0], "r");
      setup.termType = "xterm-256color";
      setup.fixedSize = std::make_pair(kRows, kColumns);
      Terminal terminal(setup);
      terminal.present(framedScreen());
      ::kill(::getpid(), signalNumber);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber)
        << "signal " << signalNumber << ": status " << status;
    std::fseek(out, 0, SEEK_END);
    std::string all(static_cast<std::size_t>(std::ftell(out)), '\0');
    ASSERT_EQ(::pread(fileno(out), all.data(), all.size(), 0), ssize_t(all.size()));
    const std::size_t drawn = all.find("ZEPHALUX");
    ASSERT_NE(drawn, std::string::npos);
    EXPECT_NE(all.find("\x1b[?1049l", drawn), std::string::npos) << "signal " << signalNumber << ": normal screen back";
    EXPECT_NE(all.find("\x1b[?25h", drawn), std::string::npos) << "signal " << signalNumber << ": cursor visible";
    ::close(inFds[0]);
    ::close(inFds[1]);
    std::fclose(out);
  }
  // And in this process the fatal signals' actions are as they were.
  struct sigaction before {
  }, after{};
  sigaction(SIGUSR1, nullptr, &before);
  { FileTerminal t("xterm-256color", true); }
  sigaction(SIGUSR1, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST(Terminal, CloseRestoresOnceAndLeavesTheAlternateScreen) {
  FileTerminal t;
  Screen s = framedScreen();
  s.cursor.visible = false;
  t.terminal->present(s);
  t.sent();
  t.terminal->close();
  std::string out = t.sent();
  EXPECT_NE(out.find("\x1b[?1049l"), std::string::npos) << "normal screen back";
  EXPECT_NE(out.find("\x1b[?25h"), std::string::npos) << "cursor visible";
  t.terminal->close();
  t.terminal.reset();
  EXPECT_EQ(t.sent(), "") << "a second close sends nothing";
}

TEST(Terminal, ClosingScreenWithoutAnAlternateScreenStandsFromTheTop) {
  // On the VT100 and the Linux console the grid stays on the terminal when
  // it is put back: the closing screen clears it and starts on row 1 (the
  // VT100 has no colours, the Linux console eight).
  Screen s = framedScreen();
  for (const char* type : {"vt100", "linux"}) {
    FileTerminal t(type);
    t.terminal->present(s);
    t.terminal->close();
    const std::string closing = t.terminal->closingScreen(s);
    EXPECT_TRUE(closing.starts_with("\x1b[H\x1b[J\x1b[0;"))
        << type << ": " << ::testing::PrintToString(closing.substr(0, 12));
    EXPECT_EQ(closing.substr(6), std::string_view(type) == "vt100" ? ansiScreen(s, AnsiForm{0}) : ansiScreen(s, false))
        << type;
  }
}

TEST(Terminal, ClosingScreenStartsInColumnOneAndIsCutToTheWidth) {
  // Where the grid goes away with the alternate screen, the shell's cursor
  // may stand after some text: a row of blanks and one more take it to the
  // next row (xenl), and a carriage return to column 1 there.
  Screen s = framedScreen();
  FileTerminal t("xterm-256color");
  t.terminal->close();
  EXPECT_EQ(t.terminal->closingScreen(s), std::string(80, ' ') + "\r" + ansiScreen(s, true));

  // At 70 columns each row is 70 cells.
  FileTerminal narrow("xterm-256color");
  narrow.terminal->resize(25, 70);
  narrow.terminal->close();
  const std::string closing = narrow.terminal->closingScreen(s);
  EXPECT_TRUE(closing.starts_with(std::string(70, ' ') + "\r\x1b[0;93;44m╔══ ZEPHALUX ══╗" + std::string(54, ' ') +
                                  "\x1b[0m\n"))
      << ::testing::PrintToString(closing.substr(0, 160));
  EXPECT_EQ(closing.substr(71), ansiScreen(s, AnsiForm{16, 70}));

  // At 100 columns the blanks reach across the whole row; the rows stay 80.
  FileTerminal wide("xterm-256color");
  wide.terminal->resize(25, 100);
  wide.terminal->close();
  EXPECT_EQ(wide.terminal->closingScreen(s), std::string(100, ' ') + "\r" + ansiScreen(s, true));
}

TEST(Terminal, UnknownTypeIsDrawnAsAnAnsiTerminalAndSaysSo) {
  // The name as typed, its control characters escaped, in the note for
  // after the run.
  FileTerminal t("\x1b[31mRED\x7f");
  t.terminal->present(framedScreen());
  const std::string out = t.sent();
  EXPECT_NE(out.find("\x1b[?1049h"), std::string::npos) << "the alternate screen";
  EXPECT_NE(out.find("\x1b[93m"), std::string::npos) << "16 colours: bright yellow is colour 93";
  EXPECT_EQ(t.terminal->descriptionNote(), "unknown terminal type \"\\e[31mRED\\x7f\": drawn as an ANSI (xterm) terminal");
  EXPECT_EQ(FileTerminal("xterm-256color").terminal->descriptionNote(), "");
  // A type that terminfo has but that cannot place the cursor stays
  // refused, and so does no type at all.
  EXPECT_THROW(TerminalCaps::load("dumb"), TerminalError);
  EXPECT_THROW(TerminalCaps::load(""), TerminalError);
}

TEST(Terminal, WithoutColoursAskedNoColourIsSent) {
  // The screen as on a terminal without colours: bright text bold, the
  // status bar (on cyan) reversed, and no SGR colour anywhere, on the
  // terminal or in the closing screen.
  FileTerminal t("xterm-256color", false, false);
  const Screen s = framedScreen();
  t.terminal->present(s);
  t.terminal->close();
  const std::string sent = t.sent() + t.terminal->closingScreen(s);
  std::size_t at = 0, sequences = 0;
  while ((at = sent.find("\x1b[", at)) != std::string::npos) {
    at += 2;
    const std::size_t end = sent.find_first_not_of("0123456789;", at);
    if (end == std::string::npos || sent[end] != 'm') continue;
    ++sequences;
    std::string params = sent.substr(at, end - at);
    for (std::size_t p = 0; p <= params.size();) {
      const std::size_t semicolon = std::min(params.find(';', p), params.size());
      const int n = semicolon > p ? std::stoi(params.substr(p, semicolon - p)) : 0;
      EXPECT_TRUE(n < 30 || (n > 49 && n < 90) || n > 107) << "colour " << n << " in " << params;
      p = semicolon + 1;
    }
  }
  EXPECT_GT(sequences, 2u);
  EXPECT_NE(sent.find("\x1b[1m"), std::string::npos) << "bright as bold";
  EXPECT_NE(sent.find("\x1b[7m"), std::string::npos) << "the status bar reversed";
  EXPECT_NE(sent.find("\x1b[0;7mB│V"), std::string::npos) << "the status bar reversed in the closing screen";
}

TEST(Terminal, LocaleCharsets) {
  EXPECT_TRUE(charsetOfLocale("C.UTF-8").utf8);
  const LocaleCharset c = charsetOfLocale("C");
  EXPECT_FALSE(c.utf8);
  EXPECT_TRUE(charsetOfLocale("xx_YY.UTF-8").utf8) << "a locale the system lacks, by its name";
  EXPECT_TRUE(charsetOfLocale("xx_YY.utf8").utf8);
  EXPECT_FALSE(charsetOfLocale("xx_YY.ISO-8859-1").utf8);
}

TEST(AnsiScreen, RowsInTheirColoursUpToTheLastNonBlankRow) {
  Screen s;  // yellow on blue everywhere
  s.cell(1, 1).ch = 'A';
  s.cell(1, 2) = Cell{static_cast<unsigned char>("╗"_cp[0]), 15, 1};
  s.cell(3, 80) = Cell{'*', 30, 11};  // blinking yellow on cyan
  std::string expected = "\x1b[0;93;44mA\x1b[0;97;44m╗\x1b[0;93;44m" + std::string(78, ' ') + "\x1b[0m\n" +
                         "\x1b[0;93;44m" + std::string(80, ' ') + "\x1b[0m\n" + "\x1b[0;93;44m" + std::string(79, ' ') +
                         "\x1b[0;5;93;46m*\x1b[0m\n";
  EXPECT_EQ(ansiScreen(s), expected);
  std::string eight = ansiScreen(s, false);
  EXPECT_TRUE(eight.starts_with("\x1b[0;1;33;44mA")) << eight.substr(0, 20);
  EXPECT_EQ(ansiScreen(Screen{}), "\x1b[0m\n");
}

TEST(AnsiScreen, BlankRowsAboveTheCursorStayInTheirColours) {
  // A closing screen: text on row 1, the cursor at the start of row 20.
  Screen s;
  s.cell(1, 1).ch = 'A';
  s.cursor = Cursor{20, 1};
  const std::string blankRow = "\x1b[0;93;44m" + std::string(80, ' ') + "\x1b[0m\n";
  std::string expected = "\x1b[0;93;44mA" + std::string(79, ' ') + "\x1b[0m\n";
  for (int r = 2; r <= 19; ++r) expected += blankRow;
  EXPECT_EQ(ansiScreen(s), expected);
  s.cursor = Cursor{20, 5};  // within row 20: that row too
  EXPECT_EQ(ansiScreen(s), expected + blankRow);
}

}  // namespace
}  // namespace zx
