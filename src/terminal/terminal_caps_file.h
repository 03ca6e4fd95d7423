// A terminal description read straight from its file in the terminfo
// database, in the compiled form tic writes (term(5)): the search through
// the database's directories and the reading of the file, which is all the
// program needs of terminfo's loading.
//
// The directories are searched in the order terminfo's library searches
// them: $TERMINFO, $HOME/.terminfo, each directory of $TERMINFO_DIRS (an
// empty one is /etc/terminfo), then /etc/terminfo, /lib/terminfo and
// /usr/share/terminfo, each only once; in each, the file of the type is
// FIRST-LETTER/TYPE, and the first such file is the type's.
//
// Where the library would read the description otherwise, `find` gives
// nothing and the caller asks the library itself: a type it does not find,
// a file of the type that does not read as a description, a type with a /
// in its name, a program run set-user-ID or set-group-ID, and LINES,
// COLUMNS or TERMCAP in the environment.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zx {

// The places in terminfo's tables (term.h's order, which every compiled
// description follows) of the capabilities the program reads.
namespace terminfo {
enum Flag : int { kAutoMargins = 1, kNewlineGlitch = 4, kGenericType = 6, kHardCopy = 7, kBackColourErase = 28 };
enum Number : int { kColumns = 0, kLines = 2, kColours = 13 };
enum String : int {
  kCarriageReturn = 2,     // cr
  kScrollRegion = 3,       // csr
  kClearScreen = 5,        // clear
  kClearToEnd = 6,         // el
  kColumnAddress = 8,      // hpa
  kCommandCharacter = 9,   // cmdch
  kCursorAddress = 10,     // cup
  kCursorDown = 11,        // cud1
  kHideCursor = 13,        // civis
  kNormalCursor = 16,      // cnorm
  kVisibleCursor = 20,     // cvvis
  kDeleteCharacter = 21,   // dch1
  kLineSetOn = 25,         // smacs
  kBlink = 26,             // blink
  kBold = 27,              // bold
  kEnterScreen = 28,       // smcup
  kInsertOn = 31,          // smir
  kReverse = 34,           // rev
  kEraseChars = 37,        // ech
  kLineSetOff = 38,        // rmacs
  kResetAttributes = 39,   // sgr0
  kLeaveScreen = 40,       // rmcup
  kInsertOff = 42,         // rmir
  kInsertCharacter = 52,   // ich1
  kDeleteChars = 105,      // dch
  kInsertChars = 108,      // ich
  kScrollForwardBy = 109,  // indn
  kCursorRight = 112,      // cuf
  kScrollForward = 129,    // ind
  kLineDrawing = 146,      // acsc
  kMarginsOn = 151,        // smam
  kMarginsOff = 152,       // rmam
  kLineSetEnable = 155,    // enacs
  kForeground = 359,       // setaf
  kBackground = 360,       // setab
};
}  // namespace terminfo

class TerminfoEntry {
 public:
  // The description of `type` found in the database as terminfo's library
  // would find it; nothing where the library would read it otherwise (see
  // above) or finds none.
  static std::optional<TerminfoEntry> find(const std::string& type);
  // The compiled description in `bytes`; nothing when they are not one
  // (too short, a wrong magic number, a table that does not fit).
  static std::optional<TerminfoEntry> parse(std::string bytes);

  bool flag(int index) const;
  // -1 where the description has no such number.
  int number(int index) const;
  // nullptr where the description has no such string (or cancels it).
  const char* string(int index) const;
  // A capability of terminfo's extensions by its name (Ss, Se), nullptr
  // where there is none.
  const char* extended(std::string_view name) const;

 private:
  // A 16-bit number of the file at `at`.
  int short16(std::size_t at) const;

  std::string bytes_;
  bool wideNumbers_ = false;  // numbers of 32 bits
  std::size_t flagsAt_ = 0, numbersAt_ = 0, stringsAt_ = 0, tableAt_ = 0;
  int flagCount_ = 0, numberCount_ = 0, stringCount_ = 0;
  // The strings of the extensions: how many, where the offsets of their
  // values and of their names are, and the tables those offsets are into.
  int extendedCount_ = 0;
  std::size_t extendedValuesAt_ = 0, extendedNamesAt_ = 0, extendedTableAt_ = 0, extendedNamesTableAt_ = 0;
};

}  // namespace zx
