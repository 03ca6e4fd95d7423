// Loading a terminal description from terminfo and filling in its
// parameterised strings.
#include "terminal/terminal_caps.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "terminal/terminal_caps_file.h"
#include "terminal/terminal_caps_format.h"
#include "text/escaped.h"

// libtinfo last: term.h defines a macro for every capability name (lines,
// columns, bell...), which would reach into the headers above.
#include <curses.h>
#include <term.h>

namespace zx {

namespace {

// A string capability (nullptr where there is none) without its padding
// ("$<5>", "$<2*/>"): delays meant for the hardware terminals of old, which
// only tputs would turn into waits, and which any other writer would show
// as text.
std::string stringCap(const char* s) {
  if (s == nullptr) return {};
  if (std::strchr(s, '$') == nullptr) return s;
  std::string out;
  for (const char* p = s; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = p + 2;
      while ((*end >= '0' && *end <= '9') || *end == '.' || *end == '*' || *end == '/') ++end;
      if (*end == '>' && end > p + 2) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

void appendNumber(std::string& out, int n) {
  char digits[12];
  char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, end);
}

std::size_t digitCount(int n) {
  std::size_t count = n < 0 ? 2 : 1;
  for (n = n < 0 ? -n : n; n >= 10; n /= 10) ++count;
  return count;
}

// The line-drawing characters of an acsc string: pairs of a VT100 letter
// and the character that draws it.
void readLineDrawing(TerminalCaps& caps, std::string_view pairs) {
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
    const unsigned char letter = static_cast<unsigned char>(pairs[i]);
    if (letter < 128) caps.lineDrawing[letter] = pairs[i + 1];
  }
}

// The literal text of a terminfo string from `at` up to its next operation
// (%% is a literal %); `at` is left on that operation's %.
std::string literalText(std::string_view s, std::size_t& at) {
  std::string text;
  while (at < s.size()) {
    if (s[at] == '%') {
      if (at + 1 >= s.size() || s[at + 1] != '%') break;
      ++at;
    }
    text += s[at++];
  }
  return text;
}

bool skipOperations(std::string_view s, std::size_t& at, std::string_view operations) {
  if (s.substr(at, operations.size()) != operations) return false;
  at += operations.size();
  return true;
}

// The parameters filled in by terminfo's interpreter, for the forms the
// formatter does not take.
std::string tiparmOf(const std::string& raw, int a, int b) {
  const char* s = tiparm(raw.c_str(), a, b);
  return s == nullptr ? std::string() : std::string(s);
}

// `raw` filled in with the parameters.
void appendFilled(const std::string& raw, int a, int b, std::string& out) {
  if (!formatCapability(raw, a, b, out)) out += tiparmOf(raw, a, b);
}

}  // namespace

ParamString::ParamString(std::string raw, int parameters) : raw_(std::move(raw)), parameters_(parameters) {
  // The decimal forms, read from the string itself: text, with %i (both
  // parameters counted from 1, however often it is said) in it or not,
  // %p1%d, text, and with two parameters %p2%d and text.
  const std::string_view s = raw_;
  std::size_t at = 0;
  std::string prefix = literalText(s, at);
  int offset = 0;
  while (skipOperations(s, at, "%i")) {
    offset = 1;
    prefix += literalText(s, at);
  }
  if (!skipOperations(s, at, "%p1%d")) return;
  std::string middle;
  if (parameters_ == 2) {
    middle = literalText(s, at);
    if (!skipOperations(s, at, "%p2%d")) return;
  }
  std::string suffix = literalText(s, at);
  if (at != s.size()) return;
  prefix_ = std::move(prefix);
  middle_ = std::move(middle);
  suffix_ = std::move(suffix);
  offset_ = offset;
  decimal_ = true;
}

void ParamString::append(std::string& out, int a, int b) const {
  if (raw_.empty()) return;
  if (!decimal_) {
    appendFilled(raw_, a, b, out);
    return;
  }
  out += prefix_;
  appendNumber(out, a + offset_);
  if (parameters_ == 2) {
    out += middle_;
    appendNumber(out, b + offset_);
  }
  out += suffix_;
}

std::size_t ParamString::length(int a, int b) const {
  if (raw_.empty()) return 0;
  if (!decimal_) {
    std::string filled;
    appendFilled(raw_, a, b, filled);
    return filled.size();
  }
  std::size_t n = prefix_.size() + digitCount(a + offset_) + suffix_.size();
  if (parameters_ == 2) n += middle_.size() + digitCount(b + offset_);
  return n;
}

namespace {

// A description as the reading below asks it: its flags, numbers and
// strings by their places in terminfo's tables, and the strings of
// terminfo's extensions by name (nullptr where there is no such string).
class Description {
 public:
  virtual ~Description() = default;
  virtual bool flag(int index) const = 0;
  virtual int number(int index) const = 0;
  virtual const char* string(int index) const = 0;
  virtual const char* extended(const char* name) const = 0;
};

// The type's file read straight from the database.
class FileDescription final : public Description {
 public:
  explicit FileDescription(const TerminfoEntry& entry) : entry_(entry) {}
  bool flag(int index) const override { return entry_.flag(index); }
  int number(int index) const override { return entry_.number(index); }
  const char* string(int index) const override { return entry_.string(index); }
  const char* extended(const char* name) const override { return entry_.extended(name); }

 private:
  const TerminfoEntry& entry_;
};

// The description libtinfo has loaded as its current terminal (setupterm):
// term.h's tables by place, its numbers and the strings of its extensions
// by name.
class LibraryDescription final : public Description {
 public:
  bool flag(int index) const override { return CUR Booleans[index] > 0; }
  int number(int index) const override { return tigetnum(numnames[index]); }
  const char* string(int index) const override { return present(CUR Strings[index]); }
  const char* extended(const char* name) const override { return present(tigetstr(name)); }

 private:
  static const char* present(const char* s) { return s == reinterpret_cast<const char*>(-1) ? nullptr : s; }
};

// The strings read as they are: where each goes, and its place in
// terminfo's tables.
struct PlainString {
  std::string TerminalCaps::*field;
  terminfo::String place;
};
constexpr PlainString kPlainStrings[] = {
    {&TerminalCaps::enterScreen, terminfo::kEnterScreen},
    {&TerminalCaps::leaveScreen, terminfo::kLeaveScreen},
    {&TerminalCaps::resetAttributes, terminfo::kResetAttributes},
    {&TerminalCaps::bold, terminfo::kBold},
    {&TerminalCaps::blink, terminfo::kBlink},
    {&TerminalCaps::reverse, terminfo::kReverse},
    {&TerminalCaps::hideCursor, terminfo::kHideCursor},
    {&TerminalCaps::normalCursor, terminfo::kNormalCursor},
    {&TerminalCaps::visibleCursor, terminfo::kVisibleCursor},
    {&TerminalCaps::clearScreen, terminfo::kClearScreen},
    {&TerminalCaps::clearToEnd, terminfo::kClearToEnd},
    {&TerminalCaps::carriageReturn, terminfo::kCarriageReturn},
    {&TerminalCaps::cursorDown, terminfo::kCursorDown},
    {&TerminalCaps::scrollForward, terminfo::kScrollForward},
    {&TerminalCaps::marginsOff, terminfo::kMarginsOff},
    {&TerminalCaps::marginsOn, terminfo::kMarginsOn},
    {&TerminalCaps::insertCharacter, terminfo::kInsertCharacter},
    {&TerminalCaps::deleteCharacter, terminfo::kDeleteCharacter},
    {&TerminalCaps::insertOn, terminfo::kInsertOn},
    {&TerminalCaps::insertOff, terminfo::kInsertOff},
    {&TerminalCaps::lineSetOn, terminfo::kLineSetOn},
    {&TerminalCaps::lineSetOff, terminfo::kLineSetOff},
    {&TerminalCaps::lineSetEnable, terminfo::kLineSetEnable},
};

// The strings with parameters, and how many each takes.
struct ParamPlace {
  ParamString TerminalCaps::*field;
  terminfo::String place;
  int parameters;
};
constexpr ParamPlace kParamStrings[] = {
    {&TerminalCaps::cursorAddress, terminfo::kCursorAddress, 2},
    {&TerminalCaps::scrollRegion, terminfo::kScrollRegion, 2},
    {&TerminalCaps::scrollForwardBy, terminfo::kScrollForwardBy, 1},
    {&TerminalCaps::eraseChars, terminfo::kEraseChars, 1},
    {&TerminalCaps::columnAddress, terminfo::kColumnAddress, 1},
    {&TerminalCaps::cursorRight, terminfo::kCursorRight, 1},
    {&TerminalCaps::insertChars, terminfo::kInsertChars, 1},
    {&TerminalCaps::deleteChars, terminfo::kDeleteChars, 1},
};

// `caps`, as made, filled in from the description.
void readCaps(const Description& entry, TerminalCaps& caps) {
  caps.backColourErase = entry.flag(terminfo::kBackColourErase);
  caps.autoMargins = entry.flag(terminfo::kAutoMargins);
  caps.newlineGlitch = entry.flag(terminfo::kNewlineGlitch);
  caps.sizeRows = std::max(0, entry.number(terminfo::kLines));
  caps.sizeColumns = std::max(0, entry.number(terminfo::kColumns));
  for (const PlainString& s : kPlainStrings) caps.*s.field = stringCap(entry.string(s.place));
  for (const ParamPlace& p : kParamStrings) caps.*p.field = ParamString(stringCap(entry.string(p.place)), p.parameters);
  // The colours where there are at least 8: the 16 PC foregrounds where the
  // terminal has 16, else the 8 dark ones (bold makes the bright ones), and
  // the 8 backgrounds.
  const int colours = entry.number(terminfo::kColours);
  const std::string setaf = stringCap(entry.string(terminfo::kForeground));
  const std::string setab = stringCap(entry.string(terminfo::kBackground));
  caps.colours = colours >= 8 && !setaf.empty() && !setab.empty() ? colours : 0;
  if (caps.colours > 0) {
    int shown = caps.colours >= 16 ? 16 : 8;
    for (int i = 0; i < shown; ++i) appendFilled(setaf, i, 0, caps.foreground[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 8; ++i) appendFilled(setab, i, 0, caps.background[static_cast<std::size_t>(i)]);
  }
  // The cursor's shape where it can be set and reset.
  const std::string setShape = stringCap(entry.extended("Ss"));
  caps.resetShape = stringCap(entry.extended("Se"));
  if (!setShape.empty() && !caps.resetShape.empty()) {
    appendFilled(setShape, 2, 0, caps.cursorShape[0]);
    appendFilled(setShape, 4, 0, caps.cursorShape[1]);
  } else {
    caps.resetShape.clear();
  }
  if (caps.insertOn.empty() || caps.insertOff.empty()) {
    caps.insertOn.clear();  // insert mode only where it can be left again
    caps.insertOff.clear();
  }
  if (!caps.lineSetOn.empty() && !caps.lineSetOff.empty()) {
    readLineDrawing(caps, stringCap(entry.string(terminfo::kLineDrawing)));
  }
}

// `caps`, as made, made the built-in description of an ANSI terminal.
void describeAnsi(TerminalCaps& caps, std::string name) {
  static constexpr std::pair<std::string TerminalCaps::*, const char*> kAnsiStrings[] = {
      {&TerminalCaps::enterScreen, "\x1b[?1049h"},
      {&TerminalCaps::leaveScreen, "\x1b[?1049l"},
      {&TerminalCaps::resetAttributes, "\x1b(B\x1b[m"},
      {&TerminalCaps::bold, "\x1b[1m"},
      {&TerminalCaps::blink, "\x1b[5m"},
      {&TerminalCaps::reverse, "\x1b[7m"},
      {&TerminalCaps::hideCursor, "\x1b[?25l"},
      {&TerminalCaps::normalCursor, "\x1b[?25h"},
      {&TerminalCaps::resetShape, "\x1b[0 q"},
      {&TerminalCaps::clearScreen, "\x1b[H\x1b[2J"},
      {&TerminalCaps::clearToEnd, "\x1b[K"},
      {&TerminalCaps::carriageReturn, "\r"},
      {&TerminalCaps::cursorDown, "\n"},
      {&TerminalCaps::scrollForward, "\n"},
      {&TerminalCaps::marginsOff, "\x1b[?7l"},
      {&TerminalCaps::marginsOn, "\x1b[?7h"},
      {&TerminalCaps::lineSetOn, "\x1b(0"},
      {&TerminalCaps::lineSetOff, "\x1b(B"},
  };
  struct Param {
    ParamString TerminalCaps::*field;
    const char* raw;
    int parameters;
  };
  static constexpr Param kAnsiParamStrings[] = {
      {&TerminalCaps::cursorAddress, "\x1b[%i%p1%d;%p2%dH", 2}, {&TerminalCaps::scrollRegion, "\x1b[%i%p1%d;%p2%dr", 2},
      {&TerminalCaps::scrollForwardBy, "\x1b[%p1%dS", 1},       {&TerminalCaps::eraseChars, "\x1b[%p1%dX", 1},
      {&TerminalCaps::columnAddress, "\x1b[%i%p1%dG", 1},       {&TerminalCaps::cursorRight, "\x1b[%p1%dC", 1},
  };
  caps.name = std::move(name);
  caps.builtIn = true;
  caps.colours = 16;
  caps.autoMargins = true;
  caps.newlineGlitch = true;
  for (const auto& [field, bytes] : kAnsiStrings) caps.*field = bytes;
  for (std::size_t i = 0; i < 8; ++i) {
    const char digit = static_cast<char>('0' + i);
    caps.foreground[i] = std::string("\x1b[3") + digit + "m";
    caps.foreground[i + 8] = std::string("\x1b[9") + digit + "m";
    caps.background[i] = std::string("\x1b[4") + digit + "m";
  }
  caps.cursorShape = {"\x1b[2 q", "\x1b[4 q"};
  readLineDrawing(caps, "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~");
  for (const Param& p : kAnsiParamStrings) caps.*p.field = ParamString(p.raw, p.parameters);
}

void needCursorAddressing(const TerminalCaps& caps) {
  if (!caps.cursorAddress.present()) throw TerminalError("the terminal cannot place the cursor");
}

// The description of `type` read into `caps` (as made) from its file; false,
// and `caps` left as it is, where that is left to the library.
bool readFromFile(const std::string& type, TerminalCaps& caps) {
  const std::optional<TerminfoEntry> entry = TerminfoEntry::find(type);
  // terminfo's library refuses a hardcopy terminal and takes a generic type
  // for none at all; where the command character may be replaced (CC in
  // the environment) it changes the strings: all of these are left to it.
  if (!entry || entry->flag(terminfo::kHardCopy) || entry->flag(terminfo::kGenericType)) return false;
  if (entry->string(terminfo::kCommandCharacter) != nullptr && std::getenv("CC") != nullptr) return false;
  readCaps(FileDescription(*entry), caps);
  // The size the library gives a description that has none.
  if (caps.sizeRows == 0) caps.sizeRows = 24;
  if (caps.sizeColumns == 0) caps.sizeColumns = 80;
  needCursorAddressing(caps);
  return true;
}

// The description of `type` read into `caps` (as made) through the library.
void readThroughLibrary(const std::string& type, TerminalCaps& caps) {
  int error = 0;
  // The description only; file descriptor -1: nothing is asked of a terminal.
  if (type.empty() || setupterm(type.c_str(), -1, &error) != OK) {
    // Not found (0), or no database (-1); a type found and refused (a
    // hardcopy terminal) is refused here too.
    if (type.empty() || error > 0) throw TerminalError("cannot use the terminal type \"" + escapeControls(type) + "\"");
    describeAnsi(caps, type);
    return;
  }
  readCaps(LibraryDescription(), caps);
  del_curterm(cur_term);
  needCursorAddressing(caps);
}

}  // namespace

// Each description is filled in where it is returned: the description is
// some fifty strings, and a move of it would cost more than reading it.
std::optional<TerminalCaps> TerminalCaps::loadFromFile(const std::string& type) {
  std::optional<TerminalCaps> caps(std::in_place);
  if (!readFromFile(type, *caps)) caps.reset();
  return caps;
}

TerminalCaps TerminalCaps::loadThroughLibrary(const std::string& type) {
  TerminalCaps caps;
  readThroughLibrary(type, caps);
  return caps;
}

TerminalCaps TerminalCaps::load(const char* type) {
  const char* shownType = type != nullptr ? type : std::getenv("TERM");
  const std::string typeName = shownType != nullptr ? shownType : "";
  TerminalCaps caps;
  if (!readFromFile(typeName, caps)) readThroughLibrary(typeName, caps);
  return caps;
}

TerminalCaps TerminalCaps::ansi(std::string name) {
  TerminalCaps caps;
  describeAnsi(caps, std::move(name));
  return caps;
}

}  // namespace zx
