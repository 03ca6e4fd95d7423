// The plain-text backend: rows leaving the screen as lines of UTF-8, keys
// from the bytes of its input, and the signals that end the run.
#include "plain/plain_text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "screen/console.h"
#include "numbers/fault.h"

namespace zx {
namespace {

// A plain-text backend reading a scratch file of given bytes and writing to
// another one, and a console over it.
struct PlainRun {
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  std::unique_ptr<PlainText> plain;
  Screen screen;
  std::unique_ptr<Console> console;

  explicit PlainRun(const std::string& input = "", bool catchSignals = false) {
    std::fwrite(input.data(), 1, input.size(), in);
    std::fflush(in);
    std::rewind(in);
    plain = std::make_unique<PlainText>(PlainTextSetup{fileno(in), fileno(out), catchSignals});
    console = std::make_unique<Console>(screen, *plain);
  }
  ~PlainRun() {
    console.reset();
    plain.reset();
    std::fclose(in);
    std::fclose(out);
  }

  // Everything written so far (after `finish`, everything).
  std::string written() {
    std::string text;
    char buffer[4096];
    ::lseek(fileno(out), 0, SEEK_SET);
    ssize_t n;
    while ((n = ::read(fileno(out), buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    return text;
  }

  // The keys until the input ends, with the typed characters that have
  // come taken `room` at a time before each key, as the line editor does.
  std::vector<Key> allKeysTakingTyped(std::size_t room) {
    std::vector<Key> keys;
    try {
      for (;;) {
        char typed[8];
        const std::size_t n = plain->takeTyped(typed, room);
        for (std::size_t i = 0; i < n; ++i) keys.push_back(Key(1, typed[i]));
        if (n == 0) keys.push_back(plain->waitKey(screen));
      }
    } catch (const RunEnded& e) {
      EXPECT_EQ(e.reason, RunEnded::Reason::EndOfInput);
    }
    return keys;
  }

  // The same, waiting for them as the line editor waits: the typed
  // characters and, where one follows them, the Enter taken with them.
  std::vector<Key> allKeysWaitingTyped(std::size_t room) {
    std::vector<Key> keys;
    try {
      for (;;) {
        char typed[8];
        const Backend::TypedRun run = plain->waitTyped(screen, typed, room);
        for (std::size_t i = 0; i < run.characters; ++i) keys.push_back(Key(1, typed[i]));
        if (run.enter) keys.push_back(kEnterKey);
        if (run.characters == 0 && !run.enter) keys.push_back(plain->waitKey(screen));
      }
    } catch (const RunEnded& e) {
      EXPECT_EQ(e.reason, RunEnded::Reason::EndOfInput);
    }
    return keys;
  }

  // The keys until the input ends.
  std::vector<Key> allKeys() {
    std::vector<Key> keys;
    try {
      for (;;) keys.push_back(plain->waitKey(screen));
    } catch (const RunEnded& e) {
      EXPECT_EQ(e.reason, RunEnded::Reason::EndOfInput);
    }
    return keys;
  }
};

TEST(PlainText, RowsAreWrittenAsTheyLeaveTheScreenAndTheFinalScreenAtTheEnd) {
  PlainRun run;
  Console& c = *run.console;
  c.print("first  ");
  c.print("");  // a blank row between two lines
  c.print("third");
  c.locate(25, 1);
  c.write("row 25 is never written");
  c.locate(24, 1);
  c.print("bottom");  // scrolls rows 1 and 2 off the top
  c.print("");
  EXPECT_EQ(run.written(), "") << "nothing goes out before a block is full or the input runs dry";
  c.clearTextArea();  // rows 1 to 21, down to the last that is not blank
  c.print("after the clear");
  run.plain->finish(run.screen);
  EXPECT_EQ(run.written(),
            "first\n"
            "\n"
            "third\n" +
                std::string(20, '\n') +
                "bottom\n"
                "after the clear\n");
}

TEST(PlainText, CharactersOfTheCodePageAreWrittenInUtf8) {
  PlainRun run;
  run.console->print("╔═╗ ±°¢ ♦ ◄──┘"_cp);
  Cell& nul = run.screen.cell(2, 1);
  nul.ch = 0;  // shows as a blank
  run.screen.cell(2, 2).ch = 'x';
  run.screen.cell(2, 3).ch = 255;  // the no-break space, blank at the end of a row
  run.plain->finish(run.screen);
  EXPECT_EQ(run.written(), "╔═╗ ±°¢ ♦ ◄──┘\n x\n");
}

TEST(PlainText, ARowIsWrittenUpToItsLastCharacterThatShows) {
  // Row 1 holds `text` from column 1 (one code-page-437 byte a cell); what
  // is written for it.
  const struct {
    std::string text;
    std::string line;
  } cases[] = {
      {"x", "x"},
      {std::string(15, 'a'), std::string(15, 'a')},
      {std::string(16, 'a'), std::string(16, 'a')},
      {std::string(17, 'a') + "  ", std::string(17, 'a')},
      {std::string(79, ' ') + "z", std::string(79, ' ') + "z"},  // only column 80 shows
      {std::string(80, 'b'), std::string(80, 'b')},
      {std::string(70, 'c') + "\xF1" + "d", std::string(70, 'c') + "±d"},  // beyond ASCII in the last columns only
      {"\xF1" + std::string(40, 'e'), "±" + std::string(40, 'e')},
      {std::string("f\0g\xFFh", 5), "f g\u00A0h"},  // 0 shows as a blank, 255 as the no-break space
      {std::string("i\0\xFF \0\xFF", 6), "i"},      // none of them shows at the end
  };
  for (const auto& c : cases) {
    PlainRun run;
    for (std::size_t i = 0; i < c.text.size(); ++i) {
      run.screen.cell(1, static_cast<int>(i) + 1).ch = static_cast<unsigned char>(c.text[i]);
    }
    run.plain->finish(run.screen);
    EXPECT_EQ(run.written(), c.line + "\n") << c.line;
  }
}

// Rows of every mix: a character beyond printable ASCII at each column, in
// runs across the sixteen-column blocks, and rows of random characters,
// each written as its characters' UTF-8 up to the last that shows.
TEST(PlainText, RowsOfEveryMixAreWrittenCharacterForCharacter) {
  std::vector<std::string> rows;
  for (std::size_t k = 0; k < kColumns; ++k) {
    std::string row(kColumns, 'a');
    row[k] = '\xF1';
    rows.push_back(row);
    std::string run = std::string(k, 'b') + "\xC4\xC4\xC4";
    run.resize(std::min(run.size(), static_cast<std::size_t>(kColumns)));
    rows.push_back(run);
    rows.push_back(std::string(k + 1, '\xCD'));
  }
  std::uint32_t seed = 24;
  for (int i = 0; i < 2000; ++i) {
    std::string row;
    const int kind = i % 4;  // mostly ASCII, mostly not, any bytes, ASCII with blanks behind
    for (std::size_t k = 0; k < kColumns; ++k) {
      seed = seed * 1664525u + 1013904223u;
      const unsigned r = seed >> 8;
      unsigned char ch = static_cast<unsigned char>(32 + r % 95);
      if ((kind == 0 && r % 23 == 0) || (kind == 1 && r % 3 != 0) || kind == 2) ch = static_cast<unsigned char>(r >> 12);
      if (kind == 3 && k > (r >> 16) % kColumns) ch = ' ';
      row.push_back(static_cast<char>(ch));
    }
    rows.push_back(row);
  }
  for (const std::string& row : rows) {
    PlainRun run;
    std::size_t end = 0;
    for (std::size_t k = 0; k < row.size(); ++k) {
      const auto ch = static_cast<unsigned char>(row[k]);
      run.screen.cell(1, static_cast<int>(k) + 1).ch = ch;
      if (!showsBlank(ch)) end = k + 1;
    }
    std::string line;
    for (std::size_t k = 0; k < end; ++k) {
      const Utf8Bytes& u = kCp437Utf8[static_cast<unsigned char>(row[k])];
      line.append(u.bytes.data(), u.size);
    }
    run.plain->finish(run.screen);
    ASSERT_EQ(run.written(), line + "\n") << line;
  }
}

TEST(PlainText, ABlankScreenWritesNothing) {
  PlainRun run;
  run.console->clearScreen();
  run.plain->finish(run.screen);
  EXPECT_EQ(run.written(), "");
}

TEST(PlainText, KeysAreDecodedAsFromATerminal) {
  struct Case {
    std::string input;
    std::vector<Key> keys;
  };
  const Case cases[] = {
      {"a1\n", {"a", "1", kEnterKey}},
      {"a\r\nb\rc\n\n", {"a", kEnterKey, "b", kEnterKey, "c", kEnterKey, kEnterKey}},
      {"\r\r\n\n\rx\r", {kEnterKey, kEnterKey, kEnterKey, kEnterKey, "x", kEnterKey}},
      {"\xC2\xB1\xE2\x95\x94", {Key(1, '\xF1'), Key(1, '\xC9')}},  // UTF-8 to code page 437
      {"x\x7f\x1b[A", {"x", kBackspaceKey, specialKey(scan::Up)}},
      {"ab\x1b", {"a", "b", kEscKey}},  // a lone ESC at the end is Esc
      {"62 miles\r\n\x1b[Dkm\x1b", {"6", "2", " ", "m", "i", "l", "e", "s", kEnterKey, specialKey(scan::Left), "k", "m", kEscKey}},
      {"", {}},
  };
  for (const Case& c : cases) {
    PlainRun run(c.input);
    EXPECT_EQ(run.allKeys(), c.keys) << c.input;
    // Typed characters taken straight from the input are the same keys.
    for (std::size_t room : {1u, 3u, 8u}) {
      PlainRun typed(c.input);
      EXPECT_EQ(typed.allKeysTakingTyped(room), c.keys) << c.input << " " << room;
      PlainRun waited(c.input);
      EXPECT_EQ(waited.allKeysWaitingTyped(room), c.keys) << c.input << " " << room;
    }
  }
}

TEST(PlainText, ACrAndAnLfInTwoReadsAreOneEnter) {
  // A read takes 64 KiB at most: the CR ends the first read, the LF begins
  // the second.
  std::string input(64 * 1024 - 1, 'x');
  input += "\r\ny\r";
  for (int typed : {0, 1, 2}) {
    PlainRun run(input);
    std::vector<Key> keys = typed == 0 ? run.allKeys() : typed == 1 ? run.allKeysTakingTyped(8) : run.allKeysWaitingTyped(8);
    ASSERT_EQ(keys.size(), 64 * 1024 - 1 + 3) << typed;
    EXPECT_EQ(keys[64 * 1024 - 1], kEnterKey);
    EXPECT_EQ(keys[64 * 1024], "y");
    EXPECT_EQ(keys[64 * 1024 + 1], kEnterKey);
  }
}

TEST(PlainText, ACrAndAnLfAcrossTheDecodingOfOneReadAreOneEnter) {
  // A read is decoded 1 KiB at a time: the CR ends one piece, the LF begins
  // the next.
  std::string input(1023, 'x');
  input += "\r\ny\r";
  for (bool waited : {false, true}) {
    PlainRun run(input);
    std::vector<Key> keys = waited ? run.allKeysWaitingTyped(8) : run.allKeys();
    ASSERT_EQ(keys.size(), 1023u + 3) << waited;
    EXPECT_EQ(keys[1023], kEnterKey);
    EXPECT_EQ(keys[1024], "y");
  }
}

TEST(PlainText, LongRunsOfOutputGoOutInBlocks) {
  PlainRun run;
  for (int i = 0; i < 2000; ++i) run.console->print(std::string(79, 'a' + i % 26));
  const std::string early = run.written();
  EXPECT_GT(early.size(), 64u * 1024) << "a full block goes out at once";
  EXPECT_EQ(early.back(), '\n') << "whole lines only";
  run.plain->finish(run.screen);
  const std::string all = run.written();
  EXPECT_EQ(all.size(), 2000u * 80) << "every row once";
}

TEST(PlainText, AnEndingSignalEndsTheRunAtTheNextRead) {
  const struct {
    int signalNumber;
    RunEnded::Reason reason;
  } cases[] = {{SIGINT, RunEnded::Reason::Interrupt},
               {SIGTERM, RunEnded::Reason::Terminate},
               {SIGHUP, RunEnded::Reason::HangUp},
               {SIGQUIT, RunEnded::Reason::Interrupt}};
  for (const auto& c : cases) {
    PlainRun run("", true);
    ::raise(c.signalNumber);  // blocked: it waits in the signalfd
    try {
      run.plain->waitKey(run.screen);
      FAIL() << "no end after signal " << c.signalNumber;
    } catch (const RunEnded& e) {
      EXPECT_EQ(e.reason, c.reason) << "signal " << c.signalNumber;
      EXPECT_EQ(run.plain->endingSignal(), c.signalNumber);
    }
  }
  sigset_t blocked;
  sigprocmask(SIG_BLOCK, nullptr, &blocked);
  EXPECT_FALSE(sigismember(&blocked, SIGINT)) << "the signal mask is back as it was";
}

TEST(PlainText, ASignalIgnoredAtTheStartStaysIgnored) {
  // As under nohup, or in a job started with trap '' INT TERM.
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction ignore {};
    struct sigaction before {};
    ignore.sa_handler = SIG_IGN;
    sigaction(signalNumber, &ignore, &before);
    {
      PlainRun run("k", true);
      ::raise(signalNumber);
      EXPECT_EQ(run.plain->waitKey(run.screen), "k") << "signal " << signalNumber;
      EXPECT_EQ(run.plain->endingSignal(), 0);
    }
    sigaction(signalNumber, &before, nullptr);
  }
}

}  // namespace
}  // namespace zx
