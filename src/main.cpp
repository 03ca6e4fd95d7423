// The program's entry: makes sure it runs in a terminal, opens the terminal
// backend, runs the conversion program in it and puts the terminal back on
// every way out.
//
// Exit status: 0 after the exit path or at the end of input; 128 and the
// signal's number after SIGINT (130), SIGHUP (129), SIGTERM (143) or SIGQUIT
// (131); 2 without a usable interactive terminal; 1 after an internal error.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <string>

#include "console/console.h"
#include "console/fault.h"
#include "console/terminal.h"
#include "cycle/run_state.h"
#include "cycle/steps.h"

// In builds with LeakSanitizer: libtinfo keeps a little memory for the life
// of the process (and drops some when it refuses a terminal type); that is
// the library's, not a leak of this program.
extern "C" const char* __lsan_default_suppressions() { return "leak:libtinfo.so\n"; }

namespace {

int exitStatus(zx::RunEnded::Reason reason, int signalNumber) {
  using Reason = zx::RunEnded::Reason;
  switch (reason) {
    case Reason::KeysExhausted:
    case Reason::EndOfInput: return 0;
    case Reason::HangUp: return 128 + SIGHUP;
    case Reason::Terminate: return 128 + SIGTERM;
    case Reason::Interrupt: return 128 + (signalNumber != 0 ? signalNumber : SIGINT);
  }
  return 1;
}

int run() {
  zx::Terminal terminal;  // puts the terminal back when it goes out of scope
  zx::Screen screen;
  zx::Console console(screen, terminal);
  zx::Session session(console);
  try {
    zx::runProgram(session);
  } catch (const zx::RunEnded& ended) {
    int signalNumber = terminal.endingSignal();
    terminal.close();
    return exitStatus(ended.reason, signalNumber);
  }
  // The exit path has drawn the closing screen: it stays on the normal
  // screen once the terminal is back in its own modes.
  terminal.close();
  std::string closing = zx::ansiScreen(screen, terminal.sixteenColours());
  std::fwrite(closing.data(), 1, closing.size(), stdout);
  std::fflush(stdout);
  return 0;
}

}  // namespace

int main() {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    std::fputs("zephalux: needs an interactive terminal of at least 80x25\n", stderr);
    return 2;
  }
  try {
    return run();
  } catch (const zx::TerminalError& e) {
    std::fprintf(stderr, "zephalux: needs an interactive terminal of at least 80x25 (%s)\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zephalux: stopped by an internal error: %s\n", e.what());
    return 1;
  } catch (...) {
    std::fputs("zephalux: stopped by an internal error\n", stderr);
    return 1;
  }
}
