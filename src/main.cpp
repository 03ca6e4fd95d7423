// The program's entry: answers --help and --version; with its input a
// terminal, opens the terminal backend, runs the conversion program in it and
// puts the terminal back on every way out; with its input a pipe or a file,
// runs the same program on the plain-text backend.
//
// Exit status: 0 after the exit path, and at the end of plain-text input;
// 128 and the signal's number after SIGINT (130), SIGHUP (129), SIGTERM (143)
// or SIGQUIT (131); 129 too when the terminal's input ends (a terminal read
// in single keys ends only when it has hung up, whether or not a SIGHUP comes
// first); 2 for an argument it does not take, and with its input a terminal
// but its output not one (or a terminal it cannot use); 1 after an internal
// error or when its plain-text output cannot be written.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "screen/console.h"
#include "numbers/fault.h"
#include "plain/plain_text.h"
#include "terminal/terminal.h"
#include "cycle/run_state.h"
#include "cycle/steps.h"
#include "help/version.h"
#include "text/escaped.h"

// In builds with LeakSanitizer: libtinfo keeps a little memory for the life
// of the process (and drops some when it refuses a terminal type); that is
// the library's, not a leak of this program.
extern "C" const char* __lsan_default_suppressions() { return "leak:libtinfo.so\n"; }

namespace {

int exitStatus(zx::RunEnded::Reason reason, int signalNumber) {
  using Reason = zx::RunEnded::Reason;
  switch (reason) {
    case Reason::KeysExhausted: return 0;
    case Reason::EndOfInput:
    case Reason::HangUp: return 128 + SIGHUP;
    case Reason::Terminate: return 128 + SIGTERM;
    case Reason::Interrupt: return 128 + (signalNumber != 0 ? signalNumber : SIGINT);
  }
  return 1;
}

constexpr std::string_view kUsage =
    "Usage: zephalux\n"
    "       COMMANDS | zephalux\n"
    "\n"
    "Zephalux is a conversion calculator for units, temperatures and money,\n"
    "shown on an 80x25 text screen. It takes no options; type ?1 at its\n"
    "CONVERT WHAT? prompt for help.\n"
    "\n"
    "In a terminal it runs full-screen. With its standard input a pipe or a\n"
    "file it runs the same session as plain text: the input lines are what is\n"
    "typed, and each line of the screen is written to standard output as it\n"
    "leaves the screen, the last screen at the end. For example:\n"
    "\n"
    "  printf '\\n62 miles per hour\\nkm per hour\\n' | zephalux\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the name and version\n";

int runPlainText() {
  zx::PlainText plain;
  zx::Screen screen;
  zx::Console console(screen, plain);
  zx::Session session(console);
  int status = 0;
  try {
    zx::runProgram(session);
  } catch (const zx::RunEnded& ended) {
    // Input from a pipe or a file simply runs out: the run is done.
    if (ended.reason != zx::RunEnded::Reason::EndOfInput) status = exitStatus(ended.reason, plain.endingSignal());
  }
  plain.finish(screen);
  if (plain.outputError() != 0 && plain.endingSignal() == 0) {
    std::fprintf(stderr, "zephalux: cannot write to standard output: %s\n", std::strerror(plain.outputError()));
    return 1;
  }
  return status;
}

// After the run, when the terminal type was unknown: the one line that says
// the built-in description drew the screen.
void noteDescription(const zx::Terminal& terminal) {
  const std::string note = terminal.descriptionNote();
  if (!note.empty()) std::fprintf(stderr, "zephalux: %s\n", note.c_str());
}

int runTerminal() {
  zx::TerminalSetup setup;
  setup.charset = zx::charsetOfLocale("");  // UTF-8, or ASCII and line drawing
  // NO_COLOR set and not empty: drawn as on a terminal without colours.
  const char* noColour = std::getenv("NO_COLOR");
  setup.colours = noColour == nullptr || *noColour == '\0';
  zx::Terminal terminal(setup);  // puts the terminal back when it goes out of scope
  zx::Screen screen;
  zx::Console console(screen, terminal);
  zx::Session session(console);
  try {
    zx::runProgram(session);
  } catch (const zx::RunEnded& ended) {
    int signalNumber = terminal.endingSignal();
    terminal.close();
    noteDescription(terminal);
    return exitStatus(ended.reason, signalNumber);
  }
  // The exit path has drawn the closing screen: it stays on the normal
  // screen once the terminal is back in its own modes.
  terminal.close();
  std::string closing = terminal.closingScreen(screen);
  std::fwrite(closing.data(), 1, closing.size(), stdout);
  std::fflush(stdout);
  noteDescription(terminal);
  return 0;
}

// --help and --version alone; anything else is refused, naming the first
// argument the program does not take.
int answerArguments(int argc, char** argv) {
  const std::string_view first = argv[1];
  if (argc == 2 && first == "--help") {
    std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
    return 0;
  }
  if (argc == 2 && first == "--version") {
    std::printf("zephalux %.*s\n", static_cast<int>(zx::kVersion.size()), zx::kVersion.data());
    return 0;
  }
  const char* refused = (first == "--help" || first == "--version") ? argv[2] : argv[1];
  // The argument as given, its control characters shown as escapes.
  std::fprintf(stderr, "zephalux: takes no argument \"%s\" (see zephalux --help)\n",
               zx::escapeControls(refused).c_str());
  return 2;
}

// Standard input, output or error closed by whoever started the program:
// /dev/null opened for reading in its place, so that no descriptor the
// program opens for itself takes its number and is read or written as that
// stream. A closed input then reads as an empty one, and a write to a
// closed output or error fails (Bad file descriptor) as it would have.
void fillClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", O_RDONLY);
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  fillClosedStandardDescriptors();
  if (argc > 1) return answerArguments(argc, argv);
  try {
    if (!::isatty(STDIN_FILENO)) return runPlainText();
    if (!::isatty(STDOUT_FILENO)) {
      std::fputs("zephalux: needs an interactive terminal of at least 80x25\n", stderr);
      return 2;
    }
    return runTerminal();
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
