// Terminal input bytes to the program's keys.
//
// A small pure unit: the terminal backend hands it each read's bytes and
// takes the keys it completes. It knows the usual xterm and VT forms:
//   - UTF-8 characters become their code-page-437 character; a character the
//     code page lacks is a key without a character; broken UTF-8 and C1
//     controls are no key (in a one-byte code other than UTF-8, each byte
//     from 128 on is a character of that code, with the same rules);
//   - CR or LF is Enter (13); an LF that comes in the same read right after a
//     CR belongs to the same line end and is dropped, so a pasted CR LF line
//     ends once, while an LF typed on its own is an Enter of its own;
//   - ESC alone is Esc (27), but only once `flush()` says no more bytes came
//     (the backend waits a short time after an unfinished sequence);
//   - ESC and a letter or digit is Alt and that key (0 and the PC scan code,
//     Alt-X is 0 45); ESC and any other key is Esc, then that key;
//   - DEL (127) and BS (8) are Backspace (8); NUL is Ctrl-@ (0 3);
//   - CSI and SS3 sequences of the special keys (arrows, F1-F12, Home, End,
//     Insert, Delete, Page Up/Down, with or without modifiers, Shift-Tab)
//     become character 0 and the PC scan code; unknown sequences are dropped;
//   - keys named by their code, as the kitty keyboard protocol sends them
//     (CSI 97 u, CSI 97 ; 5 u, CSI 13 u, the keypad's private codes) and
//     xterm's modifyOtherKeys (CSI 27 ; 5 ; 97 ~), become the key the usual
//     encoding gives (Ctrl-A is 1, Alt-A is Alt and A, Shift-A is A); a key
//     coming up (event type 3) and modifier keys pressed alone are no key;
//   - the strings a terminal sends on its own (OSC ESC ], DCS ESC P, APC
//     ESC _, PM ESC ^ and SOS ESC X, ended by BEL or ST ESC \) and X10 mouse
//     reports (ESC [ M and three bytes) are read to their end and dropped.
// Other control characters pass through as their own character. A sequence
// may be split across any number of reads.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "screen/keys.h"

namespace zx {

// Copies the n typed characters that takePrintable() took from `from` to
// `to`: a key typed alone, one byte, without a call of the library's copy.
inline void copyTyped(const char* from, std::size_t n, char* to) {
  if (n == 1) {
    *to = *from;
  } else {
    std::copy_n(from, n, to);
  }
}

class KeyDecoder {
 public:
  // Takes the bytes of one read; the keys they complete are appended to
  // `keys`.
  void feed(std::string_view read, std::vector<Key>& keys);
  // The same one byte at a time, for a caller that needs to know which byte
  // completed a key: each byte of a read, then `endOfRead()`.
  void feed(unsigned char byte, std::vector<Key>& keys) { step(byte, keys); }
  void endOfRead() { afterCr_ = false; }  // a line feed in a later read is a key of its own

  // Whether takePrintable() would take the first of `bytes`.
  bool startsTyped(std::string_view bytes) const {
    return state_ == State::Ground && !bytes.empty() && printable(bytes[0]);
  }
  // The printable ASCII bytes (32 to 126) that `bytes` begins with, up to
  // `most` of them, where each would be decoded as the key of its own
  // character: how many, 0 while a sequence is unfinished. The decoder is
  // then past them as if it had been fed them, and the caller takes them as
  // typed characters without a key each.
  std::size_t takePrintable(std::string_view bytes, std::size_t most) {
    // The run is looked for only where there is one; the first byte is one
    // of it, and a key typed alone is all there is.
    if (!startsTyped(bytes) || most == 0) return 0;
    afterCr_ = false;
    const std::size_t end = std::min(bytes.size(), most);
    return end == 1 ? 1 : 1 + printableRun(bytes.substr(1, end - 1));
  }
  // True for a key that is one printable ASCII character, as takePrintable()
  // hands them out: a backend hands keys of this kind out as typed
  // characters as well.
  static bool typedCharacter(const Key& key) { return key.size() == 1 && printable(key[0]); }
  // The line end that `bytes` begins with where it is one Enter, the key
  // that ends a typed line: how many bytes it takes (an LF, a CR, or a CR
  // and the LF after it); 0 for anything else, and while a sequence is
  // unfinished, for an LF that belongs to the CR before it and for a CR that
  // ends `bytes` (its LF may still come), unless `readEnds`: the bytes are
  // all that is left of a read, and what follows them comes in a read of
  // its own. The decoder is then past them as if it had been fed them (and
  // with `readEnds` the end of the read where they end it), and the caller
  // takes them as Enter.
  std::size_t takeEnter(std::string_view bytes, bool readEnds = false) {
    if (state_ != State::Ground || afterCr_ || bytes.empty()) return 0;
    if (bytes[0] == '\n') return 1;
    if (bytes[0] != '\r') return 0;
    if (bytes.size() < 2) return readEnds ? 1 : 0;
    return bytes[1] == '\n' ? 2 : 1;
  }
  // As feed(), but it stops once a key is complete and the next byte is one
  // that takePrintable() takes: how many bytes it took (all of them, the
  // end of the read noted, when it did not stop).
  std::size_t feedToTyped(std::string_view bytes, std::vector<Key>& keys) {
    const std::size_t had = keys.size();
    for (std::size_t i = 0; i < bytes.size();) {
      step(static_cast<unsigned char>(bytes[i++]), keys);
      if (keys.size() > had && state_ == State::Ground && i < bytes.size() && printable(bytes[i])) return i;
    }
    endOfRead();
    return bytes.size();
  }

  // True while the bytes so far may still be the start of a longer sequence
  // (an ESC, an escape sequence, a terminal string, a mouse report or a
  // UTF-8 character not yet complete).
  bool pending() const { return state_ != State::Ground; }

  // From now on a byte from 128 on is a character of a one-byte code, not
  // UTF-8: `upper` gives the Unicode character of bytes 128 to 255 (0 for a
  // byte that is none). C1 controls and bytes that are none are no key.
  void useSingleByteCharset(const std::array<char32_t, 128>& upper) {
    singleByte_ = true;
    upper_ = upper;
  }

  // No more bytes came in time: a lone ESC becomes Esc; ESC O, ESC P and
  // ESC X with nothing after them were Alt and that letter; any other
  // unfinished sequence or string is dropped.
  void flush(std::vector<Key>& keys);

 private:
  enum class State { Ground, Escape, Csi, Ss3, LinuxFunction, Mouse, String, StringEscape, Utf8 };

  static bool printable(char byte) { return byte >= 0x20 && byte <= 0x7E; }
  // How many of the bytes, from the first, are printable.
  static std::size_t printableRun(std::string_view bytes);

  // One byte in the state the bytes before it left; a function for each
  // state but the mouse report's.
  void step(unsigned char byte, std::vector<Key>& keys);
  void escape(unsigned char byte, std::vector<Key>& keys);
  void csi(unsigned char byte, std::vector<Key>& keys);
  void ss3(unsigned char byte, std::vector<Key>& keys);
  void linuxFunction(unsigned char byte, std::vector<Key>& keys);
  void terminalString(unsigned char byte);
  void stringEscape(unsigned char byte, std::vector<Key>& keys);
  void utf8(unsigned char byte, std::vector<Key>& keys);
  void ground(unsigned char byte, std::vector<Key>& keys);
  void character(char32_t codePoint, std::vector<Key>& keys);  // a whole character typed
  void startString(unsigned char introducer);
  void keepParameter(unsigned char byte);
  void finishCsi(unsigned char final, std::vector<Key>& keys);
  void finishSs3(unsigned char final, std::vector<Key>& keys);
  void codedKey(int code, int shiftedCode, int modifiers, const std::array<int, 3>& text, std::vector<Key>& keys);
  void typed(char32_t codePoint, std::vector<Key>& keys);  // a character named by its code

  State state_ = State::Ground;
  bool afterCr_ = false;           // the last byte of this read was a CR: an LF now is dropped
  std::string params_;             // parameter bytes of a CSI or SS3 sequence
  unsigned char introducer_ = 0;   // the byte after ESC that opened the terminal string
  bool stringHasContent_ = false;  // a byte of the string's own came after its introducer
  int mouseMissing_ = 0;           // bytes of a mouse report still to come
  char32_t codePoint_ = 0;         // the UTF-8 character being assembled
  int utf8Missing_ = 0;            // continuation bytes still to come
  char32_t utf8Minimum_ = 0;       // smallest code point of this length (no overlong forms)
  bool singleByte_ = false;        // bytes from 128 on are characters of `upper_`, not UTF-8
  std::array<char32_t, 128> upper_{};
};

}  // namespace zx
