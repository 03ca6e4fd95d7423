// The terminal backend on ncursesw: presenting the screen model, reading and
// decoding keys, signals through a self-pipe, resizing, and putting the
// terminal back as it was found.
#include "console/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "console/fault.h"

// ncurses last: its macros (erase, clear, move, refresh, timeout...) would
// otherwise reach into the headers above.
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace zx {

namespace {

// How long to wait for the rest of an unfinished sequence (after an ESC,
// inside an escape sequence, terminal string or UTF-8 character) before a
// lone ESC is taken as Esc and anything else unfinished is dropped. Long
// enough for the bytes of one sequence to cross a slow link apart.
constexpr int kEscWaitMs = 100;

// PC colour numbers (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
// 6 brown, 7 white) to ANSI / curses colour numbers.
constexpr std::array<int, 8> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::array<int, 5> kCaughtSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH};

// The write end of the self-pipe. A signal handler is given no context of its
// own, so this is the one place where it can find the pipe: it holds the
// descriptor while a SignalPipe exists and -1 otherwise. The handler does
// nothing but write the signal's number into the pipe.
volatile std::sig_atomic_t signalPipeWriteEnd = -1;

extern "C" void onSignal(int signalNumber) {
  int savedErrno = errno;
  int fd = signalPipeWriteEnd;
  if (fd >= 0) {
    unsigned char byte = static_cast<unsigned char>(signalNumber);
    ssize_t written = ::write(fd, &byte, 1);  // a full pipe already holds enough news
    (void)written;
  }
  errno = savedErrno;
}

// A terminfo string capability, or nullptr when the terminal has none.
const char* capability(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return nullptr;
  return s;
}

std::string utf8Of(unsigned char ch) { return toUtf8(std::string_view(reinterpret_cast<const char*>(&ch), 1)); }

bool blankCell(const Cell& c) { return c.ch == ' ' || c.ch == 0 || c.ch == 255; }

}  // namespace

// The self-pipe and the handlers that write to it, installed for the life of
// the object; the previous handlers come back when it ends.
class Terminal::SignalPipe {
 public:
  SignalPipe() {
    if (signalPipeWriteEnd != -1) throw TerminalError("the signals are already caught by another terminal");
    if (::pipe2(fds_.data(), O_NONBLOCK | O_CLOEXEC) != 0) throw TerminalError(std::strerror(errno));
    signalPipeWriteEnd = fds_[1];
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocked poll() wakes up
    for (std::size_t i = 0; i < kCaughtSignals.size(); ++i) sigaction(kCaughtSignals[i], &action, &previous_[i]);
  }
  ~SignalPipe() {
    for (std::size_t i = 0; i < kCaughtSignals.size(); ++i) sigaction(kCaughtSignals[i], &previous_[i], nullptr);
    signalPipeWriteEnd = -1;
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  SignalPipe(const SignalPipe&) = delete;
  SignalPipe& operator=(const SignalPipe&) = delete;

  int readEnd() const { return fds_[0]; }

 private:
  std::array<int, 2> fds_{-1, -1};
  std::array<struct sigaction, kCaughtSignals.size()> previous_{};
};

void useUtf8Locale() {
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr || (std::strcmp(codeset, "UTF-8") != 0 && std::strcmp(codeset, "utf8") != 0)) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
}

std::string tooSmallMessage(int rows, int columns) {
  return "Zephalux needs a terminal of at least 80x25 (this one is " + std::to_string(columns) + "x" +
         std::to_string(rows) + ").";
}

std::string ansiScreen(const Screen& screen, bool sixteenColours) {
  int lastRow = 0;
  for (int r = 1; r <= kRows; ++r) {
    for (const Cell& c : screen.row(r)) {
      if (!blankCell(c)) {
        lastRow = r;
        break;
      }
    }
  }
  std::string out;
  for (int r = 1; r <= lastRow; ++r) {
    int shownFg = -1, shownBg = -1;
    for (const Cell& c : screen.row(r)) {
      if (c.fg != shownFg || c.bg % 8 != shownBg) {
        int fg = c.fg & 15;
        out += "\x1b[0;";
        if (c.fg >= 16) out += "5;";
        if (fg >= 8 && sixteenColours) {
          out += std::to_string(90 + kPcToAnsi[fg & 7]);
        } else {
          if (fg >= 8) out += "1;";
          out += std::to_string(30 + kPcToAnsi[fg & 7]);
        }
        out += ";" + std::to_string(40 + kPcToAnsi[c.bg & 7]) + "m";
        shownFg = c.fg;
        shownBg = c.bg % 8;
      }
      out += utf8Of(c.ch);
    }
    // The colours go back before the line end, so a scrolling terminal does
    // not paint the next line.
    out += "\x1b[0m\n";
  }
  if (lastRow == 0) out += "\x1b[0m\n";
  return out;
}

Terminal::Terminal(const TerminalSetup& setup) : setup_(setup), pairs_(16 * 8, 0) {
  // The handlers come first: ncurses then leaves SIGINT, SIGTERM and
  // SIGWINCH to us instead of installing its own.
  if (setup_.catchSignals) signals_ = std::make_unique<SignalPipe>();
  inFd_ = fileno(setup_.in);
  ncurses_ = newterm(setup_.termType, setup_.out, setup_.in);
  if (ncurses_ == nullptr) {
    const char* type = setup_.termType ? setup_.termType : std::getenv("TERM");
    throw TerminalError(std::string("cannot use the terminal type \"") + (type ? type : "") + "\"");
  }
  set_term(ncurses_);
  if (capability("cup") == nullptr) {
    endwin();
    delscreen(ncurses_);
    ncurses_ = nullptr;
    throw TerminalError("the terminal cannot place the cursor");
  }
  cbreak();     // keys one at a time; Ctrl-C still interrupts
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  if (has_colors() && start_color() == OK && COLOR_PAIRS > 1) colours_ = COLORS;
  setShape_ = capability("Ss");
  resetShape_ = capability("Se");
  if (setShape_ == nullptr || resetShape_ == nullptr) setShape_ = resetShape_ = nullptr;
  if (setup_.fixedSize) resize(setup_.fixedSize->first, setup_.fixedSize->second);
}

Terminal::~Terminal() { close(); }

void Terminal::close() {
  if (ncurses_ != nullptr) {
    set_term(ncurses_);
    if (cursorShape_ >= 0) {
      std::fputs(resetShape_, setup_.out);
      std::fflush(setup_.out);
    }
    endwin();
    delscreen(ncurses_);
    ncurses_ = nullptr;
    std::fflush(setup_.out);
  }
  signals_.reset();
}

void Terminal::resize(int rows, int columns) {
  if (ncurses_ == nullptr) return;
  set_term(ncurses_);
  resizeterm(rows, columns);
  werase(stdscr);
  clearok(curscr, TRUE);  // what the terminal shows after a resize is not known
  shownValid_ = false;
  showingMessage_ = false;
}

int Terminal::colourPair(int fg, int bg) {
  if (colours_ == 0) return 0;
  int index = (fg & 15) * 8 + (bg & 7);
  if (pairs_[index] == 0) {
    if (nextPair_ >= COLOR_PAIRS) return 0;
    auto colour = [this](int pc) { return kPcToAnsi[pc & 7] + ((pc & 8) && colours_ >= 16 ? 8 : 0); };
    init_pair(nextPair_, static_cast<short>(colour(fg & 15)), static_cast<short>(colour(bg & 7)));
    pairs_[index] = nextPair_++;
  }
  return pairs_[index];
}

void Terminal::drawGrid(const Screen& screen) {
  if (showingMessage_) {
    werase(stdscr);
    showingMessage_ = false;
    shownValid_ = false;
  }
  std::array<cchar_t, kColumns> line{};
  for (int r = 0; r < kRows; ++r) {
    if (shownValid_ && shown_.row(r + 1) == screen.row(r + 1)) continue;
    for (int c = 0; c < kColumns; ++c) {
      const Cell& cell = screen.row(r + 1)[static_cast<std::size_t>(c)];
      attr_t attributes = A_NORMAL;
      if (cell.fg >= 16) attributes |= A_BLINK;
      if ((cell.fg & 8) && colours_ < 16) attributes |= A_BOLD;
      if (colours_ == 0 && (cell.bg & 7) != 0 && (cell.bg & 7) != 1 && (cell.bg & 7) != 4 && (cell.bg & 7) != 5) {
        attributes |= A_REVERSE;  // without colours a light background shows reversed
      }
      wchar_t wide[2] = {static_cast<wchar_t>(kCp437ToUnicode[cell.ch]), L'\0'};
      setcchar(&line[c], wide, attributes, static_cast<short>(colourPair(cell.fg, cell.bg)), nullptr);
    }
    // Writing a whole row without moving the cursor: the bottom-right cell
    // needs no wrap.
    mvwadd_wchnstr(stdscr, r, 0, line.data(), kColumns);
  }
  shown_ = screen;
  shownValid_ = true;
}

void Terminal::drawTooSmall(int rows, int columns) {
  werase(stdscr);
  wattrset(stdscr, A_NORMAL);
  // The message word-wrapped to the width there is.
  std::string message = tooSmallMessage(rows, columns);
  int row = 0;
  std::size_t start = 0;
  while (start < message.size() && row < rows && columns > 0) {
    std::size_t width = static_cast<std::size_t>(columns);
    std::size_t end = std::min(message.size(), start + width);
    if (end < message.size()) {
      std::size_t blank = message.rfind(' ', end);
      if (blank != std::string::npos && blank > start) end = blank;
    }
    mvwaddnstr(stdscr, row++, 0, message.c_str() + start, static_cast<int>(end - start));
    start = end;
    while (start < message.size() && message[start] == ' ') ++start;
  }
  curs_set(0);
  showingMessage_ = true;
  shownValid_ = false;
}

void Terminal::placeCursor(const Cursor& cursor) {
  int row = std::clamp(cursor.row, 1, kRows);
  int column = std::clamp(cursor.column, 1, kColumns);
  bool underline = cursor.startLine >= 5;
  if (!cursor.visible) {
    curs_set(0);
  } else if (setShape_ != nullptr) {
    curs_set(1);  // the shape itself is sent after the refresh
  } else {
    curs_set(underline ? 1 : 2);
  }
  wmove(stdscr, row - 1, column - 1);
}

void Terminal::present(const Screen& screen) {
  if (ncurses_ == nullptr) return;
  set_term(ncurses_);
  int rows = 0, columns = 0;
  getmaxyx(stdscr, rows, columns);
  if (rows < kRows || columns < kColumns) {
    if (!showingMessage_) drawTooSmall(rows, columns);
    wrefresh(stdscr);
    return;
  }
  drawGrid(screen);
  placeCursor(screen.cursor);
  wrefresh(stdscr);
  if (setShape_ != nullptr && screen.cursor.visible) {
    int shape = screen.cursor.startLine >= 5 ? 4 : 2;  // steady underline or steady block
    if (shape != cursorShape_) {
      std::fputs(tiparm(setShape_, shape), setup_.out);
      std::fflush(setup_.out);
      cursorShape_ = shape;
    }
  }
}

void Terminal::takeSignals() {
  if (signals_ != nullptr) {
    unsigned char news[64];
    ssize_t n;
    while ((n = ::read(signals_->readEnd(), news, sizeof news)) > 0) {
      for (ssize_t i = 0; i < n; ++i) {
        int signalNumber = news[i];
        if (signalNumber == SIGWINCH) {
          struct winsize size {};
          if (!setup_.fixedSize && ::ioctl(fileno(setup_.out), TIOCGWINSZ, &size) == 0) {
            resize(size.ws_row, size.ws_col);
          }
        } else if (endingSignal_ == 0) {
          endingSignal_ = signalNumber;
        }
      }
    }
  }
  switch (endingSignal_) {
    case 0: return;
    case SIGHUP: throw RunEnded{RunEnded::Reason::HangUp};
    case SIGTERM: throw RunEnded{RunEnded::Reason::Terminate};
    default: throw RunEnded{RunEnded::Reason::Interrupt};  // SIGINT, SIGQUIT
  }
}

void Terminal::readInput() {
  char bytes[4096];
  ssize_t n = ::read(inFd_, bytes, sizeof bytes);
  std::vector<Key> decoded;
  if (n > 0) {
    decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(n)), decoded);
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    // End of input, or the terminal has gone (EIO after a hang-up).
    inputEnded_ = true;
    decoder_.flush(decoded);
  }
  for (Key& k : decoded) keys_.push_back(std::move(k));
}

void Terminal::waitForInput(int timeoutMs, bool flushOnTimeout) {
  std::array<pollfd, 2> fds{};
  fds[0] = {inFd_, POLLIN, 0};
  fds[1] = {signals_ ? signals_->readEnd() : -1, POLLIN, 0};
  int n = ::poll(fds.data(), fds.size(), timeoutMs);
  if (n < 0) {
    if (errno != EINTR && errno != EAGAIN) inputEnded_ = true;
    return;  // a signal: the caller reads the pipe
  }
  if (n == 0) {
    if (flushOnTimeout) {
      std::vector<Key> decoded;
      decoder_.flush(decoded);
      for (Key& k : decoded) keys_.push_back(std::move(k));
    }
    return;
  }
  if (fds[0].revents & POLLNVAL) {
    inputEnded_ = true;
  } else if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
    readInput();
  }
}

Key Terminal::waitKey(const Screen& screen) {
  takeSignals();
  // Keys already typed go out before anything is drawn.
  if (keys_.empty() && !inputEnded_) waitForInput(0, false);
  bool presented = false;
  while (keys_.empty()) {
    if (inputEnded_) throw RunEnded{RunEnded::Reason::EndOfInput};
    if (!presented || !shownValid_) {
      present(screen);
      presented = true;
    }
    // Blocks; only an unfinished escape sequence has a time limit.
    waitForInput(decoder_.pending() ? kEscWaitMs : -1, true);
    takeSignals();
  }
  Key key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

}  // namespace zx
