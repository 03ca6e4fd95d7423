// Keys: the program's own values, never a terminal's codes.
//
// A key is one code-page-437 character (Enter is 13, Esc 27, Backspace 8),
// or for a special key two characters of which the first is character 0 and
// the second the PC scan code (Up is 0 72, F1 is 0 59).
#pragma once

#include <string>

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

}  // namespace zx
