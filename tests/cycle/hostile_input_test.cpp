// Hostile input to the whole program on the scripted console: lines far
// longer than the screen at every prompt, control characters, degenerate
// lines, deep brackets, powers and numbers beyond range. Whatever is typed,
// the screen stays intact and the run goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keys/key_decoder.h"
#include "cycle/cycle_support.h"

namespace zx {
namespace {

using test::ProgramRun;

const std::string kWhatPrompt = "┌CONVERT WHAT? ┐";
const std::string kTrapLine = "OVERFLOW or DIVIDE BY ZERO or SIMILAR SYSTEM ERROR DETECTED;";
const std::string kStatusBarAfterCycle =
    "B│V│?#│n [MetricPrefix]UNIT [PER [MetPrefix]UNIT]║Last WHAT? '│Ans x║EXIT / ◄──┘";

// The last row whose text starts with `head`, or 0.
int lastRow(const ProgramRun& run, std::string_view head) {
  for (int r = kTextRows; r >= 1; --r) {
    if (run.row(r).rfind(head, 0) == 0) return r;
  }
  return 0;
}

// The run stopped for want of keys at a fresh Brief WHAT prompt: the prompt
// line directly above the cursor, the cursor in column 1 of the line below.
void expectWaitingAtWhatPrompt(const ProgramRun& run, const std::string& what) {
  const Cursor& c = run.t.screen.cursor;
  ASSERT_GE(c.row, 2) << what;
  ASSERT_LE(c.row, kTextRows) << what;
  EXPECT_EQ(c.column, 1) << what;
  EXPECT_EQ(run.row(c.row - 1), kWhatPrompt) << what << "\n" << run.text();
  EXPECT_FALSE(run.finished) << what;
}

TEST(HostileInput, LinesLongerThanTheScreenKeepTheEditorsMaximum) {
  ASSERT_EQ(kMaxLineLength, 255u);
  const std::string longX(1000, 'x');

  // At the WHAT prompt: the line holds the first 255 characters, is refused
  // and the next cycle's prompt follows.
  ProgramRun what("<Enter>" + longX + "<Enter>");
  EXPECT_EQ(what.session.run.typedWhatLine, std::string(255, 'x'));
  expectWaitingAtWhatPrompt(what, "WHAT");
  EXPECT_EQ(what.row(25), kStatusBarAfterCycle);

  // Characters past the maximum are not stored anywhere: one Backspace
  // after them takes away the 255th.
  ProgramRun erased("<Enter>" + longX + "<BS><Enter>");
  EXPECT_EQ(erased.session.run.typedWhatLine, std::string(254, 'x'));

  // At the TO prompt.
  ProgramRun to("<Enter>5 m<Enter>" + std::string(1000, 'q') + "<Enter>");
  EXPECT_EQ(to.session.conversion.toUnitText, std::string(255, 'q'));
  expectWaitingAtWhatPrompt(to, "TO");

  // In the rate dialog: 1,000 sevens would overflow a double and fall back
  // to the default; the 255 kept give a finite rate, and the program goes on
  // to its first prompt.
  ProgramRun rate(std::string(1000, '7') + "<Enter>");
  EXPECT_DOUBLE_EQ(rate.session.run.exchangeRate, std::stod(std::string(255, '7')));
  expectWaitingAtWhatPrompt(rate, "rate");
  // Blanks after the number are part of the 255 and are trimmed away.
  ProgramRun blanksAfter("2" + std::string(1000, ' ') + "<Enter>");
  EXPECT_EQ(blanksAfter.session.run.exchangeRate, 2.0);
}

TEST(HostileInput, ALongLineTypedOnTheBottomRowScrollsAndTheScreenStaysWhole) {
  // Enough refused lines to bring the prompt to the bottom, then a line of
  // the full length that wraps over four rows there.
  std::string keys = "<Enter>";
  for (int i = 0; i < 4; ++i) keys += "nonsense<Enter>";
  keys += std::string(1000, '9') + "<Enter>";
  ProgramRun run(keys);
  EXPECT_EQ(run.session.run.typedWhatLine, std::string(255, '9'));
  expectWaitingAtWhatPrompt(run, "bottom");
  EXPECT_EQ(run.row(25), kStatusBarAfterCycle);
}

TEST(HostileInput, ControlCharactersAndForeignCharactersAreIgnored) {
  // Every key byte from 1 to 31 that does not edit the line (Backspace,
  // Tab, Esc, the line ends and the Ctrl keys of the line editor do),
  // typed between the characters of each line.
  std::string controls;
  constexpr std::string_view kEditing = "\x01\x02\x04\x05\x06\x08\t\n\x0B\r\x0E\x10\x15\x17\x1B";
  for (int b = 1; b < 32; ++b) {
    if (kEditing.find(static_cast<char>(b)) == std::string_view::npos) controls += static_cast<char>(b);
  }
  // Characters the code page lacks (keys without a character) and broken
  // UTF-8 never become typing.
  controls += "€\xC3\xFF\xE2\x82";
  auto sprinkled = [&](const std::string& line) {
    std::string out;
    for (char ch : line) out += std::string(1, ch) + controls;
    return controls + out;
  };
  const std::vector<std::string> lines = {"1.5", "62 MILES PER HOUR", "km per hour", "? watts", "100 C"};
  std::string clean, dirty;
  for (const auto& line : lines) {
    clean += line + "<Enter>";
    dirty += sprinkled(line) + "<Enter>";
  }
  ProgramRun plain(clean);
  ProgramRun hostile(dirty);
  EXPECT_EQ(hostile.text(), plain.text());
  for (int r = 1; r <= kRows; ++r) EXPECT_EQ(hostile.t.colours(r), plain.t.colours(r)) << r;
  EXPECT_EQ(hostile.t.screen.cursor, plain.t.screen.cursor);
  EXPECT_EQ(hostile.session.run.exchangeRate, 1.5);
  EXPECT_GT(hostile.findRow(" RESULT is:  99.779 328   KiloMetres PER Hour;"), 0) << hostile.text();
}

TEST(HostileInput, TerminalStringsMouseReportsAndKeysWithoutACharacterAreNoTyping) {
  // The bytes a terminal sends for the session, with late replies to colour
  // and clipboard queries, passthrough strings, mouse reports, bracketed
  // paste marks and keys that type nothing among the typed keys, read by the
  // real decoder in reads of every size from one byte to all at once.
  const std::string plainScript = "1.5<Enter>12 feet<Enter>in<Enter>62 MILES PER HOURS<BS><Enter>km per hour<Enter>";
  const std::string noise[] = {
      "\x1B]52;c;aGVsbG8=\x1B\\",
      "\x1B]11;rgb:0000/0000/0000\x07",
      "\x1BP1$r0 q\x1B\\",
      "\x1B_Gi=1;OK\x1B\\",
      "\x1B^note\x07",
      "\x1BXsos\r\x1B\\",
      "\x1B[M !!",
      "\x1B[M\x1B\r\xFF",
      "\x1B[200~",
      "\x1B[201~",
      "\x1B[Z",
      std::string(1, '\0'),
      "\x1Bx",
      "\x1B"
      "5",
      "\xE2\x82\xAC",
      "\x1B[<0;3;4M",
  };
  const std::string lines[] = {"1.5\r", "12 feet\r", "in\r", "62 MILES PER HOURS\x7F\r", "km per hour\r"};
  std::string bytes;
  std::size_t n = 0;
  for (const std::string& line : lines) {
    for (char ch : line) {
      bytes += noise[n++ % std::size(noise)];
      bytes += ch;
    }
  }
  ProgramRun plain(plainScript);
  ASSERT_GT(plain.findRow(" RESULT is:   144. Inches,"), 0) << plain.text();
  ASSERT_GT(plain.findRow(" RESULT is:  99.779 328   KiloMetres PER Hour;"), 0) << plain.text();
  for (std::size_t readSize : {std::size_t{1}, std::size_t{2}, std::size_t{5}, std::size_t{13}, bytes.size()}) {
    KeyDecoder decoder;
    std::vector<Key> keys;
    for (std::size_t at = 0; at < bytes.size(); at += readSize) {
      decoder.feed(std::string_view(bytes).substr(at, readSize), keys);
    }
    decoder.flush(keys);
    ProgramRun noisy(std::move(keys));
    EXPECT_EQ(noisy.text(), plain.text()) << "reads of " << readSize;
    EXPECT_EQ(noisy.t.screen.cursor, plain.t.screen.cursor) << "reads of " << readSize;
    EXPECT_FALSE(noisy.finished) << "reads of " << readSize;
  }
}

TEST(HostileInput, EveryUpperCharacterOfTheCodePageAtBothPrompts) {
  // Characters 128 to 255 are ordinary screen characters: they are echoed,
  // and the lines are refused as unknown units.
  std::string upper;
  for (int b = 128; b < 256; ++b) upper += toUtf8(std::string(1, static_cast<char>(b)));
  ProgramRun what("<Enter>" + upper + "<Enter>");
  EXPECT_EQ(what.session.run.typedWhatLine.size(), 128u);
  expectWaitingAtWhatPrompt(what, "WHAT");
  ProgramRun to("<Enter>5 m<Enter>" + upper + "<Enter>");
  EXPECT_EQ(to.session.conversion.toUnitText.size(), 128u);
  expectWaitingAtWhatPrompt(to, "TO");
}

TEST(HostileInput, BlankAndBracketOnlyLines) {
  struct Case {
    const char* line;
    const char* shows;  // a row the refusal leaves on the screen
  };
  const std::string numericInput = "A numeric input, NOT 0, is required; integer &│ decimal number │ fraction,";
  const std::string unpaired = "ERROR! ... Parentheses (), brackets[] or braces {} are not properly paired.";
  const std::string errorHelp = "How about the INPUT SPACES";
  const Case cases[] = {
      {"          ", numericInput.c_str()}, {" ", errorHelp.c_str()},         {"()", errorHelp.c_str()},
      {"(((((((((", errorHelp.c_str()},     {")))))))))", errorHelp.c_str()}, {"{[()]}", errorHelp.c_str()},
      {"( ) m", numericInput.c_str()},  // the blank drops out: an empty group
      {"((((( m", unpaired.c_str()},        {"))))) m", unpaired.c_str()},    {"{[( )]} m", numericInput.c_str()},
      {")( m", unpaired.c_str()},
  };
  for (const auto& c : cases) {
    ProgramRun run(std::string("<Enter>") + c.line + "<Enter>");
    EXPECT_GT(run.findRow(c.shows), 0) << "[" << c.line << "]\n" << run.text();
    expectWaitingAtWhatPrompt(run, std::string("[") + c.line + "]");
  }
  // At the TO prompt the line is a field: blanks only read as the empty
  // line, brackets as an unknown unit; the cycle starts again either way.
  for (const char* line : {"          ", "()", "((((", "}}}}", "[ ]"}) {
    ProgramRun run(std::string("<Enter>5 m<Enter>") + line + "<Enter>");
    EXPECT_EQ(run.findRow(" RESULT is:"), 0) << "[" << line << "]\n" << run.text();
    expectWaitingAtWhatPrompt(run, std::string("TO [") + line + "]");
  }
}

TEST(HostileInput, BracketsAsDeepAsTheLineEditorAllows) {
  ProgramRun run("<Enter>" + std::string(126, '(') + "2" + std::string(126, ')') + " m<Enter>cm<Enter>");
  EXPECT_GT(run.findRow(" RESULT is:   200. CentiMetres"), 0) << run.text();
}

TEST(HostileInput, ValuesBeyondRangeFallIntoTheTrapAndTheRunGoesOn) {
  // A completed cycle in Verbose mode first, so that the mode and the
  // carried texts can be seen to survive the trap.
  const std::string before = "<Enter>V<Enter>2 km<Enter>m<Enter>";
  const std::string after = "1 ft<Enter>inches<Enter>";
  const char* lines[] = {
      "5 m^40000<Enter>",          // a power beyond 16 bits
      "5 m^20000 m^20000<Enter>",  // exponents whose sum is beyond 16 bits
      "5 m^-20000 m^-20000<Enter>",
      "5 m^-40000<Enter>",
      "1D400 m<Enter>",            // a number too large for a double
      "10^400 m<Enter>",           // a power too large for a double
      "2 ft^-1000<Enter>",         // a unit factor to a power beyond a double
      "2 ft^1000<Enter>",          // ... and one that leaves too little of it
      "1e-310 m<Enter>",           // a number too small for all of a double's digits
      "1 am^20<Enter>",            // too small in base units: below every double
      "1D-300 fermi<Enter>",       // ... below the normal doubles
      "1D-300 m<Enter>lightyear<Enter>",          // the same in the target units
      "1D-300 m^2<Enter>lightyear^2<Enter>",      // ... below every double
      "5 m<Enter>m^40000<Enter>",  // the same at the TO prompt
      "5 m^20000<Enter>m^-20000<Enter>",
  };
  for (const char* line : lines) {
    ProgramRun run(before + line + "x" + after);
    const int trap = lastRow(run, kTrapLine);
    ASSERT_GT(trap, 0) << line << "\n" << run.text();
    EXPECT_EQ(run.row(trap + 1), "Please, press any key to restart") << line;
    EXPECT_EQ(run.session.run.mode, OutputMode::Verbose) << line;
    // The answer texts are those of the conversion after the trap; the
    // previous ones were kept until then (the new cycle reused nothing).
    EXPECT_EQ(run.session.run.answerText, "12. Inches") << line << "\n" << run.text();
    EXPECT_GT(lastRow(run, " RESULT is:  12. Inches"), trap) << line << "\n" << run.text();
  }
  // The carried texts are untouched by the trap itself.
  ProgramRun kept(before + "1D400 m<Enter>x");
  EXPECT_EQ(kept.session.run.answerText, "2000. Metres");
  EXPECT_EQ(kept.session.conversion.rawAnswerText, "2000 Metres");
  EXPECT_EQ(kept.session.run.savedPreviousInput, "2 KiloMetres");
  EXPECT_EQ(kept.session.run.mode, OutputMode::Verbose);
}

TEST(HostileInput, ARateSoSmallItsInverseOverflowsFallsIntoTheTrapAtTheReminder) {
  // The TO prompt's reminder shows 1 / rate, beyond a double for 1D-310.
  ProgramRun run("1D-310<Enter>5 m<Enter>?E<Enter>x");
  EXPECT_EQ(run.session.run.exchangeRate, 1e-310);
  EXPECT_GT(run.findRow(kTrapLine), 0) << run.text();
  expectWaitingAtWhatPrompt(run, "reminder");
}

TEST(HostileInput, AQueryOfAPowerBeyondRangeFallsIntoTheTrap) {
  ProgramRun run("<Enter>? m^40000<Enter>x");
  EXPECT_GT(run.findRow(kTrapLine), 0) << run.text();
  expectWaitingAtWhatPrompt(run, "query");
}

}  // namespace
}  // namespace zx
