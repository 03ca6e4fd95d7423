// Lines in and out for the script forms: input lines read from a descriptor
// in blocks, answers written as UTF-8 lines, diagnostics on standard error.
//
// Memory stays the same however many lines pass: the input is held in one
// block and a line longer than the block is refused, not kept; the output is
// held until it is sent, which happens before the program would wait for
// more input (so a program that writes a line and then reads the answer, a
// co-process, gets it at once), when 64 KiB are held, and at the end.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace zx {

class LineReader {
 public:
  explicit LineReader(int in = 0);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  enum class Got {
    Line,     // `line` holds it, without its line feed (and without a CR before that)
    TooLong,  // a line longer than any line a conversion takes; it is passed over
    End,      // the input has ended (a last line without a line feed was a Line)
    Error,    // the input could not be read: error() says why
  };
  // The next line. `line` stays valid until the next call.
  Got next(std::string_view& line);
  // Whether the next line has come already, so next() will not wait.
  bool lineAtHand() const;
  int error() const { return error_; }

 private:
  bool fill();  // one read(): false at the end of input or on an error

  int in_;
  std::unique_ptr<char[]> buffer_;
  std::size_t start_ = 0;  // unread bytes: buffer_[start_, end_)
  std::size_t end_ = 0;
  bool ended_ = false;
  bool skipping_ = false;  // inside a line that was too long, up to its line feed
  int error_ = 0;
};

class ScriptOutput {
 public:
  explicit ScriptOutput(int out = 1, int err = 2);
  ~ScriptOutput();
  ScriptOutput(const ScriptOutput&) = delete;
  ScriptOutput& operator=(const ScriptOutput&) = delete;

  // A line of code page 437 text, written as UTF-8 without its trailing
  // blanks, then a line feed.
  void line(std::string_view text);
  // Sends what is held.
  void flush();
  // A line on standard error, after everything held for standard output
  // (so the two keep their order on a terminal that shows both).
  void note(std::string_view text);
  // The errno of a failed write to standard output, or 0; after a failure
  // nothing more is written there.
  int error() const { return error_; }

 private:
  int out_;
  int err_;
  std::unique_ptr<char[]> held_;
  std::size_t size_ = 0;
  int error_ = 0;
};

}  // namespace zx
