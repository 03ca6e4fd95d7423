// Keys and the keyboards that deliver them.
//
// A key is the program's own value, never a terminal code: one
// code-page-437 character (Enter is 13, Esc 27, Backspace 8), or for a special
// key two characters of which the first is character 0 and the second the PC
// scan code (Up is 0 72, F1 is 0 59).
//
// A keyboard is the far side of the console: `waitKey` first lets the backend
// present the screen model (the terminal draws it; a scripted keyboard only
// counts), then blocks until a key arrives. No keyboard busy-polls. The
// console also tells it when rows of the text area are about to leave the
// screen (a scroll, a clear), for a backend that writes the screen as a
// stream of lines; backends that draw the whole grid ignore this.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "screen/screen.h"

namespace zx {

using Key = std::string;

inline const Key kEnterKey = "\r";
inline const Key kEscKey = "\x1b";
inline const Key kBackspaceKey = "\b";
inline Key specialKey(unsigned char scanCode) { return Key{'\0', static_cast<char>(scanCode)}; }
// A key without a character: one typed whose character code page 437 lacks
// (the euro sign, say). It is a key like any other to help and to a
// question; the line editor takes no character from it.
inline const Key kNoCharacterKey = specialKey(0);

// PC scan codes of the special keys.
namespace scan {
inline constexpr unsigned char F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66, F9 = 67,
                               F10 = 68, F11 = 133, F12 = 134;
inline constexpr unsigned char Home = 71, Up = 72, PageUp = 73, Left = 75, Right = 77, End = 79, Down = 80,
                               PageDown = 81, Insert = 82, Delete = 83;
inline constexpr unsigned char CtrlAt = 3, ShiftTab = 15;
// Alt with a letter is the scan code of the letter's key; Alt-1 to Alt-9
// and Alt-0 are 120 to 129.
constexpr unsigned char alt(char letterOrDigit) {
  constexpr unsigned char kLetters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                          49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (letterOrDigit >= 'a' && letterOrDigit <= 'z') return kLetters[letterOrDigit - 'a'];
  if (letterOrDigit >= 'A' && letterOrDigit <= 'Z') return kLetters[letterOrDigit - 'A'];
  if (letterOrDigit >= '1' && letterOrDigit <= '9') return static_cast<unsigned char>(120 + (letterOrDigit - '1'));
  if (letterOrDigit == '0') return 129;
  return 0;
}
}  // namespace scan

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Presents `screen`, then blocks until a key arrives. Throws RunEnded when
  // no key can come any more.
  virtual Key waitKey(const Screen& screen) = 0;
  // Row 1 is about to scroll off the top of `screen`, which still shows it.
  virtual void scrolling(const Screen& screen) { (void)screen; }
  // Rows 1 to 24 are about to be blanked; `screen` still shows them.
  virtual void clearing(const Screen& screen) { (void)screen; }
};

// Keys from a list, for tests, benchmarks and the fuzzer. When the list runs
// out the run ends with RunEnded{KeysExhausted}, so no test can hang.
class ScriptedKeyboard : public Keyboard {
 public:
  ScriptedKeyboard() = default;
  explicit ScriptedKeyboard(std::vector<Key> keys) : keys_(std::move(keys)) {}
  // Keys from a readable script: plain UTF-8 characters are typed as their
  // code-page-437 characters, one the code page lacks as the key without a
  // character, broken UTF-8 not at all; <Enter>, <Esc>, <BS>, <Tab>, <Up>, <Down>,
  // <Left>, <Right>, <Home>, <End>, <PgUp>, <PgDn>, <Ins>, <Del> and <F1> to
  // <F12> name keys; "<<" types a "<".
  static ScriptedKeyboard fromScript(std::string_view script);
  static std::vector<Key> parseScript(std::string_view script);

  void add(std::string_view script);
  void addKey(Key key) { keys_.push_back(std::move(key)); }
  // Replaces the keys by a new list, from its first key.
  void reset(std::vector<Key> keys) {
    keys_ = std::move(keys);
    next_ = 0;
  }
  // Types the same keys again from the first.
  void rewind() { next_ = 0; }

  Key waitKey(const Screen& screen) override;

  std::size_t remaining() const { return keys_.size() - next_; }
  std::size_t presentations() const { return presentations_; }

 private:
  std::vector<Key> keys_;
  std::size_t next_ = 0;
  std::size_t presentations_ = 0;
};

}  // namespace zx
