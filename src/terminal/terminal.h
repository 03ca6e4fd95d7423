// The terminal backend: the screen model presented in a real terminal, and
// keys read from it.
//
// `waitKey` hands out keys already read; when there are none it presents
// the model (the painter's update: only what changed, a scroll of rows 1 to
// 24 sent as a scroll) in one write(), then blocks in one read() of the
// terminal opened again for the backend's own use, until a key, a signal or
// the end of input. All bytes that have arrived are read at once, so a
// pasted block of lines is drawn once, after its last key. Only the wait for
// the rest of an escape sequence and a write the terminal holds up wait in
// poll().
//
// What the terminal can do comes from terminfo (libtinfo); the terminal's
// modes (keys one at a time, no echo, Enter as a carriage return, line feeds
// that keep the column) are set with termios while the backend is open. The
// screen is drawn on the terminal's alternate screen.
//
// Signals (when `catchSignals` is on) end that read (the handlers are
// installed without SA_RESTART, and one arriving just before the read makes
// the read return at once) and reach the backend through a self-pipe and a
// flag, read only after a signal: SIGWINCH redraws everything at the
// new size; SIGTSTP gives the terminal back and stops the process (the
// terminal's suspend key, Ctrl-Z, is read as a byte and stops the whole job
// once the terminal is given back), and SIGCONT takes it again, once the
// process is in the foreground, and redraws it at the size it has then; SIGINT,
// SIGTERM, SIGHUP and SIGQUIT end the run with RunEnded. A signal ignored
// when the program started is left ignored. End of input
// (read() gives 0 or an error, the terminal hung up) ends it too. While the
// terminal is smaller than 80x25 a message takes the place of the grid.
//
// Updates go to the terminal opened again without blocking, so a terminal
// that stops reading (Ctrl-S) holds the update up but not a signal: an
// ending signal drops the rest of the update, and the terminal is put back
// as far as it takes bytes at once. The signals that would end the process
// without a word (SEGV, ABRT, BUS, FPE, ILL, USR1, USR2, ALRM, PIPE) put the
// terminal back from their handler with bytes and modes prepared ahead,
// then take their own course, so the exit status stays theirs.
//
// The terminal is put back as it was found exactly once, by `close()` or the
// destructor, whichever comes first: attributes reset, cursor visible in its
// own shape, the normal screen, the modes as they were; after an ending
// signal the keys typed and not yet read are discarded with it.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keys/key_decoder.h"
#include "screen/backend.h"
#include "screen/screen.h"
#include "terminal/screen_painter.h"
#include "terminal/terminal_caps.h"

namespace zx {

// How the terminal encodes characters, as the locale says (LC_ALL, LC_CTYPE,
// LANG). In UTF-8 the screen goes out in UTF-8 and keys come in as UTF-8.
// In any other locale the terminal is taken to show ASCII and its own
// line-drawing set, and a byte from 128 on that is typed is a character of
// the locale's one-byte code (`upper`: the Unicode character of bytes 128 to
// 255, 0 for a byte that is none there).
struct LocaleCharset {
  bool utf8 = true;
  std::array<char32_t, 128> upper{};
};
// The charset of the locale `name` ("" the one of the environment). A name
// that says UTF-8 is UTF-8; otherwise the system's locale of that name
// tells, and a locale the system does not have is ASCII.
LocaleCharset charsetOfLocale(const char* name);

struct TerminalSetup {
  std::FILE* out = stdout;
  std::FILE* in = stdin;
  const char* termType = nullptr;  // nullptr: the TERM of the environment
  bool catchSignals = true;        // the real program; off for benchmarks and tests
  // A size that stays (rows, columns) instead of the terminal's own; for
  // output that is not a terminal.
  std::optional<std::pair<int, int>> fixedSize;
  LocaleCharset charset{};  // UTF-8 unless the program finds otherwise
  bool colours = true;      // false: drawn as on a terminal without colours (NO_COLOR)
};

// The screen as text for the normal screen once the terminal is closed: each
// row in its colours as SGR sequences and its characters in UTF-8, the
// colours reset before each line end. The rows go down to the last row that
// is not blank, or to the row above the cursor when that is further down (a
// closing screen that ends in empty rows keeps them), so what the shell
// writes next comes below them, and each is cut to `width` cells.
// `colours` 16 writes bright colours as SGR 90-97, 8 as bold, 0 no colours
// at all (bright as bold, light backgrounds reversed, as the painter does
// it). The characters are those of `glyphs`; glyphs of the line-drawing set
// are written between the `lineSet` terminal's smacs and rmacs.
struct AnsiForm {
  int colours = 16;
  int width = kColumns;
  const GlyphTable* glyphs = &utf8Glyphs();
  const TerminalCaps* lineSet = nullptr;
};
std::string ansiScreen(const Screen& screen, const AnsiForm& form);
inline std::string ansiScreen(const Screen& screen, bool sixteenColours = true, const GlyphTable& glyphs = utf8Glyphs(),
                              const TerminalCaps* lineSet = nullptr) {
  return ansiScreen(screen, AnsiForm{sixteenColours ? 16 : 8, kColumns, &glyphs, lineSet});
}

class Terminal : public Backend {
 public:
  explicit Terminal(const TerminalSetup& setup = {});
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  Key waitKey(const Screen& screen) override;
  // Typed characters straight from the bytes read, before they are decoded
  // into keys.
  std::size_t takeTyped(char* out, std::size_t room) override;
  // The wait of waitKey, stopping as soon as typed characters have come;
  // those are then taken as takeTyped takes them, without a key each.
  // The Enter that follows them is taken as waitKey would hand it out.
  TypedRun waitTyped(const Screen& screen, char* out, std::size_t room) override;

  // Draws the model in the terminal: what changed goes out in one write().
  void present(const Screen& screen);
  // The terminal now has this size: everything is drawn again at the next
  // presentation.
  void resize(int rows, int columns);
  // Puts the terminal back as it was found. Safe to call more than once.
  void close();
  // The bytes that leave `screen` on the normal screen once the terminal is
  // closed (ansiScreen in the terminal's characters and colours, cut to its
  // width). Without an alternate screen the grid is still on the terminal:
  // it is cleared first, so the closing screen stands from the top row;
  // otherwise it begins in column 1 of the row the shell's cursor is on,
  // or of the next one when the cursor stood after some text.
  std::string closingScreen(const Screen& screen) const;
  // A line for after the run when the terminal type was unknown and the
  // built-in ANSI description drew the screen; empty otherwise.
  std::string descriptionNote() const;

  bool sixteenColours() const { return caps_.colours >= 16; }
  // The signal that ended the run, or 0.
  int endingSignal() const { return endingSignal_; }
  // The write() calls made so far (one an update).
  std::size_t writeCount() const { return writes_; }

 private:
  class SignalPipe;
  struct Modes;
  // How long a write waits for a terminal that takes nothing: until it
  // does unless an ending signal comes, or a fifth of a second at most.
  enum class Patience { UntilEndingSignal, Brief };

  // The update as the painter made it, sent from its own buffer: what
  // present sends when the screen is shown and nothing has to come first.
  void presentUpdate(const Screen& screen);
  void presentForKeys(const Screen& screen);  // present, for the wait for keys
  void noteSignals();   // reads the self-pipe after a signal and notes what it asks for
  bool signalsWaiting() const;  // news of a signal, or signals noted: takeSignals has work
  void takeSignals();   // acts on the signals noted; throws RunEnded for an ending signal
  void actOnSignals();  // takeSignals once there is something to act on
  void updateNoted() { signalsNoted_ = endingSignal_ != 0 || suspendAsked_ || resumeAsked_ || resizeAsked_; }
  void suspend();       // gives the terminal back, stops, and returns once continued
  void resume();        // takes the terminal again and redraws it at its size
  void readSize();      // the terminal's size, asked of the terminal
  void openOwnInput();  // the input opened again for blocking reads of our own
  void readInput();     // reads what the terminal has sent
  void endInput();      // no more comes: the decoder's unfinished bytes as keys, if any
  void flushDecoder();  // the decoder's unfinished bytes as keys, if any
  void decodeRead();    // the bytes of the last read left, into keys
  // Presents the screen when no key has come, and waits until one has and
  // can be handed out: a key decoded, or an Enter left undecoded (and with
  // `typedWillDo` typed characters, left for takeTyped).
  void awaitKeys(const Screen& screen, bool typedWillDo);
  std::string_view unread() const { return {read_.data() + readStart_, readEnd_ - readStart_}; }
  // The bytes of the Enter the bytes read begin with, which waitKey hands
  // out without decoding them; 0 when they begin with something else.
  std::size_t enterNext() { return decoder_.takeEnter(unread(), true); }
  // One read() that blocks (timeoutMs -1), or one poll() and the read it
  // allows; on a time-out `flushOnTimeout` gives up on an unfinished sequence.
  void waitForInput(int timeoutMs, bool flushOnTimeout);
  void pollForInput(int timeoutMs, bool flushOnTimeout);  // waitForInput's poll()
  // Returns once the process is in the terminal's foreground, or the run ends.
  void waitForForeground();
  // Writes the bytes, in one write() unless the terminal takes only part;
  // false when it stopped before the end.
  bool send(std::string_view bytes, Patience patience = Patience::UntilEndingSignal);
  // send after its first write() (which returned `n`) did not take it all.
  bool sendRest(std::string_view bytes, ssize_t n, Patience patience);
  // Whether the rest of an update is still wanted: not once the run ends
  // for a signal, unless it is sent with Brief patience.
  bool wanted(Patience patience) const { return patience == Patience::Brief || endingSignal_ == 0; }
  bool dropUpdate();  // the update stops short: the painter forgets what the terminal shows; false
  // Waits until the terminal takes bytes again or a signal comes; false
  // once Brief patience has run out (what is left of it in `briefLeftMs`).
  bool waitToWrite(Patience patience, int& briefLeftMs);
  void giveBack();                 // the terminal's screen and modes as they were found
  std::string resetBytes() const;  // what puts the terminal's screen back
  void armRestore();               // prepares what a fatal signal's handler writes
  void disarmRestore();

  TerminalSetup setup_;
  std::unique_ptr<SignalPipe> signals_;
  TerminalCaps caps_;
  ScreenPainter painter_;
  std::unique_ptr<Modes> modes_;  // the modes found, while ours are set
  int inFd_ = -1;
  int outFd_ = -1;
  int readFd_ = -1;    // where keys are read: the input opened again, or inFd_
  int readFlags_ = 0;  // its status flags, blocking
  bool ownReadFd_ = false;
  bool blockingReads_ = false;  // a wait for a key is a blocking read(), not a poll() first
  int writeFd_ = -1;            // where updates go: the terminal opened again without blocking, or outFd_
  bool ownWriteFd_ = false;
  bool open_ = false;
  bool entered_ = false;  // the alternate screen has been entered
  bool showingMessage_ = false;
  bool redraw_ = false;  // resized since the last presentation
  std::string update_;   // what goes out before the painter's update (entering the screen), or the message
  std::string reset_;    // made ahead, for any way out
  std::size_t writes_ = 0;

  KeyDecoder decoder_;
  std::deque<Key> keys_;      // keys decoded and not yet handed out
  std::vector<Key> decoded_;  // the keys of one read, on their way to keys_
  // The bytes of the last read, decoded when a key is wanted and none is
  // left (the typed characters at their start may be taken first). Only
  // what read() put there is looked at, so it is left unset: its pages are
  // touched only by the bytes that arrive.
  std::array<char, 4096> read_;
  std::size_t readStart_ = 0, readEnd_ = 0;
  bool inputEnded_ = false;
  int endingSignal_ = 0;
  bool resizeAsked_ = false;  // signals noted and not yet acted on
  bool suspendAsked_ = false;
  bool suspendJob_ = false;         // the suspend asked for by the suspend key: the whole job stops
  std::optional<char> suspendKey_;  // the terminal's suspend key, read as a byte while ours
  bool resumeAsked_ = false;
  // Something above is set, or the ending signal: takeSignals has work.
  bool signalsNoted_ = false;
};

}  // namespace zx
