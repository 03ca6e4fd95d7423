// The program's entry: answers --help and --version, runs the script forms
// (one conversion from the command line, a stream of conversions with --to
// or --batch); without arguments, with its input a terminal, opens the
// terminal backend, runs the conversion program in it and puts the terminal
// back on every way out; with its input a pipe or a file, runs the same
// program on the plain-text backend.
//
// Exit status of the script forms: 0 when every conversion was answered, 1
// when one was refused or the output could not be written, 2 for a command
// line that asks for no conversion (an unknown option, a keyword, a missing
// target, a refused rate).
//
// Exit status without arguments: 0 after the exit path, and at the end of
// plain-text input;
// 128 and the signal's number after SIGINT (130), SIGHUP (129), SIGTERM (143)
// or SIGQUIT (131); 129 too when the terminal's input ends (a terminal read
// in single keys ends only when it has hung up, whether or not a SIGHUP comes
// first); 2 for an argument it does not take, and with its input a terminal
// but its output not one (or a terminal it cannot use); 1 after an internal
// error, when its plain-text output cannot be written or its plain-text
// input cannot be read.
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
#include <vector>

#include "screen/console.h"
#include "numbers/fault.h"
#include "plain/plain_text.h"
#include "terminal/terminal.h"
#include "catalogue/exchange_rate.h"
#include "cycle/run_state.h"
#include "cycle/script_conversion.h"
#include "cycle/steps.h"
#include "help/version.h"
#include "scripts/command_line.h"
#include "scripts/script_forms.h"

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
    "       zephalux [--rate R] [--value] WHAT [TO]\n"
    "       zephalux --to TARGET [--rate R] [--value] < LINES\n"
    "       zephalux --batch [--rate R] [--value] < TSV\n"
    "\n"
    "Zephalux is a conversion calculator for units, temperatures and money,\n"
    "shown on an 80x25 text screen; type ?1 at its CONVERT WHAT? prompt for\n"
    "help.\n"
    "\n"
    "In a terminal it runs full-screen. With its standard input a pipe or a\n"
    "file it runs the same session as plain text: the input lines are what is\n"
    "typed, and each line of the screen is written to standard output as it\n"
    "leaves the screen, the last screen at the end. For example:\n"
    "\n"
    "  printf '\\n62 miles per hour\\nkm per hour\\n' | zephalux\n"
    "\n"
    "With WHAT (a line as typed at CONVERT WHAT?) and TO (a line as typed at\n"
    "CONVERT TO?) it prints the result lines and exits; a temperature or a\n"
    "query (? UNITS) needs no TO. With --to or --batch it converts each line\n"
    "of standard input and writes one line for each, at once:\n"
    "\n"
    "  zephalux '62 miles per hour' 'km per hour'\n"
    "  zephalux --value '-40 F' C\n"
    "  printf '1 mile\\n5 km\\n' | zephalux --value --to m\n"
    "\n"
    "  --to TARGET  each input line is a WHAT line, converted to TARGET\n"
    "  --batch      each input line is a WHAT line, a TAB and a TO line\n"
    "  --value      only the converted value, as a number other programs read\n"
    "  --rate R     the exchange rate of the rate dialog (default 1.344)\n"
    "  --help       show this text\n"
    "  --version    show the name and version\n"
    "\n"
    "Exit status: 0 when every conversion was answered, 1 when one was refused\n"
    "(its lines go to standard error) or the output failed, 2 for a command\n"
    "line that asks for no conversion.\n";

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
  if (plain.inputError() != 0 && plain.endingSignal() == 0) {
    std::fprintf(stderr, "zephalux: cannot read standard input: %s\n", std::strerror(plain.inputError()));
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

// The text of --help or --version on standard output: status 0, or 1 with
// one line on standard error when it cannot be written (a full disk, a
// closed pipe).
int answer(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "zephalux: cannot write to standard output: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}

// The forms of the command line other than the screen.
int runCommandLine(const zx::CommandLine& line) {
  using Form = zx::CommandLine::Form;
  switch (line.form) {
    case Form::Screen: break;
    case Form::Help: return answer(kUsage);
    case Form::Version:
      return answer("zephalux " + std::string(zx::kVersion) + "\nLicense MIT: <https://opensource.org/licenses/MIT>\n");
    case Form::Usage: std::fprintf(stderr, "zephalux: %s\n", line.usageError.c_str()); return 2;
    case Form::One:
    case Form::StreamTo:
    case Form::Batch: {
      zx::ScriptOutput output;
      double rate = zx::kDefaultExchangeRate;
      if (line.rate) {
        const zx::RateArgument argument = zx::exchangeRateArgument(*line.rate);
        if (!argument.rate) {
          output.note("zephalux: " + argument.why);
          return 2;
        }
        if (!argument.why.empty()) output.note("zephalux: " + argument.why);
        rate = *argument.rate;
      }
      zx::ScriptConversions conversions(rate);
      if (line.form == Form::One) {
        zx::ScriptAsk ask;
        ask.what = line.what;
        if (line.to) ask.to = *line.to;
        ask.valueOnly = line.value;
        return zx::runOneConversion(conversions, ask, output);
      }
      zx::StreamForm form;
      if (line.form == Form::StreamTo) {
        // A target that no line can be converted to is refused at once.
        zx::ScriptReply checked;
        conversions.checkTarget(line.target, checked);
        if (checked.outcome != zx::ScriptReply::Outcome::Answered) {
          output.note("zephalux: --to: " + checked.lines.front());
          return 2;
        }
        form.target = line.target;
      }
      form.valueOnly = line.value;
      zx::LineReader input;
      return zx::runStream(conversions, form, input, output);
    }
  }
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
  try {
    if (argc > 1) return runCommandLine(zx::readCommandLine(std::vector<std::string_view>(argv + 1, argv + argc)));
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
