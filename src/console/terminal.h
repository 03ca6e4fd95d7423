// The terminal backend: the screen model drawn in a real terminal with
// ncursesw, and keys read from it.
//
// `waitKey` presents the model (the changed cells go to ncurses as wide
// characters in colour pairs, the cursor is placed, shown or hidden and
// shaped, and ncurses' own virtual screen sends only what changed), then
// blocks in poll() until a key, a signal or the end of input. Keys already
// typed are handed out before anything is drawn, so a pasted block of lines
// is drawn once.
//
// Signals (when `catchSignals` is on) reach the backend through a self-pipe:
// SIGWINCH redraws everything at the new size, and SIGINT, SIGTERM, SIGHUP
// and SIGQUIT end the run with RunEnded. End of input (read() gives 0 or an
// error, the terminal hung up) ends it too. While the terminal is smaller
// than 80x25 a message takes the place of the grid.
//
// The terminal is put back as it was found exactly once, by `close()` or the
// destructor, whichever comes first.
#pragma once

#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/key_decoder.h"
#include "console/keyboard.h"
#include "console/screen.h"

struct screen;  // ncurses' SCREEN

namespace zx {

// The terminal cannot be used (unknown type, no cursor addressing).
struct TerminalError : std::runtime_error {
  explicit TerminalError(const std::string& what) : std::runtime_error(what) {}
};

struct TerminalSetup {
  std::FILE* out = stdout;
  std::FILE* in = stdin;
  const char* termType = nullptr;  // nullptr: the TERM of the environment
  bool catchSignals = true;        // the real program; off for benchmarks and tests
  // A size that stays (rows, columns) instead of the terminal's own; for
  // output that is not a terminal.
  std::optional<std::pair<int, int>> fixedSize;
};

// Selects the user's locale; when it is not UTF-8, UTF-8 for the character
// type, so the code-page-437 characters can be drawn as Unicode.
void useUtf8Locale();

// The message shown instead of the grid on a terminal of rows x columns.
std::string tooSmallMessage(int rows, int columns);

// The screen as text for the normal screen once the terminal is closed: each
// row up to the last row that is not blank, in its colours as SGR sequences
// and its characters in UTF-8, the colours reset before each line end.
// `sixteenColours` chooses bright SGR colours (90-97) over bold (1).
std::string ansiScreen(const Screen& screen, bool sixteenColours = true);

class Terminal : public Keyboard {
 public:
  explicit Terminal(const TerminalSetup& setup = {});
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  Key waitKey(const Screen& screen) override;

  // Draws the model in the terminal (only what changed goes out).
  void present(const Screen& screen);
  // The terminal now has this size: everything is drawn again at the next
  // presentation.
  void resize(int rows, int columns);
  // Puts the terminal back as it was found. Safe to call more than once.
  void close();

  bool sixteenColours() const { return colours_ >= 16; }
  // The signal that ended the run, or 0.
  int endingSignal() const { return endingSignal_; }

 private:
  class SignalPipe;

  void takeSignals();              // reads the self-pipe; throws RunEnded for an ending signal
  void readInput();                // reads what the terminal has sent
  void waitForInput(int timeoutMs, bool flushOnTimeout);  // one poll(); -1 waits without a limit
  void drawGrid(const Screen& screen);
  void drawTooSmall(int rows, int columns);
  void placeCursor(const Cursor& cursor);
  int colourPair(int fg, int bg);

  TerminalSetup setup_;
  std::unique_ptr<SignalPipe> signals_;  // before ncurses starts, after it ends
  ::screen* ncurses_ = nullptr;
  int inFd_ = -1;
  int colours_ = 0;
  std::vector<short> pairs_;   // colour pair of each (foreground, background), 0 = none yet
  short nextPair_ = 1;

  KeyDecoder decoder_;
  std::deque<Key> keys_;       // keys decoded and not yet handed out
  bool inputEnded_ = false;
  int endingSignal_ = 0;

  Screen shown_;               // the model as last copied into ncurses
  bool shownValid_ = false;    // false: copy every cell next time
  bool showingMessage_ = false;
  int cursorShape_ = -1;       // the DECSCUSR shape last sent, -1 none
  const char* setShape_ = nullptr;    // the terminal's cursor-shape strings, if any
  const char* resetShape_ = nullptr;
};

}  // namespace zx
