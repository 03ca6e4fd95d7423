// The terminal backend: presenting the screen model through the painter in
// one write() an update, reading and decoding keys, signals through a
// self-pipe, resizing, and putting the terminal back as it was found.
#include "console/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "console/fault.h"

namespace zx {

namespace {

// How long to wait for the rest of an unfinished sequence (after an ESC,
// inside an escape sequence, terminal string or UTF-8 character) before a
// lone ESC is taken as Esc and anything else unfinished is dropped. Long
// enough for the bytes of one sequence to cross a slow link apart.
constexpr int kEscWaitMs = 100;

// PC colour numbers (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
// 6 brown, 7 white) to ANSI colour numbers.
constexpr std::array<int, 8> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::array<int, 5> kCaughtSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH};

// The write end of the self-pipe and the news that a signal has arrived. A
// signal handler is given no context of its own, so this is the one place
// where it can find them: the descriptor while a SignalPipe exists and -1
// otherwise. The handler only sets the flag and writes the signal's number
// into the pipe (which wakes a poll()); the pipe is read only once the flag
// is set.
volatile std::sig_atomic_t signalPipeWriteEnd = -1;
volatile std::sig_atomic_t signalArrived = 0;

extern "C" void onSignal(int signalNumber) {
  int savedErrno = errno;
  signalArrived = 1;
  int fd = signalPipeWriteEnd;
  if (fd >= 0) {
    unsigned char byte = static_cast<unsigned char>(signalNumber);
    ssize_t written = ::write(fd, &byte, 1);  // a full pipe already holds enough news
    (void)written;
  }
  errno = savedErrno;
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
    signalArrived = 0;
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
    signalArrived = 0;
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

// The terminal's modes as they were found, and where they were set.
struct Terminal::Modes {
  int fd = -1;
  struct termios found {};
};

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
  // The rows above the cursor belong to the screen even when they are blank.
  lastRow = std::max(lastRow, screen.cursor.column == 1 ? screen.cursor.row - 1 : screen.cursor.row);
  lastRow = std::clamp(lastRow, 0, kRows);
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

Terminal::Terminal(const TerminalSetup& setup)
    : setup_(setup), caps_(TerminalCaps::load(setup.termType)), painter_(caps_) {
  if (setup_.catchSignals) signals_ = std::make_unique<SignalPipe>();
  inFd_ = fileno(setup_.in);
  outFd_ = fileno(setup_.out);
  int rows = caps_.sizeRows > 0 ? caps_.sizeRows : kRows;
  int columns = caps_.sizeColumns > 0 ? caps_.sizeColumns : kColumns;
  struct winsize size {};
  if (setup_.fixedSize) {
    rows = setup_.fixedSize->first;
    columns = setup_.fixedSize->second;
  } else if (::ioctl(outFd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows = size.ws_row;
    columns = size.ws_col;
  }
  painter_.setSize(rows, columns);

  // Keys one at a time (Ctrl-C still interrupts), no echo, Enter as a
  // carriage return, and a line feed that only moves down.
  int modesFd = ::isatty(outFd_) ? outFd_ : ::isatty(inFd_) ? inFd_ : -1;
  if (modesFd >= 0) {
    auto modes = std::make_unique<Modes>();
    if (::tcgetattr(modesFd, &modes->found) == 0) {
      struct termios ours = modes->found;
      ours.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
      ours.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
      ours.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
      ours.c_cc[VMIN] = 1;
      ours.c_cc[VTIME] = 0;
      modes->fd = modesFd;
      ::tcsetattr(modesFd, TCSADRAIN, &ours);
      modes_ = std::move(modes);
    }
  }
  reset_ = resetBytes();
  open_ = true;
}

Terminal::~Terminal() { close(); }

std::string Terminal::resetBytes() const {
  std::string bytes = caps_.resetAttributes;
  bytes += caps_.resetShape;
  bytes += caps_.normalCursor.empty() ? caps_.visibleCursor : caps_.normalCursor;
  bytes += caps_.leaveScreen;
  return bytes;
}

void Terminal::close() {
  if (open_) {
    open_ = false;
    if (entered_) {
      std::string bytes = reset_;
      send(bytes);
    }
    if (modes_ != nullptr) ::tcsetattr(modes_->fd, TCSADRAIN, &modes_->found);
    modes_.reset();
  }
  signals_.reset();
}

void Terminal::send(std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(outFd_, bytes.data() + done, bytes.size() - done);
    ++writes_;
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      // A signal arrived before anything was written; its news waits for
      // the next look at the flag. The update goes on.
    } else if (n < 0 && errno == EAGAIN) {
      pollfd ready{outFd_, POLLOUT, 0};
      ::poll(&ready, 1, -1);
    } else {
      inputEnded_ = true;  // the terminal has gone: the run ends at the next wait
      break;
    }
  }
  bytes.clear();
}

void Terminal::resize(int rows, int columns) {
  if (!open_) return;
  painter_.setSize(rows, columns);
  showingMessage_ = false;
  redraw_ = true;
}

void Terminal::present(const Screen& screen) {
  if (!open_) return;
  if (!entered_) {
    update_ += caps_.enterScreen;
    entered_ = true;
  }
  if (!painter_.fits()) {
    if (!showingMessage_) painter_.paintTooSmall(update_);
    showingMessage_ = true;
  } else {
    showingMessage_ = false;
    painter_.paint(screen, update_);
  }
  redraw_ = false;
  if (!update_.empty()) send(update_);
}

void Terminal::takeSignals() {
  if (signals_ != nullptr && signalArrived) {
    signalArrived = 0;
    unsigned char news[64];
    ssize_t n;
    do {
      n = ::read(signals_->readEnd(), news, sizeof news);
      for (ssize_t i = 0; i < n; ++i) {
        int signalNumber = news[i];
        if (signalNumber == SIGWINCH) {
          struct winsize size {};
          if (!setup_.fixedSize && ::ioctl(outFd_, TIOCGWINSZ, &size) == 0) resize(size.ws_row, size.ws_col);
        } else if (endingSignal_ == 0) {
          endingSignal_ = signalNumber;
        }
      }
    } while (n == static_cast<ssize_t>(sizeof news));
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
  // Keys already read go out before anything is drawn; when none is left
  // the screen is presented and one poll() waits for more.
  bool presented = false;
  while (keys_.empty()) {
    if (inputEnded_) throw RunEnded{RunEnded::Reason::EndOfInput};
    if (!presented || redraw_) {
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
