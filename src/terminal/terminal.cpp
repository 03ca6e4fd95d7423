// The terminal backend: presenting the screen model through the painter in
// one write() an update, reading and decoding keys, signals through a
// self-pipe, resizing, and putting the terminal back as it was found.
#include "terminal/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "numbers/fault.h"
#include "text/escaped.h"

namespace zx {

namespace {

// How long to wait for the rest of an unfinished sequence (after an ESC,
// inside an escape sequence, terminal string or UTF-8 character) before a
// lone ESC is taken as Esc and anything else unfinished is dropped. Long
// enough for the bytes of one sequence to cross a slow link apart.
constexpr int kEscWaitMs = 100;

// The signals whose news goes through the self-pipe: the ending ones, a
// resize, a suspend from the terminal (Ctrl-Z) and the continue after one.
constexpr std::array<int, 7> kCaughtSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGTSTP, SIGCONT};
// The signals that end the process without a word (a crash, an abort, a
// signal nobody asked for): the terminal is put back from the handler, then
// the signal takes the course it would have taken without it.
constexpr std::array<int, 9> kFatalSignals = {SIGSEGV, SIGABRT, SIGBUS,  SIGFPE, SIGILL,
                                              SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE};

// What the signal handlers can reach. A handler is given no context of its
// own, so these file-scope values are the one place where it finds what it
// needs; all of them are set up by Terminal::SignalPipe (installed for the
// life of a Terminal that catches signals, at most one at a time) and by
// Terminal::armRestore, and cleared again when they end.
//
// The self-pipe: the write end while a SignalPipe exists and -1 otherwise,
// and the news that a signal has arrived. onSignal only sets the flag and
// writes the signal's number into the pipe (which wakes a poll() or a
// waiting write); the pipe is read only once the flag is set.
volatile std::sig_atomic_t signalPipeWriteEnd = -1;
volatile std::sig_atomic_t signalArrived = 0;
// The terminal's input as the backend opened it for itself, waited on in a
// blocking read(), and that descriptor's status flags; -1 while there is
// none. A signal during the read ends it (EINTR); one that comes just
// before it would be missed, so onSignal also makes the descriptor
// non-blocking: the read then returns at once, and the backend makes it
// blocking again once it has taken the news.
volatile std::sig_atomic_t signalReadFd = -1;
volatile std::sig_atomic_t signalReadFlags = 0;

// For a fatal signal: the bytes that put the terminal's screen back, the
// modes it was found in, where both go, and the actions the fatal signals
// had before. `armed` is 1 only while the terminal is ours and all of it is
// in place. The other fields are plain data: a signal fence keeps the
// compiler from moving their stores past the store that arms them, or
// their loads in the handler before the load that finds them armed.
struct FatalRestore {
  volatile std::sig_atomic_t armed = 0;
  int writeFd = -1;
  int modesFd = -1;
  struct termios modes {};
  std::array<char, 512> bytes{};
  std::size_t size = 0;
  std::array<struct sigaction, kFatalSignals.size()> previous{};
  std::array<bool, kFatalSignals.size()> caught{};
};
FatalRestore fatalRestore;

extern "C" void onSignal(int signalNumber) {
  int savedErrno = errno;
  signalArrived = 1;
  int fd = signalPipeWriteEnd;
  if (fd >= 0) {
    unsigned char byte = static_cast<unsigned char>(signalNumber);
    ssize_t written = ::write(fd, &byte, 1);  // a full pipe already holds enough news
    (void)written;
  }
  const int readFd = signalReadFd;
  if (readFd >= 0) ::fcntl(readFd, F_SETFL, signalReadFlags | O_NONBLOCK);
  errno = savedErrno;
}

// Only async-signal-safe calls: write(), tcsetattr(), sigaction(), raise(),
// and fcntl() in onSignal.
extern "C" void onFatalSignal(int signalNumber) {
  if (fatalRestore.armed) {
    fatalRestore.armed = 0;
    std::atomic_signal_fence(std::memory_order_acquire);
    // The descriptor does not block: a terminal that does not read (Ctrl-S)
    // loses these bytes but the modes still come back.
    std::size_t done = 0;
    for (int tries = 0; done < fatalRestore.size && tries < 16; ++tries) {
      ssize_t n = ::write(fatalRestore.writeFd, fatalRestore.bytes.data() + done, fatalRestore.size - done);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
      } else if (n < 0 && errno != EINTR) {
        break;
      }
    }
    if (fatalRestore.modesFd >= 0) ::tcsetattr(fatalRestore.modesFd, TCSANOW, &fatalRestore.modes);
  }
  // The action from before comes back and the signal is raised again: it is
  // delivered when this handler returns (a fault, run again, meets it too),
  // so the process ends as it would have, with the same status.
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    if (kFatalSignals[i] == signalNumber) ::sigaction(signalNumber, &fatalRestore.previous[i], nullptr);
  }
  ::raise(signalNumber);
}

// SIGTTOU held back for the life of the object. The program's own changes to
// the terminal (its modes, its queues flushed, the bytes that put it back)
// are made with it held back: a program whose parent took the same Ctrl-Z
// (make, sh -c) is already in the background when it gives the terminal
// back, and SIGTTOU would stop it in the middle of that.
class TtouHeld {
 public:
  TtouHeld() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTTOU);
    ::pthread_sigmask(SIG_BLOCK, &set, &previous_);
  }
  ~TtouHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  TtouHeld(const TtouHeld&) = delete;
  TtouHeld& operator=(const TtouHeld&) = delete;

 private:
  sigset_t previous_{};
};

// The terminal's modes set, after the output sent so far has gone out when
// `when` is TCSADRAIN. A signal that comes during that wait ends it before
// the modes are set (the program's handlers do not restart calls): they are
// then set at once, so that a resize or a stop at the wrong moment never
// leaves the terminal in the other modes.
void setModes(int fd, int when, const termios& modes) {
  if (::tcsetattr(fd, when, &modes) == 0 || errno != EINTR) return;
  while (::tcsetattr(fd, TCSANOW, &modes) != 0 && errno == EINTR) {
  }
}

// The device number of the pseudo-terminals' terminal side: the terminal
// of device minor N is /dev/pts/N.
constexpr unsigned kPseudoTerminalMajor = 136;

// The pseudo-terminal `found` (what fstat said of a descriptor) opened again
// by its name, -1 where it is none or its name is not that very file: the
// one opened must be the same file, on the same device, as the one found (a
// /dev/pts of another instance of the pseudo-terminals' file system may
// have a terminal of the same number). A lookup by name costs a fraction of
// one through /proc, which makes the process's entries there first.
int openPseudoTerminal(const struct stat& found, int flags) {
  if (!S_ISCHR(found.st_mode) || major(found.st_rdev) != kPseudoTerminalMajor) return -1;
  constexpr std::string_view kDirectory = "/dev/pts/";
  std::array<char, 32> path{};
  std::copy(kDirectory.begin(), kDirectory.end(), path.begin());
  // Room for any minor number and the closing NUL.
  std::to_chars(path.data() + kDirectory.size(), path.data() + path.size() - 1, minor(found.st_rdev));
  const int own = ::open(path.data(), flags);
  if (own < 0) return -1;
  struct stat opened {};
  if (::fstat(own, &opened) == 0 && opened.st_dev == found.st_dev && opened.st_ino == found.st_ino &&
      opened.st_rdev == found.st_rdev) {
    return own;
  }
  ::close(own);
  return -1;
}

// The terminal or pipe behind `fd` (`found`, what fstat said of it) opened
// again, without blocking: a description of the backend's own, whose status
// flags it may change without touching the one the shell shares. -1 when it
// cannot be. A pseudo-terminal is opened by its name where that is the same
// terminal; anything else through /proc/self/fd: one call, which reaches the
// same terminal or pipe wherever its name is (a pipe opened without
// blocking does not wait for a new writer when its writer has gone).
// Without /proc a terminal is opened by its name.
int openAgain(int fd, const struct stat& found, int access) {
  const int flags = access | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
  int own = openPseudoTerminal(found, flags);
  if (own >= 0) return own;
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  own = ::open(self.c_str(), flags);
  char path[256];
  if (own < 0 && ::isatty(fd) && ::ttyname_r(fd, path, sizeof path) == 0) own = ::open(path, flags);
  return own;
}

}  // namespace

// The self-pipe and the handlers that write to it, and the handlers of the
// fatal signals, installed for the life of the object; the previous handlers
// come back when it ends. A signal that was ignored when the program
// started (under nohup, in a job of a script, a suspend where the shell has
// no job control) stays ignored.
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
    action.sa_flags = 0;  // no SA_RESTART: a signal ends a blocked read() or poll()
    struct sigaction fatal {};
    fatal.sa_handler = onFatalSignal;
    sigemptyset(&fatal.sa_mask);
    sigaddset(&fatal.sa_mask, SIGTTOU);  // the modes are put back from the background too
    fatal.sa_flags = 0;
    fatalRestore.armed = 0;
    // Each handler goes in with the one call that also tells the action
    // before it, the signals held back meanwhile. Where that action was to
    // ignore the signal it is put back at once, and a signal of that kind
    // that came in between is dropped with it (setting a signal ignored
    // drops one that is pending): the signal stays ignored throughout. The
    // others that came in between reach their new handlers once the
    // signals are let through again.
    sigset_t held, before;
    sigemptyset(&held);
    for (int signalNumber : kCaughtSignals) sigaddset(&held, signalNumber);
    for (int signalNumber : kFatalSignals) sigaddset(&held, signalNumber);
    ::pthread_sigmask(SIG_BLOCK, &held, &before);
    for (std::size_t i = 0; i < kCaughtSignals.size(); ++i) {
      caught_[i] = catchUnlessIgnored(kCaughtSignals[i], action, previous_[i]);
    }
    for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
      fatalRestore.caught[i] = catchUnlessIgnored(kFatalSignals[i], fatal, fatalRestore.previous[i]);
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }
  ~SignalPipe() {
    fatalRestore.armed = 0;
    for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
      if (fatalRestore.caught[i]) sigaction(kFatalSignals[i], &fatalRestore.previous[i], nullptr);
      fatalRestore.caught[i] = false;
    }
    for (std::size_t i = 0; i < kCaughtSignals.size(); ++i) {
      if (caught_[i]) sigaction(kCaughtSignals[i], &previous_[i], nullptr);
    }
    signalPipeWriteEnd = -1;
    signalReadFd = -1;
    signalArrived = 0;
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  SignalPipe(const SignalPipe&) = delete;
  SignalPipe& operator=(const SignalPipe&) = delete;

  int readEnd() const { return fds_[0]; }
  // True when `signalNumber` (one of those named above) is caught, not left
  // ignored.
  bool catches(int signalNumber) const {
    for (std::size_t i = 0; i < kCaughtSignals.size(); ++i) {
      if (kCaughtSignals[i] == signalNumber) return caught_[i];
    }
    return false;
  }

 private:
  // `signalNumber` given `action`, unless it was ignored, which it stays;
  // `previous` is the action it had. True when it is caught now.
  static bool catchUnlessIgnored(int signalNumber, const struct sigaction& action, struct sigaction& previous) {
    sigaction(signalNumber, &action, &previous);
    if (previous.sa_handler != SIG_IGN) return true;
    sigaction(signalNumber, &previous, nullptr);
    return false;
  }

  std::array<int, 2> fds_{-1, -1};
  std::array<struct sigaction, kCaughtSignals.size()> previous_{};
  std::array<bool, kCaughtSignals.size()> caught_{};
};

// The terminal's modes as they were found, and where they were set.
struct Terminal::Modes {
  int fd = -1;
  struct termios found {};
  struct termios ours {};
};

namespace {
TerminalCaps capsFor(const TerminalSetup& setup) {
  TerminalCaps caps = TerminalCaps::load(setup.termType);
  if (!setup.colours) caps.dropColours();
  return caps;
}
}  // namespace

Terminal::Terminal(const TerminalSetup& setup) : setup_(setup), caps_(capsFor(setup)), painter_(caps_) {
  if (!setup_.charset.utf8) {
    painter_.useGlyphs(asciiGlyphs(caps_));
    decoder_.useSingleByteCharset(setup_.charset.upper);
  }
  if (setup_.catchSignals) signals_ = std::make_unique<SignalPipe>();
  inFd_ = fileno(setup_.in);
  outFd_ = fileno(setup_.out);
  writeFd_ = outFd_;
  // Whether the output is a terminal, and the modes it was found in, asked
  // in one call.
  auto modes = std::make_unique<Modes>();
  const bool outTerminal = ::tcgetattr(outFd_, &modes->found) == 0;
  if (outTerminal) {
    // The terminal opened again, for writes of our own that never block:
    // a terminal that stops reading (Ctrl-S) cannot hold a signal up. The
    // descriptor found stays as it is; the shell shares it.
    struct stat found {};
    const int own = ::fstat(outFd_, &found) == 0 ? openAgain(outFd_, found, O_WRONLY) : -1;
    if (own >= 0) {
      writeFd_ = own;
      ownWriteFd_ = true;
    }
  }
  openOwnInput();
  readSize();

  // Keys one at a time (Ctrl-C still interrupts), no echo, Enter as a
  // carriage return, and a line feed that only moves down.
  int modesFd = outTerminal ? outFd_ : ::tcgetattr(inFd_, &modes->found) == 0 ? inFd_ : -1;
  if (modesFd >= 0) {
    struct termios& ours = modes->ours;
    ours = modes->found;
    ours.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    ours.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
    // No output processing: the updates are made for the terminal as they
    // are, and the kernel need not look at each of their bytes.
    ours.c_oflag &= ~static_cast<tcflag_t>(OPOST | ONLCR);
    ours.c_cc[VMIN] = 1;
    ours.c_cc[VTIME] = 0;
    // The suspend key (Ctrl-Z) is read as a byte rather than sent by the
    // terminal as SIGTSTP to the whole job at once: a parent in the same
    // job (make, sh -c) would stop at once and its shell write "Stopped"
    // and its prompt while the program's screen is still up. The program
    // gives the terminal back first, then stops the job itself.
    if (signals_ != nullptr && signals_->catches(SIGTSTP) && (ours.c_lflag & ISIG) != 0 &&
        ours.c_cc[VSUSP] != _POSIX_VDISABLE) {
      suspendKey_ = static_cast<char>(ours.c_cc[VSUSP]);
      ours.c_cc[VSUSP] = _POSIX_VDISABLE;
    }
    modes->fd = modesFd;
    setModes(modesFd, TCSADRAIN, ours);
    modes_ = std::move(modes);
  }
  reset_ = resetBytes();
  open_ = true;
  armRestore();
}

Terminal::~Terminal() { close(); }

void Terminal::openOwnInput() {
  readFd_ = inFd_;
  struct stat st {};
  if (::fstat(inFd_, &st) == 0 && (::isatty(inFd_) || S_ISFIFO(st.st_mode))) {
    const int own = openAgain(inFd_, st, O_RDONLY);
    // Its status flags are the ones it was opened with, but blocking.
    if (own >= 0 && ::fcntl(own, F_SETFL, O_RDONLY) == 0) {
      readFd_ = own;
      readFlags_ = O_RDONLY;
      ownReadFd_ = true;
    } else if (own >= 0) {
      ::close(own);
    }
  }
  // A wait for a key is the read itself where no signal can slip in before
  // it unnoticed: on a description of our own, which the handler can make
  // return at once, or where no signal is caught. Otherwise a poll() comes
  // first, as it also wakes for the self-pipe.
  if (ownReadFd_) {
    blockingReads_ = true;
    if (signals_ != nullptr) {
      signalReadFlags = readFlags_;
      signalReadFd = readFd_;
    }
  } else {
    const int flags = ::fcntl(inFd_, F_GETFL);
    blockingReads_ = signals_ == nullptr && flags >= 0 && (flags & O_NONBLOCK) == 0;
  }
}

void Terminal::readSize() {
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
  if (open_) {
    resize(rows, columns);
  } else if (rows != painter_.rows() || columns != painter_.columns()) {
    // Before the terminal is opened the painter knows nothing yet of what
    // it shows: only a size of its own is news to it.
    painter_.setSize(rows, columns);
  }
}

std::string Terminal::resetBytes() const {
  std::string bytes = painter_.usesLineSet() ? caps_.lineSetOff : std::string();
  bytes += caps_.resetAttributes;
  caps_.scrollRegion.append(bytes, 0, painter_.rows() - 1);  // the whole screen scrolls again
  // Without an alternate screen, what follows starts on the bottom row.
  if (caps_.leaveScreen.empty()) caps_.cursorAddress.append(bytes, painter_.rows() - 1, 0);
  bytes += caps_.resetShape;
  bytes += caps_.normalCursor.empty() ? caps_.visibleCursor : caps_.normalCursor;
  // The alternate screen is left blank: a terminal whose size changed since
  // the alternate screen was entered (tmux) fits what is on it to the normal
  // screen's size on the way out, and rows that no longer fit would be
  // pushed into the normal screen and its scrollback.
  if (!caps_.leaveScreen.empty()) bytes += caps_.clearScreen;
  bytes += caps_.leaveScreen;
  return bytes;
}

void Terminal::armRestore() {
  if (signals_ == nullptr) return;
  fatalRestore.armed = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  fatalRestore.writeFd = writeFd_;
  fatalRestore.modesFd = modes_ != nullptr ? modes_->fd : -1;
  if (modes_ != nullptr) fatalRestore.modes = modes_->found;
  // Before the alternate screen is entered there is nothing on it to leave.
  const std::string& bytes = entered_ ? reset_ : std::string();
  fatalRestore.size = std::min(bytes.size(), fatalRestore.bytes.size());
  std::memcpy(fatalRestore.bytes.data(), bytes.data(), fatalRestore.size);
  std::atomic_signal_fence(std::memory_order_release);
  fatalRestore.armed = 1;
}

void Terminal::disarmRestore() {
  if (signals_ != nullptr) fatalRestore.armed = 0;
}

void Terminal::giveBack() {
  disarmRestore();
  const TtouHeld held;
  const bool ending = endingSignal_ != 0;
  // After an ending signal what the terminal has not yet shown of the
  // update is not wanted, and the terminal may have stopped reading: what
  // does not go out at once is left, so the program still ends.
  if (ending && modes_ != nullptr) ::tcflush(modes_->fd, TCOFLUSH);
  const Patience patience = ending ? Patience::Brief : Patience::UntilEndingSignal;
  if (entered_) {
    send(reset_, patience);
    entered_ = false;
  }
  // Waiting for the output to drain could wait for ever on a terminal that
  // does not read.
  if (modes_ != nullptr) setModes(modes_->fd, ending ? TCSANOW : TCSADRAIN, modes_->found);
  // Keys typed meanwhile (while the output was frozen, say) were meant for
  // the program: the shell is not to run them as a command.
  if (ending && modes_ != nullptr) ::tcflush(modes_->fd, TCIFLUSH);
  painter_.forget();
  showingMessage_ = false;
}

void Terminal::close() {
  if (open_) {
    giveBack();
    open_ = false;
    modes_.reset();
  }
  disarmRestore();
  signals_.reset();
  if (ownReadFd_) {
    ::close(readFd_);
    ownReadFd_ = false;
    readFd_ = inFd_;
    blockingReads_ = false;
  }
  if (ownWriteFd_) {
    ::close(writeFd_);
    ownWriteFd_ = false;
    writeFd_ = outFd_;
  }
}

bool Terminal::send(std::string_view bytes, Patience patience) {
  if (bytes.empty()) return true;
  if (!wanted(patience)) return dropUpdate();
  const ssize_t n = ::write(writeFd_, bytes.data(), bytes.size());
  ++writes_;
  // Nearly always the terminal takes the whole update at once.
  return n == static_cast<ssize_t>(bytes.size()) || sendRest(bytes, n, patience);
}

bool Terminal::sendRest(std::string_view bytes, ssize_t n, Patience patience) {
  std::size_t done = 0;
  int briefLeftMs = 200;
  for (;;) {
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      if (done == bytes.size()) return true;
    } else if (n < 0 && errno == EINTR) {
      noteSignals();
    } else if (n < 0 && errno == EAGAIN) {
      if (!waitToWrite(patience, briefLeftMs)) break;
    } else {
      inputEnded_ = true;  // the terminal has gone: the run ends at the next wait
      break;
    }
    if (!wanted(patience)) break;
    n = ::write(writeFd_, bytes.data() + done, bytes.size() - done);
    ++writes_;
  }
  return dropUpdate();
}

bool Terminal::dropUpdate() {
  painter_.forget();  // what the terminal shows is not known now
  return false;
}

bool Terminal::waitToWrite(Patience patience, int& briefLeftMs) {
  // The terminal takes nothing now: wait until it does, or a signal comes
  // (its number in the pipe wakes the poll).
  std::array<pollfd, 2> fds{};
  fds[0] = {writeFd_, POLLOUT, 0};
  fds[1] = {signals_ ? signals_->readEnd() : -1, POLLIN, 0};
  int timeout = patience == Patience::Brief ? briefLeftMs : -1;
  auto before = std::chrono::steady_clock::now();
  int ready = ::poll(fds.data(), fds.size(), timeout);
  if (patience == Patience::Brief) {
    briefLeftMs -= static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before).count());
    if (ready == 0 || briefLeftMs <= 0) return false;
  }
  if (ready > 0 && (fds[1].revents & POLLIN)) noteSignals();
  return true;
}

std::string Terminal::closingScreen(const Screen& screen) const {
  std::string bytes;
  // The width the terminal has now, which may have changed since the grid
  // was last drawn.
  int columns = painter_.columns();
  struct winsize size {};
  if (!setup_.fixedSize && ::ioctl(outFd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) columns = size.ws_col;
  const int width = std::min(columns, kColumns);
  if (caps_.leaveScreen.empty()) {
    bytes += caps_.clearScreen;
  } else {
    // The shell's cursor is where it was before the run, which may be
    // inside a row (after `printf abc`). Blanks to the end of the row and
    // one more take a cursor that is not in column 1 onto the next row and
    // leave one that is on its own (a terminal without xenl wraps on the
    // last column itself, so one blank fewer); the carriage return then
    // brings either to column 1.
    if (caps_.autoMargins) bytes.append(static_cast<std::size_t>(caps_.newlineGlitch ? columns : columns - 1), ' ');
    bytes += '\r';
  }
  AnsiForm form;
  form.colours = caps_.colours >= 16 ? 16 : caps_.colours > 0 ? 8 : 0;
  form.width = width;
  form.glyphs = &painter_.glyphs();
  form.lineSet = painter_.usesLineSet() ? &caps_ : nullptr;
  bytes += ansiScreen(screen, form);
  return bytes;
}

std::string Terminal::descriptionNote() const {
  if (!caps_.builtIn) return {};
  return "unknown terminal type \"" + escapeControls(caps_.name) + "\": drawn as an ANSI (xterm) terminal";
}

void Terminal::resize(int rows, int columns) {
  if (!open_) return;
  painter_.setSize(rows, columns);
  reset_ = resetBytes();
  showingMessage_ = false;
  redraw_ = true;
  armRestore();
}

[[gnu::always_inline]] inline void Terminal::presentUpdate(const Screen& screen) {
  redraw_ = false;
  showingMessage_ = false;
  send(painter_.paint(screen));
}

void Terminal::present(const Screen& screen) {
  if (!open_) return;
  if (!entered_) {
    update_ += caps_.enterScreen;
    if (painter_.usesLineSet()) update_ += caps_.lineSetEnable;
    entered_ = true;
    armRestore();
  }
  if (painter_.fits() && update_.empty()) {
    presentUpdate(screen);
    return;
  }
  // Behind what had to come before it, or the message in place of the
  // grid, so that all goes out in one write().
  redraw_ = false;
  if (!painter_.fits()) {
    if (!showingMessage_) painter_.paintTooSmall(update_);
    showingMessage_ = true;
  } else {
    showingMessage_ = false;
    update_ += painter_.paint(screen);
  }
  send(update_);
  update_.clear();
}

[[gnu::always_inline]] inline void Terminal::presentForKeys(const Screen& screen) {
  // Nearly always the update alone: presentUpdate without the call of
  // present.
  if (open_ && entered_ && painter_.fits() && update_.empty()) {
    presentUpdate(screen);
  } else {
    present(screen);
  }
}

void Terminal::noteSignals() {
  if (signals_ == nullptr || !signalArrived) return;
  signalArrived = 0;
  // The handler made the reads return at once; a signal from now on does so
  // again, and its news is in the pipe read next.
  if (ownReadFd_) ::fcntl(readFd_, F_SETFL, readFlags_);
  unsigned char news[64];
  ssize_t n;
  do {
    n = ::read(signals_->readEnd(), news, sizeof news);
    for (ssize_t i = 0; i < n; ++i) {
      switch (int signalNumber = news[i]) {
        case SIGWINCH: resizeAsked_ = true; break;
        case SIGTSTP: suspendAsked_ = true; break;
        case SIGCONT:
          // A continue after a suspend that has not been acted on yet:
          // the suspend is over before it began.
          suspendAsked_ = false;
          resumeAsked_ = true;
          break;
        default:
          if (endingSignal_ == 0) endingSignal_ = signalNumber;
      }
    }
  } while (n == static_cast<ssize_t>(sizeof news));
  updateNoted();
}

bool Terminal::signalsWaiting() const { return signalArrived != 0 || signalsNoted_; }

void Terminal::takeSignals() {
  // Nearly always there is nothing: no news of a signal, nothing noted.
  if (!signalsWaiting()) return;
  actOnSignals();
}

void Terminal::actOnSignals() {
  noteSignals();
  switch (endingSignal_) {
    case 0: break;
    case SIGHUP: throw RunEnded{RunEnded::Reason::HangUp};
    case SIGTERM: throw RunEnded{RunEnded::Reason::Terminate};
    default: throw RunEnded{RunEnded::Reason::Interrupt};  // SIGINT, SIGQUIT
  }
  if (suspendAsked_) {
    suspendAsked_ = false;
    suspend();
  }
  if (resumeAsked_) {
    resumeAsked_ = false;
    resume();
  }
  if (resizeAsked_) {
    resizeAsked_ = false;
    if (!setup_.fixedSize) readSize();
  }
  updateNoted();
}

void Terminal::suspend() {
  if (!open_) return;
  // The shell gets its terminal back as it was found, then the process stops
  // as SIGTSTP's own action would stop it; it carries on here once
  // continued. After the suspend key the whole job stops, as the terminal
  // would have stopped it, the program's parents with it.
  giveBack();
  struct sigaction stop {
  }, ours{};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &ours);
  if (suspendJob_) {
    suspendJob_ = false;
    ::kill(0, SIGTSTP);
  } else {
    ::raise(SIGTSTP);
  }
  sigaction(SIGTSTP, &ours, nullptr);
  // The continue that ended the stop has left its news in the pipe: taken
  // here, it asks for no second resume. The resume is asked for in any case,
  // also where no continue comes (a stop that did not happen).
  noteSignals();
  resumeAsked_ = true;
}

void Terminal::waitForForeground() {
  if (modes_ == nullptr) return;
  for (;;) {
    const pid_t foreground = ::tcgetpgrp(modes_->fd);
    // The terminal is ours, or it has no job control to wait for.
    if (foreground < 0 || foreground == ::getpgrp()) return;
    // In the background (continued by bg, say): the process stops as a
    // background job that wants its terminal does, and looks again once
    // continued. Where that stop does not happen (SIGTTOU ignored, or no
    // shell left to continue the process) it looks again a moment later.
    struct sigaction found {};
    if (sigaction(SIGTTOU, nullptr, &found) == 0 && found.sa_handler == SIG_DFL) ::raise(SIGTTOU);
    noteSignals();
    if (endingSignal_ != 0) return;
    if (::tcgetpgrp(modes_->fd) == ::getpgrp()) return;
    pollfd news{signals_ != nullptr ? signals_->readEnd() : -1, POLLIN, 0};
    ::poll(&news, 1, 100);
    noteSignals();
    if (endingSignal_ != 0) return;
  }
}

void Terminal::resume() {
  if (!open_) return;
  // The terminal is taken only once the process is in the foreground again.
  waitForForeground();
  if (endingSignal_ != 0) return;  // the run ends without taking it
  resumeAsked_ = false;            // the continues of that wait asked for this resume
  // The shell may have set modes of its own, changed the screen and the
  // terminal's size while the program was stopped: our modes again, the
  // alternate screen entered again, everything drawn at the size read now.
  if (modes_ != nullptr) {
    const TtouHeld held;
    setModes(modes_->fd, TCSADRAIN, modes_->ours);
  }
  entered_ = false;
  painter_.forget();
  showingMessage_ = false;
  redraw_ = true;
  if (!setup_.fixedSize) readSize();
  armRestore();
}

// Inlined, with waitForInput, into the wait for a key: nearly every wait
// ends in this read.
[[gnu::always_inline]] inline void Terminal::readInput() {
  ssize_t n = ::read(readFd_, read_.data(), read_.size());
  if (n > 0 && suspendKey_.has_value()) {
    // What comes after the suspend key is dropped, as the terminal drops
    // the input queue on Ctrl-Z.
    // A read is mostly one key typed, a few bytes, looked at in a plain
    // loop; a longer one (a line pasted) by memchr.
    ssize_t at = 0;
    if (n > 8) {
      const void* found = std::memchr(read_.data(), *suspendKey_, static_cast<std::size_t>(n));
      at = found != nullptr ? static_cast<const char*>(found) - read_.data() : n;
    } else {
      while (at < n && read_[static_cast<std::size_t>(at)] != *suspendKey_) ++at;
    }
    if (at < n) {
      n = at;
      suspendAsked_ = true;
      suspendJob_ = true;
      signalsNoted_ = true;
    }
  }
  if (n > 0) {
    readStart_ = 0;
    readEnd_ = static_cast<std::size_t>(n);
  } else if ((n == 0 && !suspendAsked_) || (n < 0 && errno != EINTR && errno != EAGAIN)) {
    endInput();  // end of input, or the terminal has gone (EIO after a hang-up)
  }
}

void Terminal::endInput() {
  inputEnded_ = true;
  flushDecoder();
}

void Terminal::flushDecoder() {
  std::vector<Key>& decoded = decoded_;
  decoded.clear();
  decoder_.flush(decoded);
  for (Key& k : decoded) keys_.push_back(std::move(k));
}

void Terminal::decodeRead() {
  std::vector<Key>& decoded = decoded_;  // kept from read to read: no allocation a key
  decoded.clear();
  // Up to the next typed characters, which takeTyped may take as they are.
  readStart_ += decoder_.feedToTyped(unread(), decoded);
  for (Key& k : decoded) keys_.push_back(std::move(k));
}

std::size_t Terminal::takeTyped(char* out, std::size_t room) {
  if (!painter_.fits()) return 0;  // keys wait while the grid is not shown
  // Keys decoded already come first; bytes read are decoded only after them.
  std::size_t n = 0;
  while (n < room && !keys_.empty() && KeyDecoder::typedCharacter(keys_.front())) {
    out[n++] = keys_.front()[0];
    keys_.pop_front();
  }
  if (!keys_.empty() || readStart_ == readEnd_) return n;
  const std::size_t typed = decoder_.takePrintable(unread(), room - n);
  copyTyped(read_.data() + readStart_, typed, out + n);
  readStart_ += typed;
  return n + typed;
}

[[gnu::always_inline]] inline void Terminal::waitForInput(int timeoutMs, bool flushOnTimeout) {
  if (timeoutMs < 0 && blockingReads_) {
    readInput();  // the read itself waits; a signal ends it
  } else {
    pollForInput(timeoutMs, flushOnTimeout);
  }
}

void Terminal::pollForInput(int timeoutMs, bool flushOnTimeout) {
  std::array<pollfd, 2> fds{};
  fds[0] = {readFd_, POLLIN, 0};
  fds[1] = {signals_ ? signals_->readEnd() : -1, POLLIN, 0};
  int n = ::poll(fds.data(), fds.size(), timeoutMs);
  if (n < 0) {
    if (errno != EINTR && errno != EAGAIN) inputEnded_ = true;
    return;  // a signal: the caller reads the pipe
  }
  if (n == 0) {
    if (flushOnTimeout) flushDecoder();
    return;
  }
  if (fds[0].revents & POLLNVAL) {
    inputEnded_ = true;
  } else if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
    readInput();
  }
}

// Inlined into its two callers: the wait is on the way of every key.
[[gnu::always_inline]] inline void Terminal::awaitKeys(const Screen& screen, bool typedWillDo) {
  takeSignals();
  // Keys already read go out before anything is drawn; when none is left
  // the screen is presented and one poll() waits for more. While the
  // terminal is too small for the grid no key is acted on unseen: the keys
  // typed meanwhile wait, in order, and go out once the grid is shown again
  // (Ctrl-C, Ctrl-\ and Ctrl-Z are signals and act at once).
  bool presented = false;
  bool heldBack = false;
  for (;;) {
    // Nothing read or decoded is left, the most common case, goes straight
    // to the wait.
    if (readStart_ != readEnd_ || !keys_.empty()) {
      if (painter_.fits() && (!keys_.empty() || (typedWillDo && decoder_.startsTyped(unread())) || enterNext() > 0)) {
        break;
      }
      if (readStart_ != readEnd_) {
        decodeRead();  // the rest of the last read, before anything more is read
        continue;
      }
    }
    if (inputEnded_) throw RunEnded{RunEnded::Reason::EndOfInput};
    heldBack = heldBack || !painter_.fits();
    if (!presented || redraw_) {
      presentForKeys(screen);
      presented = true;
      takeSignals();  // a signal that stopped the update is acted on now
      if (redraw_) continue;
    }
    // Blocks in the read itself; only an unfinished escape sequence has a
    // time limit, which takes a poll().
    waitForInput(decoder_.pending() ? kEscWaitMs : -1, true);
    takeSignals();
  }
  if (heldBack && redraw_) {
    presentForKeys(screen);
    takeSignals();
  }
}

Key Terminal::waitKey(const Screen& screen) {
  awaitKeys(screen, false);
  if (keys_.empty()) {
    readStart_ += enterNext();
    return kEnterKey;
  }
  Key key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

Backend::TypedRun Terminal::waitTyped(const Screen& screen, char* out, std::size_t room) {
  if (room == 0) return {};
  awaitKeys(screen, true);
  TypedRun typed{Terminal::takeTyped(out, room), false};
  // The Enter after them, as waitKey would hand it out: with the grid
  // shown, no key decoded before it, and no signal to act on first.
  if (readStart_ != readEnd_ && painter_.fits() && keys_.empty() && !signalsWaiting()) {
    if (const std::size_t n = enterNext(); n > 0) {
      readStart_ += n;
      typed.enter = true;
    }
  }
  return typed;
}

}  // namespace zx
