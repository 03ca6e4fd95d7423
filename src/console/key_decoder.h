// Terminal input bytes to the program's keys.
//
// A small pure unit: the terminal backend feeds it every byte it reads and
// hands out the keys it completes. It knows the usual xterm and VT forms:
//   - UTF-8 characters become their code-page-437 character; characters the
//     code page lacks, and broken UTF-8, are ignored;
//   - CR or LF is Enter (13); an LF right after a CR belongs to the same line
//     end and is dropped, so a pasted CR LF line ends once;
//   - ESC alone is Esc (27), but only once `flush()` says no more bytes came
//     (the backend waits a short time after a lone ESC);
//   - DEL (127) and BS (8) are Backspace (8);
//   - CSI and SS3 sequences of the special keys (arrows, F1-F12, Home, End,
//     Insert, Delete, Page Up/Down, with or without modifiers) become
//     character 0 and the PC scan code; unknown sequences are dropped.
// Other control characters pass through as their own character.
#pragma once

#include <string>
#include <vector>

#include "console/keyboard.h"

namespace zx {

class KeyDecoder {
 public:
  // Takes one byte; any key it completes is appended to `keys`.
  void feed(unsigned char byte, std::vector<Key>& keys);
  // Takes a run of bytes.
  void feed(std::string_view bytes, std::vector<Key>& keys);

  // True while the bytes so far may still be the start of a longer sequence
  // (an ESC, an escape sequence or a UTF-8 character not yet complete).
  bool pending() const { return state_ != State::Ground; }

  // No more bytes came in time: a lone ESC becomes Esc, any other unfinished
  // sequence is dropped.
  void flush(std::vector<Key>& keys);

 private:
  enum class State { Ground, Escape, Csi, Ss3, LinuxFunction, Utf8 };

  void ground(unsigned char byte, std::vector<Key>& keys);
  void keepParameter(unsigned char byte);
  void finishCsi(unsigned char final, std::vector<Key>& keys);
  void finishSs3(unsigned char final, std::vector<Key>& keys);

  State state_ = State::Ground;
  bool afterCr_ = false;     // the last key was a CR: a following LF is dropped
  std::string params_;       // parameter bytes of a CSI or SS3 sequence
  char32_t codePoint_ = 0;   // the UTF-8 character being assembled
  int utf8Missing_ = 0;      // continuation bytes still to come
  char32_t utf8Minimum_ = 0; // smallest code point of this length (no overlong forms)
};

}  // namespace zx
