// The script forms of the real program: command lines and standard input
// against what comes out on standard output and standard error and the exit
// status, a stream's alignment of answers and refusals, --value read back
// as other programs read numbers, the locale, a write error, and a
// co-process that reads each answer before it writes the next line. Every
// run is ended if it takes longer than a few seconds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Starts the real program as a child process and compares what it writes, and its exit status,
// with literal expectations. The table tests hand their cases to runCases, which calls runProgram
// for each and leaves standard error to expectError. runProgram feeds the input and collects both
// outputs in one poll loop under a single deadline; the co-process test has its own pipes because
// it must wait for each answer before writing on. In the expectations, status 0 means everything
// was answered, 1 a refused line or a failed write, and 2 a usage error.
extern char** environ;

namespace {

// In milliseconds, as poll takes it. It bounds a whole exchange in runProgram, but each single
// wait in the co-process test.
constexpr int kDeadlineMs = 10000;

// The program built with the tests, or the one ZX_SCRIPT_PROGRAM names (the
// Release program, which the test build cannot stand in for).
const char* program() {
  const char* named = std::getenv("ZX_SCRIPT_PROGRAM");
  // An empty variable counts as unset and falls back to the program built with the tests.
  return named != nullptr && *named != '\0' ? named : ZX_PROGRAM;
}

struct Outcome {
  std::string out;
  std::string err;
  // It also stays -1 if the pipes cannot be made or a signal ends the program. A program that
  // cannot be started shows as 127, the child's exit status after a failed execve.
  int status = -1;  // the exit status; -1 when the run had to be ended
};

// Runs the program with `args`, `input` on its standard input, and the
// environment with `env` ("NAME=value") added.
Outcome runProgram(const std::vector<std::string>& args, const std::string& input = "",
               const std::vector<std::string>& env = {}, const char* outputPath = nullptr) {
  // In each pair, index 0 is the end to read from and index 1 the end to write to.
  int in[2], out[2], err[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], 0);
    // With an output path the pipe for standard output gets no writer once the child closes its
    // copies, so the parent sees its end at once and run.out stays empty.
    if (outputPath != nullptr) {
      ::dup2(::open(outputPath, O_WRONLY), 1);
    } else {
      ::dup2(out[1], 1);
    }
    ::dup2(err[1], 2);
    // The copies on 0, 1 and 2 are all the program needs. If the child kept in[1], its own
    // standard input would never reach its end, and a stream run would wait for more lines until
    // the deadline.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
    // putenv keeps the pointer rather than a copy; the strings in env stay alive until execve has
    // taken over the environment.
    for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv{const_cast<char*>(program())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // execve finds the end of the argument list by this null pointer.
    argv.push_back(nullptr);
    ::execve(program(), argv.data(), environ);
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  // A program that refuses its arguments may exit before reading its input. The write then returns
  // an error that the loop handles, where the default action of SIGPIPE would end the test
  // process. The setting stays in force after the call.
  std::signal(SIGPIPE, SIG_IGN);
  Outcome run;
  // A pipe may take only part of the input in one write, so this offset marks where the next one
  // continues.
  std::size_t written = 0;
  int toWrite = in[1];
  // Closing at once gives the program an empty standard input instead of one that stays open.
  if (input.empty()) {
    ::close(toWrite);
    toWrite = -1;
  }
  // Fixed once, before the loop, so output that trickles in cannot extend the time allowed.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
  // Counts the output pipes that have not reached their end, standard output and standard error.
  int open = 2;
  // Reading and writing share one loop because either side can fill a pipe: writing all input
  // first could block both processes, with the program waiting for its output to be read.
  while (open > 0 || toWrite >= 0) {
    // poll skips an entry whose descriptor is negative and sets its revents to 0, so finished
    // pipes can stay in the array as -1.
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {toWrite, POLLOUT, 0}};
    const int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
    // Leaves on a timeout or a poll error; the descriptors still open then show that the run was
    // incomplete.
    if (left <= 0 || ::poll(fds, 3, left) <= 0) break;
    for (int i = 0; i < 2; ++i) {
      // Any event counts, not just POLLIN: a closed pipe may report only POLLHUP, and the read
      // below must happen to see its end.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      // A read of 0 is the end of the pipe; an error is treated the same way, since nothing more
      // can be read.
      if (n > 0) {
        (i == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(n));
      } else {
        ::close(fds[i].fd);
        (i == 0 ? out[0] : err[0]) = -1;
        --open;
      }
    }
    // A reader that has gone shows up as POLLERR, which must also lead to the write so that its
    // failure closes the pipe.
    if (toWrite >= 0 && fds[2].revents != 0) {
      const ssize_t n = ::write(toWrite, input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      // Closing after the last byte is what tells the program that its input has ended. A failed
      // write gives up the rest, but the outputs are still read to their end.
      if (n <= 0 || written == input.size()) {
        ::close(toWrite);
        toWrite = -1;
      }
    }
  }
  // Something is still open only when the loop was left early. Killing the child then keeps the
  // waitpid below from waiting for a program that does not finish.
  if (open > 0 || toWrite >= 0) ::kill(pid, SIGKILL);
  for (int fd : {out[0], err[0], toWrite}) {
    if (fd >= 0) ::close(fd);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // The exit status is taken only from a run whose two outputs were read to the end and that
  // exited by itself.
  if (open == 0 && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}

// An expected standard error that ends in "..." is the beginning of what
// comes.
void expectError(const std::string& expected, const std::string& actual, const std::string& name) {
  // Only trailing dots mean a prefix match. Dots inside a message, as in "` ...oo... '", are
  // compared literally. The length test keeps the start position of compare from wrapping around
  // on a shorter string.
  if (expected.size() >= 3 && expected.compare(expected.size() - 3, 3, "...") == 0) {
    EXPECT_EQ(actual.substr(0, expected.size() - 3), expected.substr(0, expected.size() - 3)) << name;
  } else {
    EXPECT_EQ(actual, expected) << name;
  }
}

// The tables fill the fields by position: arguments, standard input, expected standard output,
// expected standard error, exit status. Adding or moving a field affects every table.
struct Case {
  std::vector<std::string> args;
  std::string input;
  std::string out;
  std::string err;
  int status;
};

void runCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    std::string name;
    // The brackets make empty and blank arguments visible in a failure message, for example "[5 m]
    // [ ] ".
    for (const std::string& a : c.args) name += "[" + a + "] ";
    const Outcome run = runProgram(c.args, c.input);
    EXPECT_EQ(run.out, c.out) << name;
    expectError(c.err, run.err, name);
    EXPECT_EQ(run.status, c.status) << name;
  }
}

// 62 times 1.609344 is exactly 99.779328. The first two lines group the digits in threes, the
// second after rounding to seven digits; the x: line carries the number ungrouped.
const std::string kResult62Mph =
    " RESULT is:  99.779 328   KiloMetres PER Hour;\n"
    "        or:  9.977 933 E+1  KiloMetres PER Hour,  (Single Precision);\n"
    "         x:  99.779328 KiloMetres PER Hour,  (RAW answer!).\n";

// The options may stand before or after the quantity, and --rate takes its value as the next
// argument or after an equals sign.
TEST(OneConversion, AnswersWithTheResultLines) {
  // The long target would not fit a screen row, so it shows that lines are not cut at 80 columns.
  // A rate of "abc" is no failure: the default 1.344 is used, the note goes to standard error and
  // the status stays 0. At that rate 1e9 $ gives 1344000000, printed without an exponent, while
  // 1.609344e+20 keeps one.
  runCases({
      {{"62 miles per hour", "km per hour"}, "", kResult62Mph, "", 0},
      {{"--value", "62 miles per hour", "km per hour"}, "", "99.779328\n", "", 0},
      {{"62 miles per hour", "km per hour", "--value"}, "", "99.779328\n", "", 0},
      // Lines are whole, however long.
      {{"1 UsSurveyAcreFt per CalendarYear", "CubicCentiMetres per MicroSecond"},
       "",
       " RESULT is:  3.911 367 960 426 18 D-05  CubicCentiMetre PER MicroSecond;\n"
       "        or:  3.911 368 E-5  CubicCentiMetre PER MicroSecond,  (Single Precision);\n"
       "         x:  3.91136796042618D-05 CubicCentiMetre PER MicroSecond,  (RAW answer!).\n",
       "",
       0},
      {{"--value", "1e20 mile", "km"}, "", "1.609344e+20\n", "", 0},
      {{"--value", "100 ukgal", "litres"}, "", "454.6092\n", "", 0},
      {{"5 cc", "inch^3"},
       "",
       " RESULT is:  0.305 118 720 473 661   Inches^3;\n"
       "        or:  3.051 187 E-1  Inches^3,  (Single Precision);\n"
       "         x:  .305118720473661 Inches^3,  (RAW answer!).\n",
       "",
       0},
      // Money at the rate given, or at the default the dialog selects.
      {{"--rate", "1.5", "1 US$", "CanDollars"},
       "",
       " RESULT is:  1.5  CanDollars, (±Absolutely or effectively so);\n"
       "        or:  1.500 000 E+0  CanDollars,  (Single Precision);\n"
       "         x:  1.5 CanDollars,  (RAW answer!).\n",
       "",
       0},
      {{"--rate=2", "--value", "1e9 $", "can$"}, "", "2000000000\n", "", 0},
      {{"--value", "1e9 $", "can$"}, "", "1344000000\n", "", 0},
      {{"--rate", "abc", "--value", "1 $", "can$"},
       "",
       "1.344\n",
       "zephalux: --rate \"abc\": DEFAULT EXCHANGE RATE!  1 US_$ = 1.34400\n",
       0},
  });
}

TEST(OneConversion, TemperaturesAndQueries) {
  // Without a TO line all four scales are listed; with one, only the line of that scale. For -40
  // F, (-40 - 32) * 5 / 9 is again -40, and adding 273.15 gives 233.15 kelvins. A leading minus
  // before a digit is read as part of the quantity, not as an option.
  runCases({
      {{"-40 F"},
       "",
       "A TEMPERATURE of                 -40.0000 °F, (degree(s) FAHRENHEIT):\n"
       "                 =               -40.0000± °C, (degree(s) CELSIUS),\n"
       "                 =              +233.1500± KELVIN(s),\n"
       "                 =              +419.6700± RANKINE(s).\n",
       "",
       0},
      {{"0 K"},
       "",
       "A TEMPERATURE of                  0.0000  KELVIN(s):\n"
       "                 =              -273.1500 °C, (degree(s) CELSIUS),\n"
       "                 =              -459.6700 °F, (degree(s) FAHRENHEIT),\n"
       "                                  0.0000 RANKINE(s).\n"
       "                                THIS IS ABSOLUTE `0'\n",
       "",
       0},
      {{"-40 F", "C"}, "", "                 =               -40.0000± °C, (degree(s) CELSIUS),\n", "", 0},
      {{"20 celsius", "fahrenheit"}, "", "                 =               +68.0000± °F, (degree(s) FAHRENHEIT),\n", "", 0},
      {{"300 K", "kelvin"}, "", "A TEMPERATURE of                +300.0000  KELVIN(s):\n", "", 0},
      {{"--value", "-40 F", "c"}, "", "-40\n", "", 0},
      {{"--value", "300 K", "F"}, "", "80.33\n", "", 0},
      {{"--value", "0 K", "R"}, "", "0\n", "", 0},
      {{"? miles per day"}, "", "DISTANCE PER TIME\n", "", 0},
      {{"? watts"}, "", "DISTANCE^2 MASS PER TIME^3\n", "", 0},
  });
}

TEST(OneConversion, RefusedLinesGoToStandardError) {
  // Shared by the zero refusal and the unpaired brackets, which print their own line first and
  // then this explanation.
  const std::string zeroLines =
      "A numeric input, NOT 0, is required; integer &│ decimal number │ fraction,\n"
      "or a proper arithmetic expression with correctly paired () parentheses;\n"
      "((6+(5*4)-2)/2) NOT 6+5*4-2/2!  Then a SPACE.  Then the unit specification.\n";
  // Standard output stays empty in every case, so a script cannot mistake a refusal for an answer.
  // The "--" is there because "-km" would otherwise stand where an option may; "+km" needs none.
  // The last line has 302 characters, over the limit of 255.
  runCases({
      {{"3 foobars", "m"}, "", "", "Undefined prefix OR unit within last input ` ...oobar... '\n", 1},
      {{"5 m", "furlongz"}, "", "", "Undefined prefix OR unit within last input ` ...rlongz... '\n", 1},
      {{"5 m^0", "m"}, "", "", "Power error in term `m^0'\n", 1},
      {{"0 m", "m"}, "", "", zeroLines, 1},
      {{"-40 m", "m"}, "", "", "Negative sign not supported except concerning temperatures!\n", 1},
      {{"(5] m", "m"},
       "",
       "",
       "ERROR! ... Parentheses (), brackets[] or braces {} are not properly paired.\n" + zeroLines,
       1},
      {{"5 metres", "seconds"}, "", "", "DISTANCE Dimension incompatibility\nTIME Dimension incompatibility\n", 1},
      {{"-300 C"},
       "",
       "",
       "BELOW ABSOLUTE 0, (i.e., Which is  -273.15 °C, exactly),\n"
       "                  (                -459.67 °F, exactly),\n"
       "                  (                 0       Kelvin).\n"
       "                  (                 0       Rankine).\n",
       1},
      {{"--", "5 m", "-km"}, "", "", "A sign prefix is not allowed.\n", 1},
      {{"5 m", "+km"}, "", "", "A sign prefix is not allowed.\n", 1},
      {{"5 m", "5 km"}, "", "", " A numeric prefix is not allowed; if required, use a metric prefix.\n", 1},
      {{"5 m", "km,m"}, "", "", "Redo from start\n", 1},
      {{"5m", "km"}, "", "", "5m◄════  ◄════  ◄════ I N P U T   E R R O R ! ◄════  ◄════\nHow about the INPUT...", 1},
      {{"5/0 m", "m"}, "", "", "OVERFLOW or DIVIDE BY ZERO or SIMILAR SYSTEM ERROR DETECTED;\n", 1},
      {{"1D400 m", "m"}, "", "", "OVERFLOW or DIVIDE BY ZERO or SIMILAR SYSTEM ERROR DETECTED;\n", 1},
      {{std::string(300, '1') + " m", "m"}, "", "", "longer than the 255 characters a line may have\n", 1},
  });
}

TEST(OneConversion, AmbiguousNamesTakeTheDefaultAndSaySo) {
  // The choice is reported on standard error and the status stays 0, so standard output holds just
  // the number. The chain of 66 feet gives 66 * 0.3048 = 20.1168 metres.
  runCases({
      {{"--value", "1 faraday", "coulomb"},
       "",
       "96487\n",
       "zephalux: FARADAY is taken as Carbon12Faraday (ChemicalFaraday or PhysicalFaraday name the others)\n",
       0},
      {{"--value", "1 gamma", "kg"}, "", "1e-09\n", "zephalux: GAMMA is taken as MassGamma (MagneticGamma names the other)\n", 0},
      {{"--value", "1 chain", "m"},
       "",
       "20.1168\n",
       "zephalux: CHAIN is taken as Gunter'sChain (Ramden'sChain names the other)\n",
       0},
  });
}

TEST(OneConversion, WhatIsNoConversionIsAUsageError) {
  // Ends only the messages about missing, unknown, surplus or conflicting arguments; messages
  // about the content of a WHAT, TO or rate text go without it.
  const std::string help = " (see zephalux --help)\n";
  // Status 2 separates these from the refused conversions, which end with 1. Keywords are turned
  // away because they act on a prompt that a single command has not got. A comma in the rate is an
  // error here, unlike the unreadable "abc", which falls back to the default.
  runCases({
      {{"X"}, "", "", "zephalux: \"X\" is a keyword of the CONVERT WHAT? prompt, not a quantity to convert\n", 2},
      {{"'"}, "", "", "zephalux: \"'\" is a keyword of the CONVERT WHAT? prompt, not a quantity to convert\n", 2},
      {{"b"}, "", "", "zephalux: \"b\" is a keyword of the CONVERT WHAT? prompt, not a quantity to convert\n", 2},
      {{"?1"}, "", "", "zephalux: \"?1\" is a keyword of the CONVERT WHAT? prompt, not a quantity to convert\n", 2},
      {{"/ 5 m"}, "", "", "zephalux: \"/ 5 m\" is a keyword of the CONVERT WHAT? prompt, not a quantity to convert\n", 2},
      {{"="}, "", "", "zephalux: \"=\" is a keyword of the CONVERT WHAT? prompt, not a quantity to convert\n", 2},
      {{""}, "", "", "zephalux: the WHAT line is empty: at the CONVERT WHAT? prompt that reuses a line\n", 2},
      {{"5 m"}, "", "", "zephalux: \"5 m\" needs a target: a TO line to convert it to\n", 2},
      {{"5 m", "B"}, "", "", "zephalux: \"B\" is a keyword of the CONVERT TO? prompt, not a target\n", 2},
      {{"5 m", "?E"}, "", "", "zephalux: \"?E\" is a keyword of the CONVERT TO? prompt, not a target\n", 2},
      {{"5 m", "END"}, "", "", "zephalux: \"END\" ends the run at the CONVERT TO? prompt, not a target\n", 2},
      {{"5 m", "? s"}, "", "", "zephalux: \"? s\" is a query, not a target\n", 2},
      {{"5 m", " "}, "", "", "zephalux: the TO line is empty: at the CONVERT TO? prompt that reuses a target\n", 2},
      {{"? m", "ft"}, "", "", "zephalux: \"? m\" is a query, which takes no TO line\n", 2},
      {{"--value", "? m"}, "", "", "zephalux: --value has no value to give for a query\n", 2},
      {{"--value", "-40 F"}, "", "", "zephalux: --value needs a TO line naming one temperature scale\n", 2},
      {{"-40 F", "km"},
       "",
       "",
       "zephalux: a temperature converts to C, K, F, R, celsius, kelvin, fahrenheit or rankine, not \"km\"\n",
       2},
      {{"--rate", "1,5", "1 $", "can$"}, "", "", "zephalux: --rate \"1,5\": Redo from start\n", 2},
      {{"--rate", "/", "1 $", "can$"},
       "",
       "",
       "zephalux: --rate \"/\": that answer ends the run at the rate dialog; it is no rate\n",
       2},
      {{"--rate"}, "", "", "zephalux: --rate needs a value" + help, 2},
      {{"--value"}, "", "", "zephalux: needs a quantity to convert, or --to or --batch" + help, 2},
      {{"-h"}, "", "", "zephalux: takes no option \"-h\"" + help, 2},
      {{"1 m", "ft", "yd"}, "", "", "zephalux: takes no argument \"yd\" after WHAT and TO" + help, 2},
      {{"--to", "m", "--batch"}, "", "", "zephalux: takes either --to or --batch, not both" + help, 2},
      {{"--to", "m", "1 ft"},
       "",
       "",
       "zephalux: takes no argument \"1 ft\" with --to: the lines to convert come from standard input" + help,
       2},
  });
}

TEST(Stream, OneLineOutForEachLineIn) {
  // Line n of the output belongs to line n of the input, so a refusal leaves an empty line, names
  // its line number on standard error and makes the final status 1 without stopping the stream.
  // For the same reason the several lines for "-40 F" are joined with semicolons. A carriage
  // return before the line end is ignored, and a last line without a newline still counts: (6*5)
  // ft is 9.144 m. An unusable --to target ends the run with status 2 before any output.
  runCases({
      {{"--to", "m"}, "1 mile\n5 km\n", "1609.344 Metres\n5000 Metres\n", "", 0},
      {{"--value", "--to", "m"}, "1 mile\r\n5 km\r\n(6*5) ft", "1609.344\n5000\n9.144\n", "", 0},
      // A refused line keeps its place with an empty line.
      {{"--to", "m"},
       "1 mile\n5 foo\n\n2 litres\n5 km\n-40 F\n",
       "1609.344 Metres\n\n\n\n5000 Metres\n\n",
       "zephalux: line 2: Undefined prefix OR unit within last input ` ...oo... '\n"
       "zephalux: line 3: the WHAT line is empty: at the CONVERT WHAT? prompt that reuses a line\n"
       "zephalux: line 4: DISTANCE Dimension incompatibility\n"
       "zephalux: line 6: a temperature converts to C, K, F, R, celsius, kelvin, fahrenheit or rankine, not \"m\"\n",
       1},
      {{"--to", "C", "--value"}, "-40 F\n212 F\n300 K\n", "-40\n100\n26.85\n", "", 0},
      {{"--batch"},
       "1 mile\tkm\n-40 F\tC\n-40 F\n? miles per day\n5 m\n1 faraday\tcoulomb\n5 m\tft\tyd\n",
       "1.609344 KiloMetres\n"
       "                 =               -40.0000± °C, (degree(s) CELSIUS),\n"
       "A TEMPERATURE of                 -40.0000 °F, (degree(s) FAHRENHEIT):;"
       "                  =               -40.0000± °C, (degree(s) CELSIUS),;"
       "                  =              +233.1500± KELVIN(s),;                  =              +419.6700± RANKINE(s).\n"
       "DISTANCE PER TIME\n"
       "\n"
       "96487 Coulombs\n"
       "\n",
       "zephalux: line 5: \"5 m\" needs a target: a TO line to convert it to\n"
       "zephalux: line 6: FARADAY is taken as Carbon12Faraday (ChemicalFaraday or PhysicalFaraday name the others)\n"
       "zephalux: line 7: more than one TAB: a line is a WHAT line, a TAB and a TO line\n",
       1},
      {{"--batch", "--value", "--rate", "1.5"}, "1 $\tcan$\n1e20 mile\tkm\n", "1.5\n1.609344e+20\n", "", 0},
      {{"--to", "m"},
       "1 mile\n" + std::string(5000, '1') + " m\n5 km\n",
       "1609.344 Metres\n\n5000 Metres\n",
       "zephalux: line 2: longer than any line a conversion takes\n",
       1},
      {{"--to", "m"},
       std::string(300, '1') + " m\n",
       "\n",
       "zephalux: line 1: longer than the 255 characters a line may have\n",
       1},
      {{"--batch"}, "", "", "", 0},
      // A target no line can be converted to is refused before any line.
      {{"--to", "B"}, "1 m\n", "", "zephalux: --to: \"B\" is a keyword of the CONVERT TO? prompt, not a target\n", 2},
      {{"--to", "5 km"}, "1 m\n", "", "zephalux: --to:  A numeric prefix is not allowed; if required, use a metric prefix.\n", 2},
      {{"--to", ""}, "1 m\n", "", "zephalux: --to: the TO line is empty: at the CONVERT TO? prompt that reuses a target\n", 2},
  });
}

// The number --value prints reads back, as other programs read it, to the
// double the x: line's number stands for.
TEST(Value, ReadsBackToTheRawAnswer) {
  // The mix covers plain decimals, very large and very small results, a fraction that does not end
  // and an input of 18 digits, so that both ways of writing the number are put to the test.
  const std::vector<std::vector<std::string>> conversions = {
      {"62 miles per hour", "km per hour"}, {"3.8 kilograms per foot^2", "pounds per inch^2"},
      {"8000 btu per hour", "watts"},       {"1 lightyear", "km"},
      {"1 gamma", "kg"},                    {"1e20 mile", "km"},
      {"(1/3) m", "m"},                     {"1D-30 m", "lightyear"},
      {"123456789012345678 m", "inch"},     {"5 cc", "inch^3"},
  };
  for (const std::vector<std::string>& c : conversions) {
    const Outcome block = runProgram(c);
    // The marker is five characters long, so the number starts at x + 5 and runs to the next
    // blank: "x:  99.779328 KiloMetres" yields "99.779328".
    const std::size_t x = block.out.find(" x:  ");
    ASSERT_NE(x, std::string::npos) << c[0] << ": " << block.err;
    std::string raw = block.out.substr(x + 5, block.out.find(' ', x + 5) - (x + 5));
    for (char& ch : raw) {
      // strtod does not know D as an exponent letter; "3.91D-05" has to become "3.91e-05" or it
      // would stop after 3.91.
      if (ch == 'D') ch = 'e';
    }
    std::vector<std::string> valueArgs = {"--value"};
    valueArgs.insert(valueArgs.end(), c.begin(), c.end());
    const Outcome value = runProgram(valueArgs);
    // These two checks end the test at once, because a failed run may leave standard output empty
    // and back() must not be called on an empty string.
    ASSERT_EQ(value.status, 0) << c[0];
    ASSERT_EQ(value.out.back(), '\n');
    // Exact equality is meant: the texts may differ, as .305 and 0.305 do, but both must give the
    // same double.
    EXPECT_EQ(std::strtod(value.out.c_str(), nullptr), std::strtod(raw.c_str(), nullptr))
        << c[0] << ": " << value.out << " for " << raw;
    // strtod ignores what follows the number, so this separate check rules out units, commas, a D
    // exponent and words such as inf or nan.
    EXPECT_EQ(value.out.find_first_not_of("-0123456789.e+\n"), std::string::npos) << value.out;
  }
}

// A locale whose decimal point is a comma changes nothing.
TEST(Locale, OutputIsTheSameInEveryLocale) {
  // mkdtemp writes the generated name over the X characters, so this must be a writable array and
  // not a pointer to a literal.
  char folder[] = "/tmp/zx-locale.XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string locales = folder;
  const std::string make = "localedef -i de_DE -f UTF-8 " + locales + "/de_DE.UTF-8 >/dev/null 2>&1";
  // localedef can return a nonzero status for mere warnings although it has made the locale, so
  // the existing folder also counts as success.
  ASSERT_TRUE(std::system(make.c_str()) == 0 || ::access((locales + "/de_DE.UTF-8").c_str(), F_OK) == 0)
      << "localedef could not make de_DE.UTF-8 (the package locales holds its source)";
  // LOCPATH points the C library to the folder just made, so the locale need not be installed;
  // LC_ALL overrides any other locale setting inherited from the environment.
  const std::vector<std::string> german = {"LOCPATH=" + locales, "LC_ALL=de_DE.UTF-8", "LANG=de_DE.UTF-8"};
  // Each pair has a decimal point in its input or its answer, where a comma locale would show in
  // reading or in printing.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--value", "2.5 m", "ft"}, {"1234.5 m", "ft"}, {"--value", "1e20 mile", "km"}, {"-40.5 C", "F"}}) {
    const Outcome c = runProgram(args);
    // The same arguments run twice, and the run without the added variables supplies the expected
    // text.
    const Outcome de = runProgram(args, "", german);
    EXPECT_EQ(de.out, c.out) << args[1];
    EXPECT_EQ(de.status, 0);
  }
  const Outcome stream = runProgram({"--value", "--to", "ft"}, "2.5 m\n1.5 m\n", german);
  // Both lines are read and printed in one process: 2.5 / 0.3048 is 8.20209973753281.
  EXPECT_EQ(stream.out, "8.20209973753281\n4.92125984251969\n");
  std::system(("rm -rf " + locales).c_str());
}

TEST(Output, AWriteErrorIsReported) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"62 miles per hour", "km per hour"}, {"--to", "m"}}) {
    // Every write to /dev/full fails with "no space left". The single conversion and the stream
    // are both tried, since each must notice the failure and turn it into status 1.
    const Outcome run = runProgram(args, "1 mile\n", {}, "/dev/full");
    EXPECT_EQ(run.status, 1) << args[0];
    EXPECT_EQ(run.err, "zephalux: cannot write to standard output: No space left on device\n") << args[0];
  }
}

// A co-process: each answer comes before the next line is written.
TEST(Stream, AnswersEachLineBeforeTheNextIsWritten) {
  // runProgram sends its input without waiting for answers, so this test needs pipes of its own to
  // alternate between writing and reading.
  int in[2], out[2];
  ASSERT_EQ(::pipe(in), 0);
  ASSERT_EQ(::pipe(out), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(::open("/dev/null", O_WRONLY), 2);
    // The child must drop its copy of in[1]; otherwise closing the parent's end after the
    // exchanges would not end its input.
    for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
    ::execl(program(), program(), "--batch", "--value", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  // The refused "5 foo" is answered with a bare newline. Without it, a partner that waits for one
  // line per question would wait in vain.
  const std::pair<std::string, std::string> exchanges[] = {
      {"1 mile\tkm\n", "1.609344\n"}, {"5 foo\tm\n", "\n"}, {"100 C\tF\n", "212\n"}, {"1 lightyear\tkm\n", "9460550000000\n"}};
  for (const auto& [line, answer] : exchanges) {
    // A line this short fits into the empty pipe, so a single write must take all of it.
    ASSERT_EQ(::write(in[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
    std::string got;
    // An answer may arrive in several pieces; the newline marks it as complete.
    while (got.find('\n') == std::string::npos) {
      pollfd fd{out[0], POLLIN, 0};
      // If the program held its answers back until the end of its input, no data would come and
      // this wait would fail at the deadline instead of hanging.
      ASSERT_EQ(::poll(&fd, 1, kDeadlineMs), 1) << "no answer to " << line;
      char buffer[256];
      const ssize_t n = ::read(out[0], buffer, sizeof buffer);
      // A read of 0 would mean that the program ended before it had answered.
      ASSERT_GT(n, 0);
      got.append(buffer, static_cast<std::size_t>(n));
    }
    // Comparing all that was read also catches extra output that arrived together with the answer.
    EXPECT_EQ(got, answer) << line;
  }
  ::close(in[1]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(out[0]);
  // The exit status in the next check has a meaning only if the program ended by itself and not by
  // a signal.
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);  // one line was refused
}

}  // namespace
