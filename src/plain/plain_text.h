// The plain-text backend: the screen model as a stream of text lines, for
// input and output that are not a terminal (pipes, files, scripts, screen
// readers).
//
// Keys are the bytes of the input, decoded as the terminal's are (UTF-8 to
// code page 437, CR, LF or CR LF one Enter, escape sequences as special
// keys). Nothing is drawn while the program waits for a key; instead each row
// of the text area is written as a line of UTF-8 at the moment it leaves the
// screen: when it scrolls off the top, or when the text area is cleared
// (then down to its last row that is not blank). `finish` writes the rows of
// the final screen the same way. Row 25, the key hints, is never written;
// trailing blanks of a row are dropped; no escape sequences, no colours.
//
// Output goes out in blocks of 64 KiB, and also whenever the program would
// have to wait for input that has not come yet, so a program at the other
// end of a pipe sees every finished line. Input is read 64 KiB at a time and
// decoded a few KiB at a time: memory stays the same however long the run.
//
// Signals (when `catchSignals` is on): SIGINT, SIGTERM, SIGHUP and SIGQUIT,
// those of them not ignored at the start, are taken through a signalfd
// whenever more input is needed, and end the run with RunEnded. The end of
// input ends it too. Output goes out without blocking: a reader that stops
// reading holds it up, but a wait for the output ends for an ending signal
// too, and what is not taken within a fifth of a second after one is
// dropped, so that the run ends all the same.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "keys/key_decoder.h"
#include "screen/backend.h"
#include "screen/screen.h"

namespace zx {

struct PlainTextSetup {
  int in = 0;  // file descriptors
  int out = 1;
  bool catchSignals = true;  // the real program; off for tests
};

class PlainText : public Backend {
 public:
  explicit PlainText(const PlainTextSetup& setup = {});
  ~PlainText() override;
  PlainText(const PlainText&) = delete;
  PlainText& operator=(const PlainText&) = delete;

  Key waitKey(const Screen& screen) override;
  // Typed characters straight from the input's bytes, before they are
  // decoded into keys.
  std::size_t takeTyped(char* out, std::size_t room) override;
  // takeTyped, and the Enter after them as waitKey would hand it out.
  TypedRun waitTyped(const Screen& screen, char* out, std::size_t room) override;
  void scrolling(const Screen& screen) override;
  void clearing(const Screen& screen) override;

  // The run has ended: writes the final screen's rows down to the last one
  // that is not blank and sends everything still held.
  void finish(const Screen& screen);

  // The signal that ended the run, or 0.
  int endingSignal() const { return endingSignal_; }
  // The errno of a write to the output that failed, or 0. After a failure
  // nothing more is written and the run ends at the next key.
  int outputError() const { return outputError_; }
  // The errno of a read of the input that failed, or 0: the input ended
  // there.
  int inputError() const { return inputError_; }

 private:
  class Signals;

  void writeScreen(const Screen& screen);  // rows 1 to 24 down to the last that is not blank
  void writeRow(const ScreenRow& row);
  void flushOutput();
  // Waits until the output takes more or a signal comes; false when an
  // ending signal's patience has run out.
  bool waitForOutput();
  // The Enter that ends a typed line, where the input's bytes come to it
  // next: taken straight from them.
  bool takeEnter();
  bool decodeMore();            // false: the input has ended and every key is out
  void readInput();             // one read(), waiting for it (and for signals) if need be
  void takeSignals(bool wait);  // a signal that has come; waits for it (or input) if asked
  void noteSignal();            // notes a signal from the signalfd, if one has come
  void endForSignal() const;    // throws RunEnded for the ending signal noted, if any

  PlainTextSetup setup_;
  std::unique_ptr<Signals> signals_;

  KeyDecoder decoder_;
  std::vector<Key> keys_;  // keys decoded and not yet handed out, from next_
  std::size_t next_ = 0;
  std::unique_ptr<char[]> in_;  // bytes read and not yet decoded: in_[inStart_, inEnd_)
  std::size_t inStart_ = 0;
  std::size_t inEnd_ = 0;
  bool heldCr_ = false;  // a CR ended the last read: it waits for a possible LF
  bool inputEnded_ = false;
  int inputError_ = 0;
  int endingSignal_ = 0;
  using Clock = std::chrono::steady_clock;
  Clock::time_point giveUpAt_{};  // after an ending signal: the output's last moment

  std::unique_ptr<char[]> out_;  // text not yet written: out_[0, outSize_)
  std::size_t outSize_ = 0;
  int outputError_ = 0;
  int writeFd_ = -1;  // where the output goes: the output opened again without blocking, or as given
  bool ownWriteFd_ = false;
  bool socketOut_ = false;  // a socket, written with MSG_DONTWAIT
};

}  // namespace zx
