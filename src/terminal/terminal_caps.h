// What a terminal type can do, read once from the terminfo database:
// straight from the type's file where that reads as terminfo's library
// would read it, else through the library (libtinfo: setupterm, tigetstr,
// tigetnum); tiparm for the parameter forms the program does not fill in.
//
// The strings are copied out when the description is loaded, so nothing here
// depends on libtinfo's current terminal afterwards. A string the terminal
// lacks is empty. Strings with parameters are `ParamString`s: the common
// decimal forms ("\x1b[%i%p1%d;%p2%dH") are recognised from the string when
// loaded and filled in directly; the other forms go through the program's
// own formatter (terminal_caps_format.h), and what it does not take through
// tiparm.
#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zx {

// PC colour numbers (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
// 6 brown, 7 white) to ANSI / terminfo colour numbers.
inline constexpr std::array<int, 8> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};

// The terminal cannot be used (unknown type, no cursor addressing).
struct TerminalError : std::runtime_error {
  explicit TerminalError(const std::string& what) : std::runtime_error(what) {}
};

// A terminfo string with one or two numeric parameters.
class ParamString {
 public:
  ParamString() = default;
  ParamString(std::string raw, int parameters);

  bool present() const { return !raw_.empty(); }
  // Appends the string for the parameters (a second one is ignored by a
  // string of one).
  void append(std::string& out, int a, int b = 0) const;
  // The number of bytes `append` would add.
  std::size_t length(int a, int b = 0) const;
  // True when the string is prefix, a + offset, middle, b + offset, suffix
  // with these parts.
  bool isDecimal(std::string_view prefix, std::string_view middle, std::string_view suffix, int offset) const {
    return decimal_ && prefix_ == prefix && middle_ == middle && suffix_ == suffix && offset_ == offset;
  }
  bool operator==(const ParamString&) const = default;

 private:
  std::string raw_;
  int parameters_ = 0;
  bool decimal_ = false;  // filled in here, without tiparm
  std::string prefix_, middle_, suffix_;
  int offset_ = 0;
};

struct TerminalCaps {
  // The description of `type` (nullptr: the TERM of the environment). A
  // type that the terminfo database lacks (or where there is no database)
  // gets the built-in ANSI description. Throws TerminalError when no type
  // is given and for a type that cannot place the cursor.
  static TerminalCaps load(const char* type);
  // The two ways `load` reads a description: straight from its file in the
  // database (nothing where terminfo's library would read it otherwise or
  // finds none; terminal_caps_file.h), and through the library itself.
  static std::optional<TerminalCaps> loadFromFile(const std::string& type);
  static TerminalCaps loadThroughLibrary(const std::string& type);
  // The built-in description of an ANSI terminal as xterm and the
  // terminals that follow it are: cursor addressing and a scroll region,
  // 16 colours, the alternate screen, the VT100 line-drawing set.
  static TerminalCaps ansi(std::string name);

  std::string name;
  bool builtIn = false;  // the description is the built-in one, not terminfo's
  int colours = 0;                    // 0 when the terminal shows no colours
  bool backColourErase = false;       // bce: erasing paints the current background
  bool autoMargins = false;           // am
  bool newlineGlitch = false;         // xenl: the last column can be written without a wrap
  int sizeRows = 0, sizeColumns = 0;  // the size in the description (lines, cols), 0 if none

  std::string enterScreen, leaveScreen;                 // smcup, rmcup
  std::string resetAttributes;                          // sgr0
  std::string bold, blink, reverse;                     // bold, blink, rev
  std::array<std::string, 16> foreground;               // setaf 0 to 15 (only 0 to 7 below 16 colours)
  std::array<std::string, 8> background;                // setab 0 to 7
  std::string hideCursor, normalCursor, visibleCursor;  // civis, cnorm, cvvis
  std::array<std::string, 2> cursorShape;               // Ss 2 (steady block) and 4 (steady underline)
  std::string resetShape;                               // Se
  std::string clearScreen;                              // clear: blanks everything and homes the cursor
  std::string clearToEnd;                               // el
  std::string carriageReturn, cursorDown;               // cr, cud1
  std::string scrollForward;                            // ind
  std::string marginsOff, marginsOn;                    // rmam, smam
  std::string insertCharacter;                          // ich1
  std::string deleteCharacter;                          // dch1
  std::string insertOn, insertOff;                      // smir, rmir
  // The line-drawing set: switched on and off (smacs, rmacs; enacs makes it
  // available on terminals that need that first), and for each VT100
  // line-drawing letter ('q' a horizontal line, 'l' an upper left corner...)
  // the character that draws it in that set, 0 where acsc names none.
  std::string lineSetOn, lineSetOff, lineSetEnable;
  std::array<char, 128> lineDrawing{};
  ParamString cursorAddress;    // cup (row, column from 0)
  ParamString scrollRegion;     // csr (top, bottom from 0)
  ParamString scrollForwardBy;  // indn
  ParamString eraseChars;       // ech
  ParamString columnAddress;    // hpa
  ParamString cursorRight;      // cuf
  ParamString insertChars;      // ich
  ParamString deleteChars;      // dch

  bool operator==(const TerminalCaps&) const = default;

  // No colours from now on: the terminal is drawn as one that has none.
  void dropColours() {
    colours = 0;
    foreground = {};
    background = {};
  }
};

}  // namespace zx
